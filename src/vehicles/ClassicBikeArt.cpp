/*
 * Paints the classic bike piece by piece, with strokes and circles on the canvas and the shaded
 * shapes of BikeArt. Body parts are given in bike space and pass through cx, while wheel centres
 * arrive in target space, so swingarm, shock and fork are stretched between the two and follow the
 * suspension. Later drawing covers earlier, so the order of calls inside a method is its layering.
 * Style::of supplies the proportions that the methods scale the shapes by. Point lists pass
 * through static buffers shared between calls, so all drawing must stay on one thread.
 */
#include "vehicles/ClassicBikeArt.h"

#include "engine/math/MathUtil.h"
#include "engine/scene/CanvasItem.h"
#include "engine/text/Font.h"
#include "ui/look/GameLook.h"
#include "vehicles/BikeArt.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace zk {

namespace {

using A = BikeArt;

constexpr Color TYRE{0.12, 0.12, 0.15};
constexpr Color KNOB{0.30, 0.30, 0.35};
constexpr Color TYRE_RING{0.2, 0.2, 0.25};
constexpr Color DISC{0.7, 0.73, 0.8};
constexpr Color DISC_DARK{0.2, 0.22, 0.28};
constexpr Color VALVE{1.0, 1.0, 1.0, 0.7};
constexpr Color CHAIN{0.55, 0.57, 0.62};
constexpr Color SHOCK_BODY{0.2, 0.22, 0.28};
constexpr Color COLLECTOR{0.62, 0.65, 0.72};
constexpr Color SILENCER{0.74, 0.77, 0.84};
constexpr Color CYLINDER{0.5, 0.53, 0.6};
constexpr Color CLUTCH{0.66, 0.69, 0.76};
constexpr Color SKID{0.7, 0.73, 0.8};
constexpr Color SEAT{0.14, 0.14, 0.18};
constexpr Color PLATE{0.97, 0.97, 0.99};
constexpr Color FLAME{1.0, 0.85, 0.2, 0.95};
constexpr Color FORK_TUBE{0.18, 0.2, 0.26};
constexpr Color CALIPER{0.9, 0.2, 0.2};
constexpr Color SCREEN{0.55, 0.8, 0.95, 0.65};
constexpr Color HEADLIGHT{1.0, 0.95, 0.7};
constexpr Color GRIP{0.3, 0.3, 0.36};
constexpr Color SCRATCH{0.05, 0.05, 0.08, 0.6};
constexpr Color SCRATCH_SHINE{1.0, 1.0, 1.0, 0.3};
constexpr Color CRACK{0.04, 0.04, 0.06, 0.75};
constexpr Color CRACK_SHADE{0.0, 0.0, 0.0, 0.4};

// Control points of the fixed shapes, bike space, inside the extents of the classic design.
constexpr Vec2 REAR_FENDER[] = {{-34, -13}, {-46, -21}, {-64, -26}, {-86, -28}, {-82, -22}, {-64, -15}, {-46, -9}, {-36, -8}};
constexpr Vec2 SEAT_PTS[] = {{2, -19}, {-10, -23}, {-30, -24}, {-52, -23}, {-62, -20}, {-58, -14}, {-40, -12}, {-14, -12}, {0, -13}};
constexpr Vec2 TANK[] = {{-4, -28}, {8, -34}, {28, -35}, {40, -27}, {36, -12}, {24, 2}, {8, -1}, {-2, -14}};
constexpr Vec2 SHROUD[] = {{23, -16}, {38, -18}, {46, -10}, {44, 2}, {34, 6}, {22, -1}};
constexpr Vec2 STRIPE[] = {{-2, -26}, {12, -31}, {34, -29}, {32, -23}, {14, -20}, {2, -10}};
constexpr Vec2 ACCENT[] = {{14, -16}, {38, -18}, {34, -6}, {22, 0}, {12, -6}};
constexpr Vec2 SIDE_PLATE[] = {{-51, -17}, {-28, -19}, {-26, -4}, {-50, -2}};
constexpr Vec2 COLLECTOR_PTS[] = {{-8, 31}, {6, 26}, {20, 30}, {18, 38}, {4, 40}, {-6, 38}};
constexpr Vec2 HEADER[] = {{22, -2}, {32, 12}, {20, 30}, {-4, 34}, {-30, 28}};
constexpr Vec2 MID_PIPE[] = {{-30, 28}, {-50, 22}, {-62, 6}, {-70, -4}};
constexpr Vec2 CRANKCASE[] = {{-26, 8}, {-12, 0}, {10, 2}, {22, 12}, {18, 28}, {0, 32}, {-20, 29}};
constexpr Vec2 CYLINDER_PTS[] = {{0, -14}, {12, -18}, {26, -16}, {24, 6}, {12, 8}, {2, 4}};
constexpr Vec2 SKID_PTS[] = {{-22, 36}, {0, 34}, {20, 36}, {16, 44}, {-18, 44}};
constexpr Vec2 FRONT_FENDER[] = {{-24, -21}, {-10, -33}, {8, -40}, {34, -43}, {32, -37}, {8, -34}, {-12, -28}};
constexpr Vec2 WINDSCREEN[] = {{40, -44}, {44, -58}, {58, -60}, {54, -46}};
constexpr Vec2 FRONT_PLATE[] = {{38, -52}, {56, -53}, {58, -30}, {40, -28}};
constexpr Vec2 GUARDS[] = {{10, -48}, {18, -58}, {30, -56}, {26, -46}, {14, -44}};
constexpr Vec2 CRACK_PTS[] = {{14, -34}, {18, -28}, {14, -23}, {20, -17}, {17, -10}};
// The point that stays put when the engine is scaled; the cooling lines and the clutch are placed
// relative to it as well.
constexpr Vec2 ENGINE_ANCHOR{-4, 16};
constexpr Vec2 SWING_PIVOT{-22, 22};
constexpr Vec2 SPROCKET{-18, 26};
constexpr Vec2 SHOCK_TOP{-30, -6};
constexpr Vec2 STEERING_HEAD{34, -24};

// Keeps its capacity from call to call to save allocations. The span that xformed returns points
// in here and holds only until the next xformed call, so pass it straight to a draw call.
std::vector<Vec2>& buffer() {
    static std::vector<Vec2> b;
    return b;
}
// Separate from buffer(), so a curve held here survives a call to xformed. flat_spline overwrites
// it, as does the next curve in exhaust.
std::vector<Vec2>& curve_buffer() {
    static std::vector<Vec2> b;
    return b;
}

// The race number is set in the interface's heading face.
const Font* number_font() { return GameLook::heading_font().get(); }

// The race number in bike space, turning and scaling with the bike; rendered at the drawn size
// so it stays crisp in menus.
void draw_number(CanvasItem& ci, const Transform2D& cx, int number, int size, Vec2 baseline, double box) {
    const Font* font = number_font();
    const double k = BikeArt::line_scale(cx);
    // The scale below divides by k, so a collapsed transform has to leave before it.
    if (font == nullptr || k <= 0.0) return;
    // Dividing by k takes the zoom out of the axes while the baseline, box and font size are
    // multiplied by it, so the text lands in the same place. At k = 2 a size of 15 is rendered
    // with 30 px glyphs in a frame that no longer enlarges them.
    ci.draw_push_transform(cx * Transform2D::from(0.0, {}, {1.0 / k, 1.0 / k}));
    // A font size below 1 is prevented here for bikes drawn very small.
    ci.draw_string(*font, baseline * k, std::to_string(number), std::max(1, static_cast<int>(std::lround(size * k))),
                   BikeArt::BLACK, {.align = HorizontalAlignment::CENTER, .width = box * k});
    ci.draw_pop_transform();
}

void circle(CanvasItem& ci, Vec2 c, double r, const Color& color) { ci.draw_circle(c, r, color, true); }

// Widths are target pixels, so callers multiply by k or kw first. Without round the ends are cut
// flat at the end points, which keeps knobs and spokes at their exact length.
void stroke(CanvasItem& ci, std::span<const Vec2> pts, double width, const Color& color, bool round = true) {
    const LineCap cap = round ? LineCap::ROUND : LineCap::BUTT;
    ci.draw_polyline(pts, color,
                     {.width = width, .joint = LineJoint::ROUND, .begin_cap = cap, .end_cap = cap, .antialiased = true});
}

void segment(CanvasItem& ci, Vec2 a, Vec2 b, double width, const Color& color, bool round = true) {
    const Vec2 pts[] = {a, b};
    stroke(ci, pts, width, color, round);
}

// Each shape's points through cx, into the shared buffer.
std::span<const Vec2> xformed(const Transform2D& cx, std::span<const Vec2> pts) {
    std::vector<Vec2>& out = buffer();
    out.clear();
    for (Vec2 p : pts) out.push_back(cx.xform(p));
    return out;
}

// The curve is sampled in bike space and its samples are then transformed in place, five to a
// span. Unlike a blob it gets neither gradient nor outline, which suits markings lying on a part
// that has its own.
void flat_spline(CanvasItem& ci, const Transform2D& cx, std::span<const Vec2> pts, const Color& color) {
    std::vector<Vec2>& c = curve_buffer();
    A::_spline(pts, c, 5);
    for (Vec2& p : c) p = cx.xform(p);
    ci.draw_polygon(c, color, {.antialiased = true, .fill_folds = true});
}

// Scales the control points about anchor before the blob is built, not the transform, so the
// outline keeps its normal width whatever the model's proportions.
void scaled_blob(CanvasItem& ci, const Transform2D& cx, std::span<const Vec2> pts, Vec2 anchor, double sx, double sy,
                 const Color& base, double light, double dark, bool gloss) {
    static std::vector<Vec2> scaled;
    A::_scaled(pts, anchor, sx, sy, scaled);
    A::_blob(ci, cx, scaled, base, light, dark, gloss);
}

}  // namespace

