// Draws one bike with its rider. The bike moves at the physics rate while frames come at the
// display's, so the node keeps the bike's pose of the last two physics ticks and draws it in
// between by the engine's interpolation fraction, one tick behind the simulation. It also smooths
// the rider's lean, tints the bike with mud, finds the shadow's ground and hides the rider while
// he is thrown off. The bike's last child, "Visual"; draws in world coordinates.
#pragma once

#include "data/VehicleData.h"
#include "engine/math/Color.h"
#include "engine/math/Transform2D.h"
#include "engine/scene/Node2D.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zk {

class Motorcycle;

class MotorcycleVisual : public Node2D {
public:
    // (world x) -> (ground y at x, slope angle at x in radians, positive where it falls toward +x).
    using GroundQuery = std::function<Vec2(double x)>;

    // The bike's pose at one physics tick, in world space.
    struct Snapshot {
        Vec2 pos;
        double rot = 0.0;
        Vec2 rear;
        Vec2 front;
        double rear_rot = 0.0;
        double front_rot = 0.0;
    };

    static constexpr int DRAW_ORDER = 10;            // above the effects, below the thrown rider
    static constexpr double JUMP_DISTANCE = 160.0;   // px in one tick: a respawn, not motion
    static constexpr double LEAN_RATE = 9.0;         // per second
    static constexpr double CROUCH_FROM = 0.3;       // mean compression at which the rider crouches
    static constexpr double CROUCH_GAIN = 2.6;
    static constexpr double MUD_FROM = 0.04;         // dirt below this draws the clean record
    static constexpr double MUD_STEP = 0.05;         // tint levels, so at most 20 tinted copies
    static constexpr Color MUD{0.34, 0.22, 0.12, 1.0};
    static constexpr double MUD_PRIMARY = 0.55;
    static constexpr double MUD_SECONDARY = 0.35;
    static constexpr double MUD_RIDER = 0.4;

    // Interpolated drawing for every bike; the developer tools switch it off.
    static inline bool interpolate = true;

    explicit MotorcycleVisual(std::string name = "Visual") : Node2D(std::move(name)) {}

    void setup(Motorcycle& moto);

    // The chassis position shown this frame; the race camera follows it.
    Vec2 render_position() const;
    // The pose drawn at physics fraction f: the live bodies' before the first snapshot or with
    // interpolation off, else the snapshots' blend (rotations along the shorter arc).
    Snapshot pose_at(double f) const;
    double lean_value() const { return _lean; }
    double crouch_value() const;
    // The record drawn: the look (or the bike's data) tinted toward mud by the dirt level.
    std::shared_ptr<const VehicleData> tinted_look();

    std::shared_ptr<const VehicleData> look;  // colours and model drawn instead of the bike's own
    bool rider_visible = true;
    GroundQuery ground_query;

protected:
    void physics_process(double delta) override;
    void process(double delta) override;
    void draw() override;

private:
    std::optional<Snapshot> _live() const;

    Motorcycle* _moto = nullptr;
    double _lean = 0.0;
    std::optional<Snapshot> _previous;
    std::optional<Snapshot> _current;
    std::shared_ptr<const VehicleData> _tint_base;
    double _tint_level = -1.0;
    std::shared_ptr<const VehicleData> _tinted;
};

}  // namespace zk
