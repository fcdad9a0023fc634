// The whole motion of one bike and its rider: ten point masses moved by position verlet, held by
// a rigid frame, two sprung suspension axes and a soft rider pose, touching the ground through a
// surface query, with spin and tyre friction for the two wheels. Writes its result into the
// chassis and wheel bodies every step. Plain data: no engine physics, no allocation per step.
#pragma once

#include "engine/math/Transform2D.h"
#include "vehicles/SurfaceHit.h"

#include <array>

namespace zk {

class Chassis;
class Wheel;
struct VehicleIntent;
struct VehicleStats;

class VerletRig {
public:
    // The ten points, in this order.
    enum Point : int { REAR, FRONT, A, B, O, HB, SEAT, PEG, ASS, SHO, COUNT };

    static constexpr int ITERATIONS = 8;  // solver passes per step
    static constexpr double TORQUE_RESPONSE = 0.55;
    static constexpr double LEAN_RATE = 3.0;  // lean command change per second
    static constexpr double TRACTION_PITCH = 1.0;
    static constexpr double FRAME_RADIUS = 11.0;  // px
    static constexpr double RIDER_RADIUS = 13.0;  // px
    static constexpr double TORSO = 40.0;         // px, hip to shoulder
    static constexpr double ARM = 46.0;           // px
    static constexpr double GRAVITY = 980.0;      // px/s²
    // A wheel this close above the ground still grips (px).
    static constexpr double GRIP_GAP = 1.5;
    static constexpr double DEFAULT_STEP = 1.0 / 120.0;

    void setup(const VehicleStats& stats, Chassis& chassis, Wheel& rear, Wheel& front, const VehicleIntent& intent);
    // Puts the bike at rest at xf with the forks at their start compression and writes the bodies.
    void place(const Transform2D& xf);
    void step(double dt);

    // Forces, summed until the next step.
    void push_body(Vec2 force);  // on the whole bike through its centre of mass
    void push_wheel(bool is_rear, Vec2 force);
    void torque_body(double tau);  // positive = nose down
    void spin_wheel(bool is_rear, double tau);

    // Velocity changes, at once, over the last step length.
    void impulse_body(Vec2 impulse);
    // The body (not the wheels) loses any spin beyond max_w rad/s.
    void limit_spin(double max_w);
    // Raises the nose-up rate by dw, turning all ten points about their mass centre.
    void spin_about_rear(double dw);

    // The surface query's answer, or flat dirt at y = 0 without one.
    SurfaceHit ground(double x, double from_y) const;

    double frame_rotation() const;  // the chassis rotation, radians
    Vec2 body_com() const;          // frame and rider
    Vec2 body_velocity(double dt) const;
    double body_omega(double dt) const;  // rad/s, positive = clockwise on screen
    double nose_up_rate() const;

    Vec2 point(int index) const { return _pos[index]; }
    Vec2 point_velocity(int index) const { return (_pos[index] - _old[index]) / _step_length; }
    Vec2 local_point(int index) const { return _local[index]; }
    double point_mass(int index) const { return _mass[index]; }
    double body_mass() const { return _body_mass; }
    double group_mass() const { return _group_mass; }
    double rear_omega() const { return _wheels[0].omega; }
    double front_omega() const { return _wheels[1].omega; }
    double rear_angle() const { return _wheels[0].angle; }
    double front_angle() const { return _wheels[1].angle; }
    double rear_compression() const { return _wheels[0].compression; }
    double front_compression() const { return _wheels[1].compression; }
    double lean_command() const { return _lean_cmd; }
    double rider_crouch() const { return _rider_crouch; }
    double step_length() const { return _step_length; }

    SurfaceQuery surface_query;
    double lean_gain = 0.55;  // torso tilt per unit of lean, radians
    double gravity_scale = 1.0;

private:
    struct Pair {
        int i = 0;
        int j = 0;
        double rest = 0.0;
    };
    struct WheelAxis {
        int wheel = REAR;
        int anchor = A;
        Vec2 axis;  // unit, chassis frame, anchor toward wheel
        Wheel* body = nullptr;
        double omega = 0.0;
        double angle = 0.0;
        double torque = 0.0;
        double compression = 0.0;
        double spring_force = 0.0;
    };

    WheelAxis& _wheel(bool is_rear) { return _wheels[is_rear ? 0 : 1]; }
    void _apply_springs(double dt);
    void _integrate(double dt);
    void _angular_damping(double dt);
    void _solve_frame();
    void _solve_wheel_axes();
    void _solve_rider();
    void _solve_contacts();
    bool _point_contact(int index, double radius, Wheel* wheel);
    void _wheel_dynamics(double dt);
    void _one_wheel(WheelAxis& w, double rotation, double dt);
    void _rider_pose();
    void _mirror(double dt);
    // Moves i by its inverse-mass share of correction and j by its share the other way.
    void _share(int i, int j, Vec2 correction);
    void _hold_distance(int i, int j, double rest);
    // Every point of the range gains the rigid rotation rate w about centre (old moves).
    template <class Points>
    void _turn_velocities(const Points& points, Vec2 centre, double w);
    Vec2 _group_com() const;

    const VehicleStats* _stats = nullptr;
    Chassis* _chassis = nullptr;
    const VehicleIntent* _intent = nullptr;
    std::array<Vec2, COUNT> _pos{};
    std::array<Vec2, COUNT> _old{};
    std::array<Vec2, COUNT> _force{};
    std::array<double, COUNT> _mass{};
    std::array<Vec2, COUNT> _local{};
    std::array<Pair, 15> _pairs{};
    std::array<WheelAxis, 2> _wheels{};
    double _local_frame_angle = 0.0;
    double _body_mass = 0.0;
    double _group_mass = 0.0;
    double _travel = 0.0;
    double _lean_cmd = 0.0;
    double _rider_crouch = 0.0;
    double _step_length = DEFAULT_STEP;
};

}  // namespace zk