// Only the fields that differ from the defaults are set for a model. An unknown id is no error and
// yields the default style.
ClassicBikeArt::Style ClassicBikeArt::Style::of(std::string_view model_id) {
    Style s;
    if (model_id == "storm") {
        s.tank = 1.1, s.shroud = 1.25, s.rear_fender = 1.2, s.front_fender = 1.1, s.exhaust = 1.3;
        s.flame = true, s.guards = true;
    } else if (model_id == "falcon") {
        s.tank = 0.82, s.shroud = 0.8, s.rear_fender = 0.8, s.front_fender = 0.85, s.engine = 0.9;
        s.seat = 0.9, s.fork = 0.9;
    } else if (model_id == "titan") {
        s.tank = 1.2, s.shroud = 1.2, s.engine = 1.25, s.fork = 1.4, s.skid = 1.9, s.shock = 1.2;
        s.guards = true;
    } else if (model_id == "ranger") {
        s.front_fender = 1.35, s.fork = 1.2, s.skid = 1.7, s.shock = 1.35;
        s.guards = true, s.headlight = true, s.screen = true;
    }
    return s;
}

// Built from the outside in, each smaller disc or ring covering the middle of the one before. c
// and r are in target space, so no transform is involved.
void ClassicBikeArt::wheel(CanvasItem& ci, Vec2 c, double spin, double r, const VehicleData& data, bool front) {
    // The widths are laid out for a 30 px wheel: r = 60 doubles them all. The floor keeps strokes
    // from vanishing on a tiny wheel.
    const double kw = std::max(r / 30.0, 0.1);
    circle(ci, c, r + 1.5 * kw, A::OUT);
    circle(ci, c, r, TYRE);
    // Knobs reach 1 unit past the tyre's edge, so they break up its round silhouette; at r = 30
    // they run from 24 to 31.
    for (int i = 0; i < 26; ++i) {
        const Vec2 d = Vec2::from_angle(spin + TAU * i / 26.0);
        segment(ci, c + d * (r - 6.0 * kw), c + d * (r + 1.0 * kw), 4.6 * kw, KNOB, false);
    }
    ci.draw_ring(c, r - 8.0 * kw, TYRE_RING, 2.0 * kw, true);
    ci.draw_ring(c, r - 13.0 * kw, A::OUT, 6.5 * kw, true);
    ci.draw_ring(c, r - 13.0 * kw, data.color_primary.lightened(0.2), 3.6 * kw, true);
    for (int i = 0; i < 12; ++i) {
        const Vec2 d = Vec2::from_angle(spin + TAU * i / 12.0);
        segment(ci, c + d * (6.0 * kw), c + d * (r - 13.0 * kw), 1.4 * kw, A::METAL, false);
    }
    // The front disc is the larger: at r = 30 it measures 15.6 against 12 at the rear. It is drawn
    // after the spokes and hides their inner ends.
    const double disc = (front ? 0.52 : 0.4) * r;
    circle(ci, c, disc + 1.2 * kw, A::OUT);
    circle(ci, c, disc, DISC);
    circle(ci, c, 0.62 * disc, DISC_DARK);
    for (int i = 0; i < 6; ++i) circle(ci, c + Vec2::from_angle(spin + TAU * i / 6.0) * (0.82 * disc), 1.3 * kw, DISC_DARK);
    circle(ci, c, 6.0 * kw, A::OUT);
    circle(ci, c, 4.6 * kw, A::STEEL);
    circle(ci, c, 2.2 * kw, A::METAL);
    // A single mark per turn. Knobs, spokes and disc holes together look the same after half a
    // turn, so this is what shows the full rotation.
    circle(ci, c + Vec2::from_angle(spin) * (r - 3.0 * kw), 2.0 * kw, VALVE);
}

