// What a coin and a nitro share: a small trigger that the first chassis takes, then hides and
// stops detecting until reset, leaving a burst of sparks and a rising text behind in its parent.
#pragma once

#include "engine/math/Color.h"
#include "tracks/TrackTrigger.h"

#include <string>

namespace zk {

class Pickup : public TrackTrigger {
public:
    static constexpr int Z_INDEX = 4;          // in front of the track
    static constexpr int SPARKS_Z_INDEX = 15;
    static constexpr int TEXT_Z_INDEX = 16;

    // The burst and text a pickup leaves when taken.
    struct Effect {
        int spark_count = 0;
        double spark_life = 0.0;  // s
        double speed_min = 0.0;   // px/s
        double speed_max = 0.0;
        double gravity = 0.0;     // px/s², down
        double scale_min = 1.0;
        double scale_max = 1.0;
        Color spark_color;
        Color spark_fade_to;      // the colour ramp runs from opaque white to this
        std::string text;
        Vec2 text_offset;
        int text_size = 16;
        Color text_color;
        Color outline_color;
        int outline_size = 0;
        double rise = 0.0;        // px
        double rise_time = 0.0;   // s
        double fade_delay = 0.0;  // s
        double fade_time = 0.0;   // s
    };
    // How a kind of pickup behaves.
    struct Kind {
        double trigger_radius = 0.0;
        double phase_step = 0.0;   // start phase per index
        double phase_speed = 0.0;  // per second
        Rect2 watched;
    };

    // Places it at a world position (in its parent's frame) and sets up the trigger.
    void build(int index, Vec2 position);
    // Shown again, detection back on (from the end of the current physics step).
    void reset() override;

    int index() const { return _index; }
    bool taken() const { return is_claimed(); }
    double phase() const { return _phase; }

    Signal<int> collected;

protected:
    Pickup(std::string name, const Kind& kind);

    virtual Effect _effect() const = 0;

    bool _claim(Chassis& chassis) override;
    void _animate(double delta) override;

private:
    void _spawn_effect();

    const Kind& _kind;
    int _index = 0;
    double _phase = 0.0;
};

}  // namespace zk
