/*
 * Works out a rock slab from the ground line and paints it in slices. The static queries need only
 * the points and the two ends; build() copies the points it needs, samples them every 20 px,
 * groups neighbouring samples into runs and makes the layers, whose sections call the _draw
 * functions back with their own x range. Those functions read the stored samples and runs, so
 * build() has to come first. Bands and lines are cut to a slice by sample index, while single
 * things are walked over a whole tunnel or run and drawn by the slice that holds their x. Time
 * moves only the lamp layer.
 */
#include "tracks/TunnelPass.h"

#include "core/StableHash.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/OnScreenNotifier2D.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "tracks/ArtSection.h"
#include "tracks/TrackArt.h"
#include "tracks/TrackProfile.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace zk {
namespace {

constexpr double ENTRY_DROP = 30.0;       // slab level below the entry ground, px
constexpr double COVERED_HEADROOM = 40.0;  // room enough for a back wall
constexpr double RIDER_HEADROOM = 200.0;   // room enough for a rider: lamps, mist, drips
constexpr double SLAB_MIN = 3.0;           // thinner slab than this is not drawn
// Must not fall below LAMP_GLOW's radius of 130 px, or a slice just off screen would stop drawing
// while its glow still showed.
constexpr double LAMP_REACH = 150.0;       // how far a lamp's glow reaches sideways

constexpr Color EDGE{0.05, 0.03, 0.04};
constexpr Color STONE_OUTLINE{0.05, 0.03, 0.03, 0.85};
constexpr Color TUNNEL_LAMP_GREEN{0.75, 1.0, 0.7};
constexpr Color LAMP_WARM{1.0, 0.85, 0.5};
constexpr Color WALL_LIGHT{1.0, 0.9, 0.55};
constexpr Color MIST{0.7, 0.85, 0.8};
constexpr Color DRIP{0.6, 0.85, 1.0};
constexpr Color EYE_GREEN{0.5, 1.0, 0.4, 0.85};
constexpr Color EYE_RED{1.0, 0.25, 0.2, 0.85};

// The sine hash of the tunnel's variants, fract(sin(v)·43758.5453).
double sine_frac(double v) { return frac(std::sin(v) * 43758.5453); }

// These three are templates because TunnelPass::Sample is private and cannot be named here; the
// parameter type of _runs() picks the instance when one is passed as a function pointer.
bool slab_test(const auto& s) { return s.roof - s.top > SLAB_MIN; }
bool covered_test(const auto& s) { return s.headroom > COVERED_HEADROOM; }
bool mist_test(const auto& s) { return s.headroom > RIDER_HEADROOM; }

// Half open, so that a thing exactly on a border is drawn by one slice and not by both: x = 1600
// belongs to 1600..3200, not to 0..1600.
bool in_slice(double x, double x0, double x1) { return x0 <= x && x < x1; }

// A line through the samples, as (x, y) of each.
template <class Y, class Samples>
std::vector<Vec2> line_of(const Samples& samples, Y y) {
    std::vector<Vec2> out;
    // One place more than the samples, as _line_on() may extend the line into the next slice.
    out.reserve(samples.size() + 1);
    for (const auto& s : samples) out.emplace_back(s.x, y(s));
    return out;
}

// Light as stacked translucent discs, stronger toward the centre: `count` discs from radius r0
// shrinking by `step`, their alpha from a0 growing by a_step.
struct GlowDiscs {
    double r0;
    double step;
    int count;
    double a0;
    double a_step;

