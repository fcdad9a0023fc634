// Decides, once per physics tick while the bike is active, whether the rider has crashed, from
// the contact flags and motion the rig left in the bodies.
#pragma once

#include <string_view>

namespace zk {

class Chassis;
class Wheel;

class CrashDetector {
public:
    static constexpr double RIDER_HIT_TIME = 0.06;  // s of rider contact
    static constexpr double FLIPPED_TIME = 2.5;     // s upside down in contact
    static constexpr double FLIPPED_COS = -0.25;    // tilted beyond about 104.5 degrees
    static constexpr double STUCK_TIME = 2.5;       // s stuck
    static constexpr double STUCK_SPEED = 25.0;     // px/s
    static constexpr double STUCK_ANGLE_COS = 0.35;  // tilted beyond about 69.5 degrees

    // Crash reasons; the race's own hazards add spikes, fall and ceiling.
    static constexpr std::string_view RIDER = "rider";
    static constexpr std::string_view FLIPPED = "flipped";
    static constexpr std::string_view STUCK = "stuck";

    void setup(const Chassis& chassis, const Wheel& rear, const Wheel& front);
    void reset();
    // The crash reason, or empty while there is none.
    std::string_view update(double delta);

    double rider_time() const { return _rider_time; }
    double flipped_time() const { return _flipped_time; }
    double stuck_time() const { return _stuck_time; }

private:
    const Chassis* _chassis = nullptr;
    const Wheel* _rear = nullptr;
    const Wheel* _front = nullptr;
    double _rider_time = 0.0;
    double _flipped_time = 0.0;
    double _stuck_time = 0.0;
};

}  // namespace zk
