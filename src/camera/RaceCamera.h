// The world camera of a race: follows the bike with a speed-dependent look-ahead, zooms out
// with speed, never looks past the finish, shakes on crashes and hard landings, and stands
// still after the finish. It moves once per rendered frame, after that frame's physics.
#pragma once

#include "engine/core/NodeRef.h"
#include "engine/os/Rng.h"
#include "engine/scene/Camera2D.h"

#include <functional>
#include <limits>
#include <optional>

namespace zk {

class RaceCamera : public Camera2D {
public:
    // The drawn position of the target (interpolated between physics ticks), when available.
    using RenderSource = std::function<std::optional<Vec2>()>;
    // The target's velocity in px/s; none means zero.
    using VelocitySource = std::function<Vec2()>;

    double look_ahead_time = 0.45;
    double max_look_ahead = 340.0;
    double vertical_offset = -60.0;
    double follow_rate = 5.0;
    double look_rate = 2.2;
    double zoom_near = 0.95;
    double zoom_far = 0.74;
    double zoom_speed_ref = 1200.0;
    double zoom_rate = 1.5;

    // Falling or climbing looks ahead less, and never more than this.
    static constexpr double VERTICAL_LOOK_SHARE = 0.4;
    static constexpr double MAX_VERTICAL_LOOK = 140.0;
    static constexpr double SHAKE_PIXELS = 14.0;
    static constexpr double SHAKE_DECAY = 2.5;  // per second

    RaceCamera() : Camera2D("Camera") {}

    void set_target(Node2D* target, VelocitySource velocity = nullptr);
    void set_render_source(RenderSource source) { _render_source = std::move(source); }
    // The view centre never goes right of this x.
    double max_x = std::numeric_limits<double>::infinity();

    void snap_to_target();
    void freeze_view();
    void add_trauma(double amount);

    bool is_frozen() const { return _frozen; }
    double shake() const { return _shake; }
    double current_zoom() const { return _zoom; }
    Vec2 look_ahead() const { return _look; }

    // One frame of following; process() calls it with the frame time.
    void follow(double dt);

protected:
    void enter_tree() override;
    void process(double delta) override { follow(delta); }

private:
    Vec2 _drawn_target_position() const;

    NodeRef<Node2D> _target;
    VelocitySource _velocity;
    RenderSource _render_source;
    Vec2 _look;
    double _zoom = 0.95;
    double _shake = 0.0;
    bool _frozen = false;
    Rng _rng;
};

}  // namespace zk
