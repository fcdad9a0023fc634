// The little life of one textured bike on one drawing target: a torso on a spring, a vertical
// bob, wheel points the body follows with a lag and a foot that taps at gear changes (and now
// and then while idling). Updated once per drawn frame.
#pragma once

#include "engine/math/Vec2.h"

namespace zk {

class SpriteMotion {
public:
    static constexpr double RESET_JUMP = 140.0;  // px the bike may move between frames
    static constexpr double RESET_GAP = 0.25;    // s between frames before starting afresh
    static constexpr double MAX_DT = 0.05;       // s, longest step of the springs
    static constexpr double MIN_DT = 0.0005;     // s, shorter steps change nothing
    static constexpr double TORSO_SPRING = 90.0;
    static constexpr double TORSO_DAMP = 11.0;
    static constexpr double TORSO_MAX = 0.5;  // rad
    static constexpr double BOB_SPRING = 140.0;
    static constexpr double BOB_DAMP = 12.0;
    static constexpr double BOB_MAX = 16.0;  // image px
    static constexpr double BODY_FOLLOW = 0.3;  // s
    static constexpr double VIS_TRAVEL = 12.0;  // bike px
    static constexpr double GEAR_SPEED = 170.0;  // px/s a gear
    static constexpr double SHIFT_TIME = 0.55;   // s of a foot tap
    static constexpr double IDLE_SPEED = 30.0;   // px/s below which the foot taps now and then
    static constexpr double FIRST_IDLE_TAP = 1.5;  // s after a fresh start

    // What one frame sees of the bike.
    struct Frame {
        double now = 0.0;       // s since the program started
        Vec2 origin;            // of the bike transform, target space
        Vec2 forward{1.0, 0.0}; // the bike's x axis, unit
        double pitch = 0.0;     // rotation of the bike transform, rad
        double target_angle = 0.0;  // torso angle the lean asks for, rad
        Vec2 rear;              // wheel centres, bike space
        Vec2 front;
        bool in_menu = false;
    };

    // The first call, a jump of more than RESET_JUMP or a gap of more than RESET_GAP starts
    // afresh, calm, at this frame's place and time.
    void update(const Frame& f);
    bool started() const { return _started; }

    double t = 0.0;  // s, time of the last update
    Vec2 pos;        // last origin
    Vec2 vel;        // its velocity, px/s
    double ang = 0.0;  // torso angle, rad
    double w = 0.0;    // its angular velocity
    double bob = 0.0;  // image px
    double bv = 0.0;
    Vec2 rb;  // followed wheel points, bike space
    Vec2 fb;
    int gear = 0;
    double shift = 0.0;  // foot tap phase, 1 -> 0
    double next = 0.0;   // s, time of the next idle tap

private:
    void _reset(const Frame& f);

    bool _started = false;
};

}  // namespace zk
