#include "vehicles/CrashDetector.h"

#include "engine/core/Engine.h"
#include "vehicles/Chassis.h"
#include "vehicles/Wheel.h"

#include <cmath>

namespace zk {

namespace {

// A timer grows while its condition holds and starts again from 0 as soon as it breaks.
bool run_timer(double& timer, bool condition, double delta, double limit) {
    timer = condition ? timer + delta : 0.0;
    // Summed tick lengths fall a hair short of a whole number of seconds.
    return timer >= limit - Engine::TIME_EPSILON;
}

}  // namespace

void CrashDetector::setup(const Chassis& chassis, const Wheel& rear, const Wheel& front) {
    _chassis = &chassis;
    _rear = &rear;
    _front = &front;
}

void CrashDetector::reset() {
    _rider_time = 0.0;
    _flipped_time = 0.0;
    _stuck_time = 0.0;
}

std::string_view CrashDetector::update(double delta) {
    const double c = std::cos(_chassis->rotation());
    const bool contact = _rear->grounded || _front->grounded || _chassis->body_contact || _chassis->rider_hit;
    if (run_timer(_rider_time, _chassis->rider_hit, delta, RIDER_HIT_TIME)) {
        return RIDER;
    }
    if (run_timer(_flipped_time, c < FLIPPED_COS && contact, delta, FLIPPED_TIME)) {
        return FLIPPED;
    }
    const bool slow = _chassis->linear_velocity.length() < STUCK_SPEED;
    if (run_timer(_stuck_time, slow && contact && c < STUCK_ANGLE_COS, delta, STUCK_TIME)) {
        return STUCK;
    }
    return {};
}

}  // namespace zk