    // The discs baked into one white image with their combined alpha, drawn as a single quad:
    // the same light at a fraction of the fill, which a CPU-rendered screen feels.
    std::shared_ptr<const Texture> bake() const {
        // The image covers the largest disc exactly, 300 px a side for r0 = 150. Adding 0.5 below
        // measures from pixel centres, which keeps the discs symmetric.
        const int side = static_cast<int>(2.0 * r0);
        Image image(side, side);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const double d = Vec2(x + 0.5 - r0, y + 0.5 - r0).length();
                // The share of background still seen through the discs, multiplied down by each
                // disc that covers the pixel. At the centre of WALL_GLOW the alphas 0.05, 0.07,
                // 0.09, 0.11 and 0.13 leave about 0.62, so the baked alpha is about 0.38; outside
                // the largest disc it stays 1 and the pixel is fully transparent.
                double clear = 1.0;
                for (int i = 0; i < count; ++i) {
                    if (d <= r0 - step * i) clear *= 1.0 - (a0 + a_step * i);
                }
                image.set_pixel(x, y, Color{1.0, 1.0, 1.0, 1.0 - clear});
            }
        }
        return Texture::create(std::move(image));
    }

    // Alpha scales the light (a flickering lamp): nearly what scaling each disc would give, as
    // the discs are faint.
    void draw(CanvasItem& c, const std::shared_ptr<const Texture>& baked, Vec2 centre, const Color& color) const {
        c.draw_texture_rect(baked, Rect2(centre - Vec2{r0, r0}, {2.0 * r0, 2.0 * r0}), color);
    }
};
constexpr GlowDiscs WALL_GLOW{150.0, 26.0, 5, 0.05, 0.02};  // the lamps' light on the back wall
constexpr GlowDiscs LAMP_GLOW{130.0, 28.0, 4, 0.03, 0.015};  // around each bulb

// Baked on the first call and then shared by every tunnel, since the loop tests 5 discs for each
// of 90,000 pixels.
const std::shared_ptr<const Texture>& wall_glow() {
    static const std::shared_ptr<const Texture> baked = WALL_GLOW.bake();
    return baked;
}

const std::shared_ptr<const Texture>& lamp_glow() {
    static const std::shared_ptr<const Texture> baked = LAMP_GLOW.bake();
    return baked;
}

// The outline comes from the seed alone, so a stone keeps its shape however often it is drawn. A
// hash between 0 and 1 moves each corner by up to 15% of the radius, and 0.78 flattens the whole.
// Neighbouring seeds lie 31 apart in the hash input, more than the 10 corners use, so they share
// no values.
void draw_stone(CanvasItem& c, Vec2 p, double r, int seed, const Color& color) {
    constexpr int CORNERS = 10;
    Vec2 outline[CORNERS];
    for (int k = 0; k < CORNERS; ++k) {
        const double a = TAU * k / CORNERS;
        const double m = 1.0 + (StableHash::sine(31.0 * seed + k) - 0.5) * 0.3;
        outline[k] = p + Vec2{std::cos(a) * r * m, std::sin(a) * r * 0.78 * m};
    }
    c.draw_polygon(outline, color);
    c.draw_polyline(outline, STONE_OUTLINE, StrokeStyle{.width = 3.0, .closed = true});
    c.draw_circle(p + Vec2{-0.28 * r, -0.3 * r}, 0.22 * r, color.lightened(0.28));
}

// 8 points swaying sideways as they hang down: vines and seaweed.
std::vector<Vec2> swaying(Vec2 p, double sway, double rate, int n, double length) {
    std::vector<Vec2> out;
    // The last point, k = 7, hangs exactly `length` below p. The first one is already shifted
    // sideways by sway * sin(n), so the top need not sit at p itself.
    for (int k = 0; k < 8; ++k) out.push_back(p + Vec2{sway * std::sin(rate * k + n), k * length / 7.0});
    return out;
}

}  // namespace

// Blends from the ground to a gently waving level tied to the ground height at x0. The weight w is
// 0 at both ends, so the slab tapers to nothing there, and reaches 1 only where the two blends do
// not overlap: a tunnel 600 px long gets no further than about 0.42 in its middle.
double TunnelPass::surface_y(std::span<const Vec2> points, double x, double x0, double x1) {
    const double ground = TrackProfile::height_at(points, x);
    const double level =
        TrackProfile::height_at(points, x0) - ENTRY_DROP + 22.0 * std::sin(0.004 * x) + 10.0 * std::sin(0.011 * x);
    const double w = smoothstep(x0, x0 + BLEND, x) * (1.0 - smoothstep(x1 - BLEND, x1, x));
    // y grows downward, so the smaller value is the higher one. Where the ground rises above the
    // level, say 450 against 470, the top follows the ground.
    return std::min(lerp(ground, level, w), ground);
}