// rear is the wheel centre in target space, while the pivot, sprocket and shock top are fixed to
// the chassis. Everything drawn between them therefore changes angle as the wheel moves.
void ClassicBikeArt::chain_swingarm_shock(CanvasItem& ci, const Transform2D& cx, Vec2 rear, double rear_rot,
                                          const VehicleData& data, const Style& style) {
    const double k = BikeArt::line_scale(cx);
    const Vec2 p = cx.xform(SWING_PIVOT), s = cx.xform(SPROCKET);
    // Across the line from sprocket to wheel; the two chain runs lie on either side of it, 4.5
    // units out at the sprocket and widening to 8 at the wheel.
    const Vec2 n = (rear - s).normalized().orthogonal();
    for (double side : {1.0, -1.0}) {
        segment(ci, s + n * (4.5 * k * side), rear + n * (8.0 * k * side), 3.2 * k, A::OUT);
        segment(ci, s + n * (4.5 * k * side), rear + n * (8.0 * k * side), 1.4 * k, CHAIN);
    }
    circle(ci, s, 5.5 * k, A::OUT);
    circle(ci, s, 4.0 * k, A::METAL);
    // Outline, arm and highlight are the same segment at shrinking widths, so the order must stay
    // wide to narrow.
    segment(ci, p, rear, 11.0 * k, A::OUT);
    segment(ci, p, rear, 7.0 * k, A::STEEL);
    segment(ci, p, rear, 2.2 * k, A::METAL);
    // The teeth of the rear sprocket turn with rear_rot and sit on the 8 unit radius where the
    // chain runs end.
    for (int i = 0; i < 14; ++i) {
        const Vec2 d = Vec2::from_angle(rear_rot + TAU * i / 14.0);
        segment(ci, rear + d * (8.0 * k), rear + d * (10.0 * k), 1.8 * k, A::METAL, false);
    }
    // The shock runs from the frame to 58 % along the swingarm, so it shortens as the wheel rises.
    const Vec2 top = cx.xform(SHOCK_TOP);
    // The 2 unit drop goes through basis_xform because it is an offset: it turns and scales with
    // the bike but must not pick up its position.
    const Vec2 bottom = p + (rear - p) * 0.58 + cx.basis_xform({0.0, 2.0});
    segment(ci, top, bottom, 8.0 * k, A::OUT);
    segment(ci, top, bottom, 4.5 * k, SHOCK_BODY);
    const Vec2 sn = (bottom - top).normalized().orthogonal();
    const double amp = 6.5 * style.shock * k;
    Vec2 coil[11];
    // Eleven points swing from side to side from one end to the other. Their number is fixed, so
    // the zigzag closes up as the shock shortens, while amp keeps its width.
    for (int i = 0; i < 11; ++i) coil[i] = top + (bottom - top) * (i / 10.0) + sn * (i % 2 == 0 ? amp : -amp);
    stroke(ci, coil, 4.6 * k, A::OUT);
    stroke(ci, coil, 2.8 * k, data.color_primary.lightened(0.3));
    circle(ci, top, 3.4 * k, A::STEEL);
}

