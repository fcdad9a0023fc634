// The local bike's sound: two engine layers on the Engine bus and two surface layers (ground
// rumble, wind) on the Environment bus, their volume and pitch set every frame from the rear
// wheel's spin, the throttle, the speed and whether the bike rolls; and the landing, crash and
// splash effects when the bike reports them. Silent and idle when there is no sound.
#pragma once

#include "engine/audio/AudioPlayer.h"
#include "engine/core/NodeRef.h"
#include "engine/core/Node.h"

#include <memory>
#include <string>

namespace zk {

class Motorcycle;

class VehicleAudio : public Node {
public:
    static constexpr double SILENT_DB = -40.0;  // where every loop starts and fades to
    // Rates, per second, at which the layers glide toward their targets.
    static constexpr double ENGINE_GLIDE = 8.0;
    static constexpr double DIRT_GLIDE = 6.0;
    static constexpr double WIND_GLIDE = 4.0;
    // The engine: pitch from idle to the top of the wheel's spin, raised by the throttle; volume
    // by the throttle or by the spin, whichever is more.
    static constexpr double ENGINE_PITCH_IDLE = 0.7;
    static constexpr double ENGINE_PITCH_TOP = 2.4;
    static constexpr double THROTTLE_PITCH = 0.18;
    static constexpr double ENGINE_DB_LOW = -20.0;
    static constexpr double ENGINE_DB_HIGH = -6.0;
    static constexpr double SPIN_LOUDNESS = 0.6;
    // The high engine layer comes in from 15% of the top spin and is full at 85%.
    static constexpr double HIGH_PITCH_LOW = 0.8;
    static constexpr double HIGH_PITCH_TOP = 2.0;
    static constexpr double HIGH_DB_TOP = -11.0;
    static constexpr double HIGH_FROM = 0.15;
    static constexpr double HIGH_SPAN = 0.7;
    static constexpr double DIRT_FULL_SPEED = 900.0;  // px/s
    static constexpr double DIRT_DB_LOW = -34.0;
    static constexpr double DIRT_DB_HIGH = -13.0;
    static constexpr double DIRT_PITCH_LOW = 0.8;
    static constexpr double DIRT_PITCH_HIGH = 1.35;
    static constexpr double WIND_FULL_SPEED = 1400.0;  // px/s
    static constexpr double WIND_DB_HIGH = -10.0;
    static constexpr double WIND_PITCH_LOW = 0.8;
    static constexpr double WIND_PITCH_HIGH = 1.4;
    // One-shots: a landing is heard above LAND_MIN_IMPACT, louder by 1 dB per LAND_DB_SPEED.
    static constexpr double LAND_MIN_IMPACT = 120.0;  // px/s
    static constexpr double LAND_DB_BASE = -14.0;
    static constexpr double LAND_DB_SPEED = 90.0;  // px/s per dB
    static constexpr double LAND_DB_MAX = 2.0;
    static constexpr double LAND_PITCH_SPREAD = 0.08;
    static constexpr double SPLASH_DB_BASE = -12.0;
    static constexpr double SPLASH_DB_SPEED = 80.0;  // px/s per dB
    static constexpr double SPLASH_DB_MAX = 0.0;
    static constexpr double SPLASH_PITCH_SPREAD = 0.1;

    explicit VehicleAudio(std::string name = "VehicleAudio") : Node(std::move(name)) {}

    // Keeps the bike, makes the four loops (none when there is no sound) and starts them at
    // SILENT_DB, and listens for landings, crashes and water.
    void setup(Motorcycle& moto);

    // Null when there is no sound.
    const AudioPlayer* engine() const { return _engine.get(); }
    const AudioPlayer* engine_high() const { return _engine_high.get(); }
    const AudioPlayer* dirt() const { return _dirt.get(); }
    const AudioPlayer* wind() const { return _wind.get(); }

protected:
    void process(double delta) override;
    // Stops and frees the loops.
    void exit_tree() override;

private:
    void _on_landing(double impact);
    void _on_water(double speed);

    NodeRef<Motorcycle> _moto;
    std::unique_ptr<AudioPlayer> _engine;
    std::unique_ptr<AudioPlayer> _engine_high;
    std::unique_ptr<AudioPlayer> _dirt;
    std::unique_ptr<AudioPlayer> _wind;
};

}  // namespace zk