double TunnelPass::ceiling_y(std::span<const Vec2> points, double x, double x0, double x1) {
    return surface_y(points, x, x0, x1) + THICK;
}

// With the entry ground at 500 and the waves left out, the top lies at 470 and the ceiling at 700,
// so ground at 1000 gives 300 px and ground at 650 gives 0, the slab being sunk in the earth
// there.
double TunnelPass::headroom(std::span<const Vec2> points, double x, double x0, double x1) {
    if (x <= x0 || x >= x1) return 0.0;
    return std::max(TrackProfile::height_at(points, x) - ceiling_y(points, x, x0, x1), 0.0);
}

void TunnelPass::build(std::span<const Vec2> points, double x0, double x1, const Color& rock_color,
                       const Color& crust_color) {
    // Only a view into the caller's points, hence the copy into _points. The covering stretch
    // gives the same heights as the whole line between x0 and x1, but not beyond them, so
    // _sample_at() is good for that range only.
    const std::span<const Vec2> over = TrackProfile::covering(points, x0, x1);
    _points.assign(over.begin(), over.end());
    _x0 = x0;
    _x1 = x1;
    rock = rock_color;
    crust = crust_color;
    set_z_index(DRAW_LAYER);

    // _sample_at() reads _points, _x0 and _x1, and _runs() reads _samples, so this order has to
    // stay. The end x1 gets a sample of its own even off the grid: a length of 50 gives samples at
    // 0, 20, 40 and 50, the last step being shorter.
    _samples.clear();
    for (int i = 0; x0 + STEP * i < x1; ++i) _samples.push_back(_sample_at(x0 + STEP * i));
    _samples.push_back(_sample_at(x1));
    _slab_runs = _runs(slab_test);
    _covered_runs = _runs(covered_test);
    _mist_runs = _runs(mist_test);

    // Fills first and details after, over all slices, so that no slice's fill covers the
    // details (stones, crust, eyes, lamp light) that the slice before drew near their border.
    auto* back = make_child<Node2D>("Back");
    // The layer number has to be absolute here: counted from this node's own 12, -1 would come to
    // 11 and bring the back wall in front of the bike.
    back->set_z_relative(false);
    back->set_z_index(BACK_LAYER);
    auto* back_detail = make_child<Node2D>("BackDetail");
    back_detail->set_z_relative(false);
    back_detail->set_z_index(BACK_LAYER);
    auto* fill = make_child<Node2D>("Slab");
    auto* detail = make_child<Node2D>("Detail");
    auto* lamps = make_child<Node2D>("Lamps");
    // A length of 4000 gives slices 0..1600, 1600..3200 and 3200..4000. SECTION_LENGTH has to stay
    // a multiple of STEP (now 80 steps), because _each_run_in() turns slice borders into sample
    // indices.
    for (int k = 0; x0 + SECTION_LENGTH * k < x1; ++k) {
        const double a = x0 + SECTION_LENGTH * k;
        const double b = std::min(a + SECTION_LENGTH, x1);
        const std::string name = std::to_string(k);
        using Paint = void (TunnelPass::*)(CanvasItem&, double, double) const;
        const auto slice = [&](Node2D* layer, Paint paint) {
            // The section holds a pointer to this node and calls the member function on it, so the
            // samples are read when it draws, not copied now.
            return layer->make_child<ArtSection>(
                name, a, b, [this, paint](CanvasItem& c, double s0, double s1) { (this->*paint)(c, s0, s1); });
        };
        slice(back, &TunnelPass::_draw_back);
        slice(back_detail, &TunnelPass::_draw_back_detail);
        slice(fill, &TunnelPass::_draw_slab_fill);
        slice(detail, &TunnelPass::_draw_slab_detail);
        // Of the painters only this one reads _time, so only its sections need a redraw each
        // frame.
        slice(lamps, &TunnelPass::_draw_lamps)->set_redraw_every_frame(true);
    }
}