// Laid down from the engine to the tail: the collector covers the header's lower bend, the middle
// pipe begins where the header ends, and the silencer hides the end of the middle pipe.
void ClassicBikeArt::exhaust(CanvasItem& ci, const Transform2D& cx, const Style& style) {
    const double k = BikeArt::line_scale(cx);
    std::vector<Vec2>& c = curve_buffer();
    A::_open_spline(HEADER, c, 6);
    for (Vec2& p : c) p = cx.xform(p);
    stroke(ci, c, 9.0 * k, A::OUT);
    stroke(ci, c, 5.6 * k, A::STEEL);
    stroke(ci, c, 1.8 * k, A::METAL);
    A::_blob(ci, cx, COLLECTOR_PTS, COLLECTOR, 0.3, 0.3, true);
    // Reuses the curve buffer, which is fine because the header's strokes are already drawn.
    A::_open_spline(MID_PIPE, c, 6);
    for (Vec2& p : c) p = cx.xform(p);
    stroke(ci, c, 8.0 * k, A::OUT);
    stroke(ci, c, 4.8 * k, A::STEEL);
    // The exhaust factor only raises the tail end: 1.3 moves it from y = -10 to -11.8. The
    // highlight and the mouth are offset from tail and so follow it.
    const Vec2 tail{-88.0, -10.0 - 6.0 * (style.exhaust - 1.0)};
    A::_capsule(ci, cx, {-66, -2}, tail, 17.0, SILENCER);
    A::_line(ci, cx, {-68, -7}, tail + Vec2{2, -5}, 2.4, Color::WHITE.with_alpha(0.6), true);
    circle(ci, cx.xform(tail + Vec2{-1, 0}), 5.0 * k, A::OUT);
    circle(ci, cx.xform(tail + Vec2{-1, 0}), 3.2 * k, A::BLACK);
}

