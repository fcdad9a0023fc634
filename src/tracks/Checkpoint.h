// The gate over the track at a checkpoint: reports the first chassis through it, and its gantry
// turns from orange to green once passed. Whether the checkpoint counts (in order, while racing)
// is the race's call: with a referee set, the gate counts as reached only when the referee
// accepts, and a refused gate keeps asking while the chassis stays inside and on a later pass.
#pragma once

#include "tracks/TrackTrigger.h"

#include <functional>

namespace zk {

class Checkpoint : public TrackTrigger {
public:
    static constexpr double HEIGHT = 3200.0;  // trigger size, px
    static constexpr double WIDTH = 60.0;
    // The trigger reaches this far above the ground point; the rest lies below it.
    static constexpr double REACH_ABOVE = 2800.0;
    static constexpr int Z_INDEX = -1;  // behind the ground and the bike

    // True when the race counts this report; without one every first chassis counts.
    using Referee = std::function<bool(int index, Chassis& chassis)>;

    explicit Checkpoint(std::string name = "Checkpoint");

    // Places the gate with its foot on the ground point and sets up the trigger.
    void build(int index, Vec2 ground_point);
    void set_referee(Referee referee) { _referee = std::move(referee); }
    void reset() override;

    int index() const { return _index; }
    bool reached() const { return is_claimed(); }
    double clock() const { return _clock; }

    // After the referee accepted (or at once without one).
    Signal<int, Chassis*> activated;

protected:
    bool _claim(Chassis& chassis) override;
    void _animate(double delta) override;
    void draw() override;

private:
    Referee _referee;
    int _index = 0;
    double _clock = 0.0;  // s of animation
};

}  // namespace zk