void TunnelPass::process(double delta) { _time += delta; }

// The roof is clamped so that the slab ends at the ground: with top 470 and ground 600 it is 600,
// not 700, and the slab is 130 px thick with no headroom. Where headroom is above 0 the clamp does
// nothing, and ground - roof equals the headroom.
TunnelPass::Sample TunnelPass::_sample_at(double x) const {
    Sample s;
    s.x = x;
    s.ground = TrackProfile::height_at(_points, x);
    s.top = surface_y(_points, x, _x0, _x1);
    s.roof = std::min(s.top + THICK, s.ground);
    s.headroom = headroom(_points, x, _x0, _x1);
    return s;
}

std::vector<TunnelPass::Run> TunnelPass::_runs(bool (*test)(const Sample&)) const {
    std::vector<Run> out;
    std::size_t i = 0;
    while (i < _samples.size()) {
        if (!test(_samples[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j + 1 < _samples.size() && test(_samples[j + 1])) ++j;
        // A lone passing sample is dropped, as one point makes neither a line nor a band. Results
        // of no, yes, yes, yes, no, yes give the single run 1..3.
        if (j > i) out.push_back({i, j});
        i = j + 1;
    }
    return out;
}

template <class Each>
void TunnelPass::_each_run_in(const std::vector<Run>& runs, double x0, double x1, Each each) const {
    // Slices start on the sample grid and share their border sample, so strokes join up.
    const auto first = static_cast<std::size_t>(std::lround((x0 - _x0) / STEP));
    // The last slice takes the final sample by index, since x1 may lie off the grid: for a length
    // of 1985 rounding gives 99, while the sample at x1 is number 100.
    const std::size_t last =
        x1 >= _x1 ? _samples.size() - 1 : static_cast<std::size_t>(std::lround((x1 - _x0) / STEP));
    for (const Run& run : runs) {
        // A run 60..100 is split at the border sample 80: the first slice gets 60..80 with 81 as
        // the next sample, the second gets 80..100 with NO_SAMPLE. For a run wholly outside the
        // slice the clamped first comes out past the last, and the test below drops it.
        const Run part{std::max(run.first, first), std::min(run.last, last)};
        if (part.last > part.first) each(part, part.last < run.last ? part.last + 1 : NO_SAMPLE);
    }
}

std::span<const TunnelPass::Sample> TunnelPass::_samples_of(const Run& run) const {
    // Run::last is inclusive, hence the + 1.
    return std::span<const Sample>(_samples).subspan(run.first, run.last - run.first + 1);
}

// The index of the next sample is ignored here and in the slab fill: neighbouring bands meet
// exactly on the shared border sample, so they need no continuation.
void TunnelPass::_draw_back(CanvasItem& c, double x0, double x1) const {
    _each_run_in(_covered_runs, x0, x1, [&](const Run& run, std::size_t) {
        const std::span<const Sample> samples = _samples_of(run);
        TrackArt::draw_band(c, line_of(samples, [](const Sample& s) { return s.roof; }),
                            line_of(samples, [](const Sample& s) { return s.ground; }), rock.darkened(0.9),
                            rock.darkened(0.7));
    });
}

void TunnelPass::_draw_back_detail(CanvasItem& c, double x0, double x1) const {
    // Eyes in the dark, green and red by turns, at uneven gaps.
    int e = 0;
    // Each slice walks all the eyes from _x0, because every gap depends on the hash of the one
    // before; starting at the slice's own x0 would place them differently. Counter and step
    // advance for undrawn eyes too. Gaps run from 380 to 900 px, and the first is exactly 380, as
    // the hash of 0 is 0.
    for (double x = _x0 + 300.0; x < _x1 - 200.0; ++e) {
        const double j = sine_frac(53.1 * e);
        const Sample s = _sample_at(x);
        if (s.headroom > 220.0 && in_slice(x, x0, x1)) {
            const double y = lerp(s.roof, s.ground, 0.25 + 0.4 * j);
            const Color eye = e % 2 == 0 ? EYE_GREEN : EYE_RED;
            for (const double dx : {-9.0, 9.0}) {
                c.draw_circle({x + dx, y}, 6.0, eye.with_alpha(0.18));
                c.draw_circle({x + dx, y}, 2.6, eye);
            }
        }
        x += 380.0 + 520.0 * j;
    }

    // The lamps' light on the wall behind them.
    for (double x = _x0 + 280.0; x < _x1; x += LAMP_GAP) {
        const Sample s = _sample_at(x);
        if (s.headroom <= RIDER_HEADROOM || !in_slice(x, x0, x1)) continue;
        WALL_GLOW.draw(c, wall_glow(), {x, s.roof + 60.0}, WALL_LIGHT);
    }
}

void TunnelPass::_draw_slab_fill(CanvasItem& c, double x0, double x1) const {
    _each_run_in(_slab_runs, x0, x1, [&](const Run& run, std::size_t) {
        const std::span<const Sample> samples = _samples_of(run);
        TrackArt::draw_band(c, line_of(samples, [](const Sample& s) { return s.top; }),
                            line_of(samples, [](const Sample& s) { return s.roof; }), rock, rock);
    });
}

// Later calls paint over earlier ones: the strata cross the embedded stones, the roof edge covers
// the end of the slab, and the hanging things and floor stones come last.
void TunnelPass::_draw_slab_detail(CanvasItem& c, double x0, double x1) const {
    _draw_embedded_stones(c, x0, x1);
    _draw_slab_lines(c, x0, x1);
    _draw_roof(c, x0, x1);

    int n = 0;
    for (double x = _x0 + 200.0; x < _x1 - 200.0; ++n) {
        const double j = sine_frac(91.7 * n);
        const Sample s = _sample_at(x);
        // The longest hanging shape reaches 80 px down from 4 px under the roof, so the limit of
        // 160 leaves more than 76 px free below it.
        if (s.headroom > 160.0 && in_slice(x, x0, x1)) _draw_hanging(c, {x, s.roof + 4.0}, n, j);
        x += 70.0 + 90.0 * j;
    }

    int k = 0;
    // k counts every place along the tunnel, drawn or not, so a stone's size and shape do not
    // depend on the slice that draws it.
    for (double x = _x0 + 30.0; x < _x1 - 30.0; x += 44.0, ++k) {
        if (!in_slice(x, x0, x1)) continue;
        const Sample s = _sample_at(x);
        if (covered_test(s)) {
            draw_stone(c, {x, s.ground + 12.0}, 14.0 + 5.0 * frac(0.53 * k), 700 + k, rock.lightened(0.16));
        }
    }
}

// Rows of stones by the slab's thickness; counted per run, as the whole run is walked.
void TunnelPass::_draw_embedded_stones(CanvasItem& c, double x0, double x1) const {
    for (const Run& run : _slab_runs) {
        const double end = _samples[run.last].x - 30.0;
        int n = 0;
        for (double sx = _samples[run.first].x + 30.0; sx < end; sx += 62.0, ++n) {
            // Tests the column's place, not the stone's: a stone is shifted up to 40 px to the
            // right and may reach into the next slice, which is why all fills are drawn before any
            // detail.
            if (!in_slice(sx, x0, x1)) continue;
            const Sample s = _sample_at(sx);
            // The full 230 px of slab holds 2 rows, 130 px holds 1, and anything under 90 px none.
            const int rows = std::min(static_cast<int>((s.roof - s.top) / 90.0), 3);
            for (int r = 0; r < rows; ++r) {
                const double j = sine_frac((7.0 * n + r) * 78.233);
                const double y = s.roof - 40.0 - 80.0 * r - 20.0 * j;
                if (y > s.top + 24.0) {
                    draw_stone(c, {sx + 40.0 * j, y}, 14.0 + 16.0 * frac(9.7 * j), 13 * n + r,
                               rock.lightened(0.16 + (j - 0.5) * 0.28));
                }
            }
        }
    }
}

// `next` is either NO_SAMPLE or a valid index, the one right after part.last as _each_run_in()
// gives it.
std::vector<Vec2> TunnelPass::_line_on(const Run& part, std::size_t next, double (*y)(const Sample&)) const {
    std::vector<Vec2> line = line_of(_samples_of(part), y);
    if (next != NO_SAMPLE) TrackArt::continue_into(line, {_samples[next].x, y(_samples[next])});
    return line;
}

// The strata, broken off where the slab is too thin to hold them, and the crust on its top.
void TunnelPass::_draw_slab_lines(CanvasItem& c, double x0, double x1) const {
    struct Stratum {
        double depth;
        double width;
        double dark;
        double (*y)(const Sample&);
    };
    // The lambdas must capture nothing to become plain function pointers, so they cannot read
    // `depth`: 40 and 110 are written twice and have to change together.
    static constexpr Stratum STRATA[] = {
        {40.0, 14.0, 0.12, [](const Sample& s) { return s.top + 40.0; }},
        {110.0, 18.0, 0.24, [](const Sample& s) { return s.top + 110.0; }},
    };
    _each_run_in(_slab_runs, x0, x1, [&](const Run& part, std::size_t next) {
        for (const Stratum& band : STRATA) {
            // The stroke's lower edge must stay inside the slab, so the upper stratum needs 47 px
            // of thickness and the lower one 119 px; a slab of 100 px shows only the upper one.
            const auto fits = [&](std::size_t i) {
                return _samples[i].top + band.depth + 0.5 * band.width <= _samples[i].roof;
            };
            for (std::size_t from = part.first; from <= part.last;) {
                if (!fits(from)) {
                    ++from;
                    continue;
                }
                std::size_t to = from;
                while (to + 1 <= part.last && fits(to + 1)) ++to;
                if (to > from) {
                    // The stroke is carried over the border only if the stratum also fits at the
                    // next sample; otherwise it would poke out into slab that is too thin. A
                    // stretch that starts on the border sample is too short here, and the next
                    // slice, which shares that sample, draws it.
                    const bool goes_on = to == part.last && next != NO_SAMPLE && fits(next);
                    c.draw_polyline(_line_on({from, to}, goes_on ? next : NO_SAMPLE, band.y),
                                    rock.darkened(band.dark).with_alpha(0.75), StrokeStyle{.width = band.width});
                }
                from = to + 1;
            }
        }
        const std::vector<Vec2> top = _line_on(part, next, [](const Sample& s) { return s.top; });
        // The wide stroke goes first, so the thin light one lies along its middle as a highlight.
        c.draw_polyline(top, crust, StrokeStyle{.width = 15.0, .joint = LineJoint::ROUND, .antialiased = true});
        c.draw_polyline(top, crust.lightened(0.35), StrokeStyle{.width = 4.0, .joint = LineJoint::ROUND});
    });
}

// The rough underside where there is room under it: its edge and the stones along it.
void TunnelPass::_draw_roof(CanvasItem& c, double x0, double x1) const {
    _each_run_in(_covered_runs, x0, x1, [&](const Run& part, std::size_t next) {
        const std::vector<Vec2> roof = _line_on(part, next, [](const Sample& s) { return s.roof; });
        c.draw_polyline(roof, EDGE, StrokeStyle{.width = 9.0, .joint = LineJoint::ROUND});
        c.draw_polyline(roof, crust.darkened(0.2), StrokeStyle{.width = 5.0, .joint = LineJoint::ROUND});
    });
    for (const Run& run : _covered_runs) {
        const double end = _samples[run.last].x - 20.0;
        int k = 0;
        // Places are counted from the start of the run, not of the slice, so each slice agrees on
        // them. With 20 px kept free at both ends, a run of 40 px or less gets no stones.
        for (double x = _samples[run.first].x + 20.0; x < end; x += 48.0, ++k) {
            if (!in_slice(x, x0, x1)) continue;
            draw_stone(c, {x, _sample_at(x).roof - 8.0}, 20.0 + 6.0 * frac(0.37 * k), 400 + k, rock.lightened(0.16));
        }
    }
}

// p is the point of attachment, n picks colours and phases, and j, between 0 and 1, sets the
// length. A style without a branch of its own, the default "stones" included, falls through to the
// last two: every third thing is a vine and the others are stalactites.
void TunnelPass::_draw_hanging(CanvasItem& c, Vec2 p, int n, double j) const {
    if (style == "crystals") {
        const double h = 34.0 + 40.0 * j;
        const Color color = n % 2 == 0 ? Color{0.62, 0.5, 1.0} : Color{0.4, 0.85, 1.0};
        c.draw_circle(p + Vec2{0.0, 0.6 * h}, 0.9 * h, color.with_alpha(0.12));
        const Vec2 left = p + Vec2{-9.0, 0.0}, right = p + Vec2{9.0, 0.0}, tip = p + Vec2{0.0, h};
        const Vec2 whole[] = {left, right, tip};
        c.draw_polygon(whole, color.lightened(0.15));
        // The darker right half is laid over the whole crystal to give it two facets, so it has to
        // be drawn after it.
        const Vec2 half[] = {p, right, tip};
        c.draw_polygon(half, color.darkened(0.2));
        c.draw_line(left, tip, EDGE, 2.0);
        c.draw_line(right, tip, EDGE, 2.0);
    } else if (style == "pipes") {
        const Vec2 end = p + Vec2{0.0, 30.0 + 40.0 * j};
        c.draw_line(p, end, EDGE, 7.0);
        c.draw_line(p, end, Color{0.55, 0.42, 0.3}, 4.0);
        c.draw_circle(end, 6.0, EDGE);
        c.draw_circle(end, 3.5, Color{0.8, 0.55, 0.2});
    } else if (style == "bones") {
        const Vec2 end = p + Vec2{0.0, 26.0 + 38.0 * j};
        c.draw_line(p, end, Color{0.3, 0.22, 0.12}, 2.0);
        c.draw_circle(end + Vec2{0.0, 6.0}, 7.0, Color{0.9, 0.86, 0.74});
        c.draw_circle(end + Vec2{-2.5, 5.0}, 1.8, EDGE);
        c.draw_circle(end + Vec2{2.5, 5.0}, 1.8, EDGE);
    } else if (style == "shells") {
        const std::vector<Vec2> weed = swaying(p, 6.0, 0.9, n, 40.0 + 40.0 * j);
        c.draw_polyline(weed, Color{0.12, 0.45, 0.3}, StrokeStyle{.width = 5.0, .joint = LineJoint::ROUND});
        c.draw_polyline(weed, Color{0.25, 0.7, 0.4}, StrokeStyle{.width = 3.0, .joint = LineJoint::ROUND});
    } else if (n % 3 == 0) {
        const std::vector<Vec2> vine = swaying(p, 5.0, 0.8, n, 40.0 + 40.0 * j);
        c.draw_polyline(vine, Color{0.1, 0.35, 0.12}, StrokeStyle{.width = 4.0, .joint = LineJoint::ROUND});
        // These indices rely on swaying() returning 8 points.
        for (const std::size_t leaf : {2, 4, 6}) c.draw_circle(vine[leaf], 4.0, Color{0.3, 0.65, 0.2});
    } else {
        const Vec2 left = p + Vec2{-11.0, 0.0}, right = p + Vec2{11.0, 0.0};
        const Vec2 tip = p + Vec2{2.0 * (j - 0.5), 26.0 + 44.0 * j};
        const Vec2 stalactite[] = {left, right, tip};
        c.draw_polygon(stalactite, rock.lightened(0.1));
        c.draw_line(left, tip, EDGE, 2.5);
        c.draw_line(right, tip, EDGE, 2.5);
    }
}

void TunnelPass::_draw_lamps(CanvasItem& c, double x0, double x1) const {
    // Redrawn every frame: a slice off screen draws nothing, while the screen is known.
    if (const std::optional<Rect2> screen = OnScreenNotifier2D::visible_world_rect()) {
        if (x1 + LAMP_REACH < screen->position.x || x0 - LAMP_REACH > screen->end().x) return;
    }
    const double t = _time;
    const Color lamp = style == "stones" ? TUNNEL_LAMP_GREEN : LAMP_WARM;
    int n = 0;
    // n goes up for lamps that are skipped as well, so each lamp keeps its own rhythm in whichever
    // slice it is drawn.
    for (double x = _x0 + 280.0; x < _x1; x += LAMP_GAP, ++n) {
        if (!in_slice(x, x0, x1)) continue;
        const Sample s = _sample_at(x);
        if (s.headroom <= RIDER_HEADROOM) continue;
        // Each lamp blacks out for a moment once every 10 s, out of step with the others.
        double flicker = 0.55 + 0.45 * std::sin(t * (6 + n % 3) + 2.1 * n) * std::sin(2.3 * t + n);
        // 0.7 * t passes through 7 in 10 s, and the 0.12 window lasts about 0.17 s. Lamp 0 goes
        // dark at t = 10, lamp 1 about half a second sooner, at 9.47. Outside the window flicker
        // stays between 0.1 and 1.
        if (posmod(0.7 * t + 0.37 * n, 7.0) < 0.12) flicker = 0.05;
        const double y = s.roof;
        c.draw_line({x, y}, {x, y + 26.0}, EDGE, 3.0);
        c.draw_circle({x, y + 32.0}, 9.0, lamp.with_alpha(0.35 + 0.65 * flicker));
        c.draw_ring({x, y + 32.0}, 9.0, EDGE, 2.0);
        LAMP_GLOW.draw(c, lamp_glow(), {x, y + 80.0}, lamp.with_alpha(flicker));
    }

    // Kept outside the lambda so that its memory is reused from run to run.
    std::vector<Color> bottom;
    _each_run_in(_mist_runs, x0, x1, [&](const Run& run, std::size_t) {
        const std::span<const Sample> samples = _samples_of(run);
        bottom.clear();
        // One colour for each sample of the lower line. The phase comes from the sample's x and
        // not from its index, so two slices give their shared border sample the same alpha and the
        // mist shows no seam.
        for (const Sample& s : samples) bottom.push_back(MIST.with_alpha(0.2 + 0.05 * std::sin(0.8 * t + 0.003 * s.x)));
        const Color clear = MIST.with_alpha(0.0);
        TrackArt::draw_band(c, line_of(samples, [](const Sample& s) { return s.ground - 90.0; }),
                            line_of(samples, [](const Sample& s) { return s.ground + 4.0; }),
                            std::span<const Color>(&clear, 1), bottom);
    });

    // The counter served the lamps above, so it has to start again for the drips.
    n = 0;
    for (double x = _x0 + 420.0; x < _x1 - 300.0; x += 330.0, ++n) {
        if (!in_slice(x, x0, x1)) continue;
        const Sample s = _sample_at(x);
        if (s.headroom <= RIDER_HEADROOM) continue;
        const double fall = frac(1.4 * t + 0.53 * n);
        // Squaring makes the drop speed up as it falls: halfway through its cycle of about 0.71 s
        // it has covered a quarter of the way. More than 200 px of headroom keeps the start, 20 px
        // under the roof, well above the end.
        const Vec2 drop{x, lerp(s.roof + 20.0, s.ground - 6.0, fall * fall)};
        c.draw_circle(drop, 2.6, DRIP.with_alpha(0.8 * (1.0 - 0.4 * fall)));
    }
}

}  // namespace zk