// Tubes that meet share an end point, and their round ends form the joint; three of them meet at
// {-36, -12}. Moving one end means moving the others with it.
void ClassicBikeArt::frame(CanvasItem& ci, const Transform2D& cx, const VehicleData& data) {
    const Color c = data.color_secondary.lightened(0.25);
    A::_capsule(ci, cx, {34, -20}, {-36, -12}, 6.5, c);
    A::_capsule(ci, cx, {32, -18}, {4, 26}, 6.5, c);
    A::_capsule(ci, cx, {-36, -12}, {-24, 24}, 6.0, c);
    A::_capsule(ci, cx, {-36, -12}, {-70, -20}, 5.0, c);
    A::_capsule(ci, cx, {-70, -20}, {-48, -2}, 4.0, c);
}

void ClassicBikeArt::engine(CanvasItem& ci, const Transform2D& cx, const Style& style) {
    const double k = BikeArt::line_scale(cx);
    // Reading right to left, a point is moved so the anchor is the origin, scaled, and moved back.
    // With s = 1.25, {-26, 8} lies {-22, -8} from the anchor and ends at {-31.5, 6}. Blobs drawn
    // through ex take their line scale from it too, so their outlines thicken with the engine.
    const double s = style.engine;
    // Everything of the engine grows about its middle by the model's engine size.
    const Transform2D ex = cx * Transform2D::from(0.0, ENGINE_ANCHOR, {s, s}) *
                           Transform2D::from(0.0, -ENGINE_ANCHOR);
    A::_blob(ci, ex, CRANKCASE, A::STEEL, 0.34, 0.3, true);
    A::_blob(ci, ex, CYLINDER_PTS, CYLINDER, 0.34, 0.25, true);
    // These lines go through cx with s applied to their offsets by hand, so their positions grow
    // with the engine but their width does not.
    for (int i = 0; i < 4; ++i) {
        const double f = i / 3.0;
        const Vec2 a = ENGINE_ANCHOR + Vec2{16.0 * f, -14.0 + 4.0 * f} * s;
        const Vec2 b = ENGINE_ANCHOR + Vec2{6.0 + 16.0 * f, -4.0 + 4.0 * f} * s;
        A::_line(ci, cx, a, b, 1.8, CRACK_SHADE, true);
    }
    const Vec2 clutch = cx.xform(ENGINE_ANCHOR + Vec2{-4, 6} * s);
    circle(ci, clutch, 9.0 * s * k, A::OUT);
    circle(ci, clutch, 7.4 * s * k, CLUTCH);
    circle(ci, clutch, 3.0 * s * k, A::DARK_STEEL);
    // Arc angles are measured in target space, so the bike's own rotation has to be added or the
    // arcs would stay level while the bike pitches. With y down, 270 degrees is up, so 205 to 335
    // spans the top of the clutch cover.
    const double rot = cx.rotation();
    for (int j = 0; j < 3; ++j) {
        ci.draw_arc(clutch, (11.0 + 3.2 * j) * s * k, rot + 205.0 * PI / 180.0, rot + 335.0 * PI / 180.0,
                    Color{0, 0, 0, 0.3}, 1.4 * k, true);
    }
    // Height takes only 40 % of the extra width: a skid factor of 1.9 gives 1.36. Drawing through
    // ex then multiplies both by the engine size.
    const double skid_h = 1.0 + 0.4 * (style.skid - 1.0);
    static std::vector<Vec2> skid;
    A::_scaled(SKID_PTS, {0, 38}, style.skid, skid_h, skid);
    A::_blob(ci, ex, skid, SKID, 0.25, 0.3, false);
    A::_capsule(ci, ex, {-4, 32}, {10, 32}, 5.0, A::DARK_STEEL);
}

