// The big gates of a track. The finish form reports the first chassis crossing it (the race
// decides whether the finish counts: with a referee set, the gate triggers only when the referee
// accepts, and a refused one keeps asking while the chassis stays inside and on a later pass);
// the start form, used for the start and lap gates, is decoration without a trigger.
#pragma once

#include "tracks/TrackTrigger.h"

#include <functional>
#include <string>

namespace zk {

class FinishLine : public TrackTrigger {
public:
    static constexpr double HEIGHT = 3200.0;  // trigger height, px
    static constexpr double WIDTH = 40.0;
    static constexpr double REACH_ABOVE = 2800.0;  // of the trigger, above the ground point
    static constexpr int Z_INDEX = -1;             // behind the bike
    static constexpr double CONFETTI_TIME = 3.0;   // s after the crossing

    using Referee = std::function<bool(Chassis& chassis)>;

    explicit FinishLine(std::string name = "FinishLine");

    void build(Vec2 ground_point, bool is_start = false);
    void set_referee(Referee referee) { _referee = std::move(referee); }
    // Empty shows "START" or "FINISH"; lap gates get "LAP %d".
    void set_label(std::string label);
    void reset() override;

    bool is_start() const { return _is_start; }
    bool triggered() const { return is_claimed(); }
    const std::string& label() const { return _label; }
    double clock() const { return _clock; }
    // Seconds since the finish was crossed; -1 while it has not been.
    double burst_clock() const { return _burst; }

    // How many start lamps the sequence has reached at this clock: 0 (all dark), 1 to 5 red
    // lamps, 6 all green; it repeats every 5 s.
    static int start_lamps_lit(double clock);

    Signal<Chassis*> crossed;

protected:
    bool _claim(Chassis& chassis) override;
    void _animate(double delta) override;
    void draw() override;

private:
    void _draw_start();
    void _draw_finish();
    void _draw_ribbon();
    void _draw_torn_ribbon();
    void _draw_confetti();
    void _draw_truss(double x0, double x1, double top, double height, const Color& fill, const Color& steel);
    // Hangs from root outward (side -1 to the left, +1 to the right).
    void _draw_flag(Vec2 root, double side, Vec2 size, double phase);
    void _draw_label(const std::string& fallback, Vec2 centre, int size, const Color& color);

    Referee _referee;
    std::string _label;
    double _clock = 0.0;
    double _burst = -1.0;
    bool _is_start = false;
};

}  // namespace zk