// Painted from the tail forward and from the large shapes to the markings on them. The names
// looked up in lost must match BikeCondition::PARTS letter for letter; a misspelt one would leave
// the part on the bike for good.
void ClassicBikeArt::bodywork(CanvasItem& ci, const Transform2D& cx, const VehicleData& data, const Style& style,
                              const BikeCondition::LostParts& lost) {
    const Color main = data.color_primary;
    if (!lost.contains("rear_fender")) {
        scaled_blob(ci, cx, REAR_FENDER, {-34, -12}, style.rear_fender, style.rear_fender, main, 0.3, 0.32, true);
    }
    scaled_blob(ci, cx, SEAT_PTS, {-30, -16}, 1.0, style.seat, SEAT, 0.45, 0.2, true);
    // Faint seams across the seat, 9 units apart from x = -54 to -9, each starting half a unit
    // higher than the last.
    for (int i = 0; i < 6; ++i) {
        const Vec2 pts[] = {cx.xform({-54.0 + 9.0 * i, -20.0 - 0.5 * i}), cx.xform({-52.0 + 9.0 * i, -13.0})};
        ci.draw_polyline(pts, Color::WHITE.with_alpha(0.07), {.width = 1.2 * BikeArt::line_scale(cx)});
    }
    scaled_blob(ci, cx, TANK, {18, -14}, style.tank, style.tank, main, 0.36, 0.3, true);
    if (!lost.contains("shroud")) {
        scaled_blob(ci, cx, SHROUD, {34, -6}, style.shroud, style.shroud, main.lightened(0.08), 0.3, 0.3, true);
    }
    // Stripe and accent come after the shroud so that they lie over it, and they stay when it has
    // fallen off.
    flat_spline(ci, cx, STRIPE, Color::WHITE.with_alpha(0.92));
    flat_spline(ci, cx, ACCENT, data.color_secondary.lightened(0.2));
    if (style.flame) {
        // Three concave tongues set 9 units apart and 11 wide, so each tip reaches over the start
        // of the next.
        for (double x0 : {-22.0, -13.0, -4.0}) {
            const Vec2 tongue[] = {{x0, -14}, {x0 + 7, -17}, {x0 + 3, -10}, {x0 + 11, -12}, {x0 + 1, -4}};
            ci.draw_polygon(xformed(cx, tongue), FLAME, {.antialiased = true, .fill_folds = true});
        }
    }
    if (!lost.contains("side_plate")) {
        A::_blob(ci, cx, SIDE_PLATE, PLATE, 0.05, 0.1, false);
        // The box starts at the plate's left edge and is nearly as wide as the plate, which
        // centres the number on it. The number goes with the plate when that is lost.
        draw_number(ci, cx, BikeArt::race_number(data), 15, {-51, -4}, 24.0);
    }
}

// Runs from the steering head, fixed to the chassis, to the wheel centre in target space. Both
// halves meet at the midpoint, so suspension travel shortens them equally.
void ClassicBikeArt::fork(CanvasItem& ci, const Transform2D& cx, Vec2 front, const Style& style) {
    const double k = BikeArt::line_scale(cx);
    const Vec2 h = cx.xform(STEERING_HEAD);
    // If the wheel centre falls exactly on the steering head there is no direction to normalise,
    // so the bike's own down axis is used.
    const Vec2 d = (front - h).length_squared() > 0.0 ? (front - h).normalized() : cx.basis_xform({0, 1}).normalized();
    const Vec2 side = d.orthogonal();  // toward the bike's front and top
    const Vec2 m = (h + front) * 0.5;
    const double t = style.fork;
    // The style widens the tube but not the added 3 units, so the outline stays 1.5 units a side
    // on thick and thin forks alike.
    segment(ci, h, m, 9.0 * t * k + 3.0 * k, A::OUT);
    segment(ci, h, m, 9.0 * t * k, FORK_TUBE);
    segment(ci, h + side * (1.5 * k), m + side * (1.5 * k), 1.8 * k, Color::WHITE.with_alpha(0.22));
    // Starts 6 units above the midpoint so that the lower leg overlaps the tube and no gap opens
    // at the joint.
    const Vec2 lower = m - d * (6.0 * k);
    segment(ci, lower, front, 8.0 * t * k + 3.0 * k, A::OUT);
    segment(ci, lower, front, 8.0 * t * k, BikeArt::GOLD);
    segment(ci, lower + side * (1.8 * k), front + side * (1.8 * k), 2.0 * k, Color::WHITE.with_alpha(0.5));
    // 12 units up the leg from the wheel centre and 7 behind it, since side points forward.
    const Vec2 caliper = front - d * (12.0 * k) - side * (7.0 * k);
    circle(ci, caliper, 5.0 * k, A::OUT);
    circle(ci, caliper, 3.6 * k, CALIPER);
    circle(ci, m, 5.0 * k, A::OUT);
    circle(ci, m, 3.6 * k, A::STEEL);
    circle(ci, h, 5.5 * k, A::OUT);
    circle(ci, h, 4.0 * k, A::METAL);
}

void ClassicBikeArt::front_fender(CanvasItem& ci, const Transform2D& cx, Vec2 front, const VehicleData& data,
                                  const Style& style) {
    // Rides with the wheel: turned and scaled like the bike and placed on the wheel centre. Its
    // outline scales with the bike like every other one, so a zoomed menu bike stays even.
    static std::vector<Vec2> pts;
    // These points are relative to the wheel centre, not the chassis. Only the height is
    // stretched, about y = -30: at 1.35 the top edge moves from -43 to -47.55.
    A::_scaled(FRONT_FENDER, {0, -30}, 1.0, style.front_fender, pts);
    const double k = BikeArt::line_scale(cx);
    if (k <= 0.0) return;
    // The rotation goes into the points and k is divided out again, because the transform below,
    // which only scales and places, multiplies by k. Leaving out the division would apply the zoom
    // twice.
    for (Vec2& p : pts) p = cx.basis_xform(p) / k;
    A::_blob(ci, Transform2D::from(0.0, front, {k, k}), pts, data.color_primary, 0.35, 0.3, true);
    // Unlike the fender the windscreen is fixed to the chassis, so it goes through cx and ignores
    // the wheel.
    if (style.screen) A::_blob(ci, cx, WINDSCREEN, SCREEN, 0.2, 0.1, false);
}

// With plate false the number and headlight go too, while bars, grip and guards are still drawn.
// The bars come after the plate and so lie over it.
void ClassicBikeArt::front_plate_and_bars(CanvasItem& ci, const Transform2D& cx, const VehicleData& data,
                                          const Style& style, bool plate) {
    if (plate) {
        A::_blob(ci, cx, FRONT_PLATE, PLATE, 0.05, 0.1, false);
        draw_number(ci, cx, BikeArt::race_number(data), 14, {38, -33}, 20.0);
        if (style.headlight) {
            A::_dot(ci, cx, {52, -22}, 7.0, HEADLIGHT, true);
            A::_dot(ci, cx, {52, -22}, 3.5, Color::WHITE, false);
        }
    }
    A::_capsule(ci, cx, {34, -24}, {30, -40}, 6.0, A::BLACK);
    A::_capsule(ci, cx, {30, -40}, {16, -45}, 5.0, A::BLACK);
    A::_capsule(ci, cx, {18, -45}, {9, -47}, 8.0, GRIP);
    A::_line(ci, cx, {17, -48}, {33, -52}, 3.6, A::OUT, true);
    A::_line(ci, cx, {17, -48}, {33, -52}, 1.8, A::METAL, true);
    if (style.guards) A::_blob(ci, cx, GUARDS, data.color_primary.lightened(0.1), 0.25, 0.25, false);
}

void ClassicBikeArt::wear(CanvasItem& ci, const Transform2D& cx, double damage) {
    if (damage < WEAR_MIN) return;
    // Rounded up, so damage of 0.3 gives 4 scratches. They are taken from the table in order: more
    // damage adds new ones and leaves the earlier ones in place. The cap also bounds the index, so
    // SCRATCHES needs at least 12 entries.
    const int n = std::min(12, static_cast<int>(std::ceil(damage * 12.0)));
    for (int i = 0; i < n; ++i) {
        const auto& [a, b] = SCRATCHES[static_cast<std::size_t>(i)];
        A::_line(ci, cx, a, b, 2.0, SCRATCH);
        // The pale copy sits 1.7 units higher, so each scratch reads as a groove with a lit edge.
        A::_line(ci, cx, a - Vec2{0, 1.7}, b - Vec2{0, 1.7}, 1.0, SCRATCH_SHINE);
    }
    if (damage > CRACK_MIN) {
        ci.draw_polyline(xformed(cx, CRACK_PTS), CRACK,
                         {.width = 1.8 * BikeArt::line_scale(cx), .joint = LineJoint::ROUND, .antialiased = true});
    }
}

// Every position, size and variant is computed from the index, with no random numbers, so splats
// hold still from frame to frame and more dirt only adds to them.
void ClassicBikeArt::mud(CanvasItem& ci, const Transform2D& cx, Vec2 rear, double rear_rot, Vec2 front,
                         double front_rot, double radius, double dirt) {
    if (dirt < MUD_MIN) return;
    const double k = BikeArt::line_scale(cx);
    // Only the alpha is used: 0.88 at half dirt, 0.98 at full.
    const Color tint{1.0, 1.0, 1.0, 0.78 + 0.2 * dirt};
    const int per_wheel = static_cast<int>(std::ceil(dirt * WHEEL_MUD));
    const Vec2 centres[] = {rear, front};
    const double spins[] = {rear_rot, front_rot};
    for (int w = 0; w < 2; ++w) {
        for (int i = 0; i < per_wheel; ++i) {
            // Stuck to the tyre: it turns with the wheel, stretched along the tread.
            const double a = 2.399 * i + 1.7 * w + spins[w];
            // The distance varies from 0.8 to just under 0.97 of the radius, which keeps splat
            // centres on the outer part of the wheel.
            const Vec2 at = centres[w] + Vec2::from_angle(a) * (radius * (0.8 + 0.17 * frac(0.618 * i)));
            const double side = (7.0 + (5 * i % 7)) * k;
            // The quarter turn lays the local x axis along the tread, where the splat is stretched
            // by 1.5. _splat itself draws only an axis-aligned square, so the turning has to come
            // from the pushed transform.
            const Transform2D xf = Transform2D::from(a + PI / 2, at, {1.5, 0.75});
            ci.draw_push_transform(xf);
            // The identity transform has a line scale of 1, which is why side was already
            // multiplied by k. The body splats below pass cx and leave that to _splat.
            BikeArt::_splat(ci, Transform2D{}, "mud", i + w, {}, side, tint.a);
            ci.draw_pop_transform();
        }
    }
    const int body = std::min(24, static_cast<int>(std::ceil(dirt * 24.0)));
    for (int i = 0; i < body; ++i) {
        // The sine and cosine shift each spot by at most 3 units per axis, so the table's layout
        // looks less regular. The cap of 24 above bounds the index into MUD_SPOTS.
        const Vec2 at = MUD_SPOTS[static_cast<std::size_t>(i)] + Vec2{std::sin(3.1 * i), std::cos(1.9 * i)} * 3.0;
        // The remainder is 0 or 3, so sizes alternate between 9 and 15.
        BikeArt::_splat(ci, cx, "mud", i, at, 9.0 + 2.0 * (3 * i % 6), tint.a);
    }
}

}  // namespace zk
