/*
 * Draws a bike as layered vector shapes from back to front, or hands the whole job to SpriteArt
 * when that is enabled. draw_static works out a resting pose for a still picture and then goes
 * through the same draw. The shape helpers take points in the bike's own coordinates, map them
 * with cx and multiply widths by line_scale, so strokes grow with the bike; the shadow instead
 * takes wheel positions already on the canvas. Point buffers are shared between shapes, so each
 * shape must be finished before the next begins.
 */
#include "vehicles/BikeArt.h"

#include "core/StableHash.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/CanvasItem.h"
#include "vehicles/ClassicBikeArt.h"
#include "vehicles/FXTextures.h"
#include "vehicles/RiderArt.h"
#include "vehicles/SpriteArt.h"
#include "vehicles/VehicleStats.h"

#include <algorithm>
#include <cmath>

namespace zk {

namespace {

// Each span gets six curve samples for the outline, of which the fill uses every second one: 8
// control points give 48 outline points and 24 fill corners.
constexpr int BLOB_SUB = 6;
constexpr std::size_t FILL_STEP = 2;
constexpr double BLOB_OUTLINE = 2.4;
constexpr double GLOSS_WIDTH = 2.6;
constexpr Color GLOSS{1.0, 1.0, 1.0, 0.26};
constexpr double CAPSULE_RING = 1.5;
constexpr double MIN_CAPSULE = 0.1;  // px: shorter bars are pulled apart so they show as dots
constexpr double DOT_RING = 1.5;
constexpr Color GROUND_SHADOW{0.03, 0.01, 0.0};
// Alpha of a single layer. Where all six overlap at full strength they add up to about 0.35, since
// 1 - 0.93^6 is roughly 0.353.
constexpr double SHADOW_ALPHA = 0.07;
constexpr int SHADOW_LAYERS = 6;
constexpr int SHADOW_POINTS = 22;
constexpr int CONTACT_POINTS = 14;
constexpr Color CONTACT{0.0, 0.0, 0.0, 0.3};
constexpr double MIN_LINE_SCALE = 1e-6;  // a bike drawn at no size has no shadow either
constexpr double STATIC_REAR_SPIN_LEAD = 0.2;

// Scratch buffers of the shapes: the art is drawn on the main thread only, every frame, and
// should not allocate once warm.
struct Scratch {
    std::vector<Vec2> curve;
    // Both fill_ellipse and _blob clear and refill this buffer, so its contents last only until
    // the next shape.
    std::vector<Vec2> screen;
    std::vector<Color> colors;
};
Scratch& scratch() {
    static Scratch s;
    return s;
}

// Uniform Catmull-Rom as weights of the four points, so a span costs a few multiply-adds.
struct SplineWeights {
    double w0, w1, w2, w3;
};
SplineWeights catmull_rom_weights(double t) {
    // The weights add up to 1 for each t. At t = 0 they are 0, 1, 0, 0, so the curve passes
    // through p1; at t = 0.5 they are -0.0625, 0.5625, 0.5625, -0.0625.
    const double t2 = t * t, t3 = t2 * t;
    return {0.5 * (-t + 2.0 * t2 - t3), 0.5 * (2.0 - 5.0 * t2 + 3.0 * t3), 0.5 * (t + 4.0 * t2 - 3.0 * t3),
            0.5 * (t3 - t2)};
}

// Appends the samples s / sub, s = 0 .. sub - 1, of the span from p1 to p2.
void sample_span(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, int sub, std::vector<Vec2>& out) {
    // p2 is left out because the next span starts there; including it would put the same point
    // into the curve twice.
    for (int s = 0; s < sub; ++s) {
        const SplineWeights w = catmull_rom_weights(static_cast<double>(s) / sub);
        out.push_back({w.w0 * p0.x + w.w1 * p1.x + w.w2 * p2.x + w.w3 * p3.x,
                       w.w0 * p0.y + w.w1 * p1.y + w.w2 * p2.y + w.w3 * p3.y});
    }
}

void fill_ellipse(CanvasItem& ci, Vec2 centre, double rx, double ry, double angle, int points, const Color& c) {
    std::vector<Vec2>& pts = scratch().screen;
    pts.clear();
    for (int i = 0; i < points; ++i) {
        // The first point is not repeated at the end, as the polygon closes itself. Radii are
        // applied before the rotation, so rx runs along the tilted axis.
        const double a = TAU * i / points;
        pts.push_back(centre + Vec2{std::cos(a) * rx, std::sin(a) * ry}.rotated(angle));
    }
    ci.draw_polygon(pts, c, {.antialiased = true});
}

}  // namespace

const BikeCondition::Look& BikeArt::no_wear() {
    // none is declared first because look is built from it. Both are static, so the returned
    // reference stays valid for callers that keep it.
    static const BikeCondition::LostParts none;
    static const BikeCondition::Look look{none, 0.0, 0.0, 0.0};
    return look;
}

void BikeArt::draw(CanvasItem& ci, const VehicleData& data, const BikeDrawArgs& args,
                   const BikeCondition::Look& cond) {
    // The sprite path returns early and is not given the condition, so lost parts, damage and dirt
    // affect only the vector drawing.
    if (SpriteArt::enabled()) {
        SpriteArt::draw(ci, data, args);
        return;
    }
    const Transform2D& cx = args.cx;
    const ClassicBikeArt::Style style = ClassicBikeArt::Style::of(data.id);
    const auto lost = [&](std::string_view part) { return cond.lost.contains(part); };

    // A shadow_y that is not finite turns the shadow off. When drawn, it comes first so that the
    // whole bike covers it.
    if (std::isfinite(args.shadow_y)) {
        _shadow(ci, cx, args.rear_pos, args.front_pos, args.radius, args.shadow_y, args.shadow_angle);
    }
    // The rider is split in two: the far half goes beneath the bike and the near half over it at
    // the end, which makes him straddle it.
    if (args.with_rider) RiderArt::draw_far(ci, cx, data, args.lean, args.crouch);
    ClassicBikeArt::chain_swingarm_shock(ci, cx, args.rear_pos, args.rear_rot, data, style);
    ClassicBikeArt::wheel(ci, args.rear_pos, args.rear_rot, args.radius, data, false);
    if (!lost("exhaust")) ClassicBikeArt::exhaust(ci, cx, style);
    ClassicBikeArt::frame(ci, cx, data);
    ClassicBikeArt::engine(ci, cx, style);
    ClassicBikeArt::bodywork(ci, cx, data, style, cond.lost);
    ClassicBikeArt::wheel(ci, args.front_pos, args.front_rot, args.radius, data, true);
    ClassicBikeArt::fork(ci, cx, args.front_pos, style);
    if (!lost("front_fender")) ClassicBikeArt::front_fender(ci, cx, args.front_pos, data, style);
    ClassicBikeArt::front_plate_and_bars(ci, cx, data, style, !lost("front_plate"));
    // Damage and mud follow the parts so that they lie on top of them; the near half of the rider
    // still covers both.
    ClassicBikeArt::wear(ci, cx, cond.damage);
    ClassicBikeArt::mud(ci, cx, args.rear_pos, args.rear_rot, args.front_pos, args.front_rot, args.radius,
                        cond.dirt);
    if (args.with_rider) RiderArt::draw_near(ci, cx, data, args.lean, args.crouch, cond);
}

void BikeArt::draw_static(CanvasItem& ci, const VehicleData& data, Vec2 origin, double scale_factor,
                          double wheel_rot, bool show_shadow, const BikeCondition::Look& cond) {
    // With a wheel radius of 20 and a suspension travel of 30, drop is 20 + 14 - 11.4 = 22.6. At
    // scale 2 the wheel centres then lie 45.2 below the origin and the ground 85.2 below it.
    const VehicleStats stats = VehicleStats::from_data(data);
    const double half = stats.wheelbase * 0.5;
    // The wheel centres' depth below the chassis origin with the bike at rest.
    const double drop = stats.wheel_radius + 14.0 - stats.susp_travel * 0.4 * 0.95;
    BikeDrawArgs args;
    args.cx = Transform2D::from(0.0, origin, {scale_factor, scale_factor});
    args.rear_pos = args.cx.xform({-half, drop});
    args.front_pos = args.cx.xform({half, drop});
    args.rear_rot = wheel_rot;
    // The front wheel is turned slightly less than the rear, so the two do not show the same spoke
    // position.
    args.front_rot = wheel_rot - STATIC_REAR_SPIN_LEAD;
    args.radius = stats.wheel_radius * scale_factor;
    if (show_shadow) args.shadow_y = origin.y + (drop + stats.wheel_radius) * scale_factor;
    // The flag is shared state in SpriteArt, raised just for this call. It has to be lowered
    // again, or bikes drawn later by other callers would also count as menu pictures.
    SpriteArt::set_in_menu(true);
    draw(ci, data, args, cond);
    SpriteArt::set_in_menu(false);
}

int BikeArt::race_number(const VehicleData& data) {
    // The remainder is 0 to 89, so the number always has two digits, 10 to 99: a hash of 1234
    // gives 64 and thus 74. It stays the same for an id, but two ids may share one.
    return 10 + static_cast<int>(StableHash::of_text(data.id) % 90U);
}

void BikeArt::_spline(std::span<const Vec2> pts, std::vector<Vec2>& out, int sub) {
    // out is cleared before pts is read, so the two must not share storage.
    out.clear();
    const std::size_t n = pts.size();
    if (n == 0) return;
    sub = std::max(sub, 1);
    for (std::size_t i = 0; i < n; ++i) {
        // Neighbours wrap around to close the loop: with 4 points, the span from 0 to 1 uses
        // points 3, 0, 1, 2. Adding n before subtracting 1 keeps the unsigned index from wrapping
        // below zero. The result has n * sub points.
        sample_span(pts[(i + n - 1) % n], pts[i], pts[(i + 1) % n], pts[(i + 2) % n], sub, out);
    }
}

void BikeArt::_open_spline(std::span<const Vec2> pts, std::vector<Vec2>& out, int sub) {
    out.clear();
    const std::size_t n = pts.size();
    if (n == 0) return;
    sub = std::max(sub, 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // The ends have no outer neighbour, so the end point stands in for it, and the curve
        // starts and stops exactly on the given points.
        sample_span(pts[i == 0 ? 0 : i - 1], pts[i], pts[i + 1], pts[std::min(i + 2, n - 1)], sub, out);
    }
    // The spans omit their end, so the last point is added by hand: 4 points at sub 6 give 3 * 6 +
    // 1 = 19. A single point yields just itself.
    out.push_back(pts[n - 1]);
}

void BikeArt::_scaled(std::span<const Vec2> pts, Vec2 anchor, double sx, double sy, std::vector<Vec2>& out) {
    out.clear();
    // The anchor stays fixed: around (10, 0), with factors 0.5 and 2, the point (14, 2) moves to
    // (12, 4).
    for (Vec2 p : pts) out.push_back(anchor + Vec2{(p.x - anchor.x) * sx, (p.y - anchor.y) * sy});
}

std::array<Vec2, 16> BikeArt::_stadium(Vec2 a, Vec2 b, double r) {
    std::array<Vec2, 16> out;
    const double ang = (b - a).angle();
    for (int i = 0; i < 8; ++i) {
        // Seven steps over eight points include both ends of each half circle, so the straight
        // sides arise between the arcs. For a = (0, 0), b = (10, 0) and r = 2, the corners are
        // (10, -2), (10, 2), (0, 2) and (0, -2), at indices 0, 7, 8 and 15.
        const double t = PI * i / 7.0;
        out[static_cast<std::size_t>(i)] = b + Vec2::from_angle(ang - PI / 2 + t) * r;
        out[static_cast<std::size_t>(i + 8)] = a + Vec2::from_angle(ang + PI / 2 + t) * r;
    }
    return out;
}

void BikeArt::_blob(CanvasItem& ci, const Transform2D& cx, std::span<const Vec2> pts, const Color& base,
                    double light, double dark, bool gloss) {
    Scratch& s = scratch();
    _spline(pts, s.curve, BLOB_SUB);
    if (s.curve.empty()) return;
    // Bounds are taken before the transform, so shading and gloss stay fixed to the part when the
    // bike leans.
    double lo = s.curve[0].y, hi = lo, left = s.curve[0].x, right = left;
    for (Vec2 p : s.curve) {
        lo = std::min(lo, p.y);
        hi = std::max(hi, p.y);
        left = std::min(left, p.x);
        right = std::max(right, p.x);
    }
    const double span = hi - lo;
    // The fill takes every other curve point: its edge stays within a fraction of a pixel of the
    // curve, under the outline, and it triangulates in a quarter of the time.
    s.screen.clear();
    s.colors.clear();
    for (std::size_t i = 0; i < s.curve.size(); i += FILL_STEP) {
        const Vec2 p = s.curve[i];
        // f runs from 0 at the top to 1 at the bottom, as y grows downwards. Halfway, light 0.2
        // and dark 0.4 become 0.1 and 0.2. A flat shape has span 0 and takes f = 0 instead of
        // dividing by it.
        const double f = span > 0.0 ? (p.y - lo) / span : 0.0;
        s.screen.push_back(cx.xform(p));
        s.colors.push_back(base.lightened(light * (1.0 - f)).darkened(dark * f));
    }
    const double k = line_scale(cx);
    // An outline that crosses itself is refused with NOT_SIMPLE; it is then filled in the plain
    // base colour, without the gradient, so the part does not vanish.
    if (ci.draw_polygon(s.screen, s.colors, {.antialiased = true}) == PolygonResult::NOT_SIMPLE) {
        ci.draw_polygon(s.screen, base, {.antialiased = true, .fill_folds = true});
    }
    // From here the curve holds canvas points for the outline, while lo, span, left and right
    // remain in bike coordinates; hence the gloss maps its own ends.
    for (Vec2& p : s.curve) p = cx.xform(p);
    if (gloss) {
        // On a part 100 wide the streak runs from 14 to 66 across, about a quarter of the way
        // down.
        const double y = lo + 0.26 * span, w = 0.26 * (right - left), mid = left + 0.4 * (right - left);
        ci.draw_line(cx.xform({mid - w, y}), cx.xform({mid + w, y - 1.0}), GLOSS, GLOSS_WIDTH * k, true);
    }
    ci.draw_polyline(s.curve, OUT, {.width = BLOB_OUTLINE * k, .closed = true, .antialiased = true});
}

void BikeArt::_capsule(CanvasItem& ci, const Transform2D& cx, Vec2 a, Vec2 b, double width, const Color& color) {
    const Vec2 ta = cx.xform(a);
    Vec2 tb = cx.xform(b);
    // A bar of no length has no direction for its caps, so its end is moved 0.01 px aside and it
    // shows as a dot.
    if (ta.distance_to(tb) < MIN_CAPSULE) tb = ta + Vec2{0.01, 0.0};
    const double k = line_scale(cx);
    const double w = width * LIMB * k;
    // A round-capped stroke is the stadium, without triangulating it.
    const Vec2 pts[] = {ta, tb};
    const StrokeStyle bar{.width = w, .begin_cap = LineCap::ROUND, .end_cap = LineCap::ROUND, .antialiased = true};
    StrokeStyle ring = bar;
    // CAPSULE_RING counts twice because the stroke widens on both sides. The ring is drawn first,
    // and the coloured bar leaves just its rim visible.
    ring.width = w + 2.0 * CAPSULE_RING * k;
    ci.draw_polyline(pts, OUT, ring);
    ci.draw_polyline(pts, color, bar);
}

void BikeArt::_dot(CanvasItem& ci, const Transform2D& cx, Vec2 p, double r, const Color& color, bool outline) {
    const Vec2 c = cx.xform(p);
    const double k = line_scale(cx);
    if (outline) ci.draw_circle(c, (r + DOT_RING) * k, OUT, true);
    ci.draw_circle(c, r * k, color, true);
}

void BikeArt::_splat(CanvasItem& ci, const Transform2D& cx, std::string_view kind, int variant, Vec2 local_pos,
                     double size, double alpha) {
    const double side = size * line_scale(cx);
    const Vec2 c = cx.xform(local_pos);
    // The square follows the bike's scale and position but not its rotation. The white tint keeps
    // the texture's colours and changes just the opacity.
    ci.draw_texture_rect(FXTextures::splat(kind, variant), Rect2(c - Vec2{side, side} * 0.5, {side, side}),
                         Color{1.0, 1.0, 1.0, alpha});
}

void BikeArt::_shadow(CanvasItem& ci, const Transform2D& cx, Vec2 rear, Vec2 front, double radius,
                      double ground_y, double angle) {
    // cx serves only for its scale here. The test below is a negated comparison so that a NaN
    // scale returns as well.
    const double k = line_scale(cx);
    // The fade divides by k: a bike drawn at (nearly) no size casts no shadow rather than NaN.
    if (!(k > MIN_LINE_SCALE) || !std::isfinite(ground_y)) return;
    const double low = std::max(rear.y, front.y) + radius;
    // Height is measured from the bottom of the lower wheel and held at 0 when that wheel sinks
    // below the ground line.
    const double h = std::max(ground_y - low, 0.0);
    const double fade = clampd(1.0 - h / (SHADOW_REACH * k), 0.0, 1.0);
    if (fade <= SHADOW_MIN_FADE) return;
    // The shadow narrows as it fades: at half of the reach, fade is 0.5 and the width factor is
    // 0.55 + 0.225 = 0.775.
    const double base = (rear.distance_to(front) * 0.62 + 34.0 * k) * (0.55 + 0.45 * fade);
    // The shadow slides back as the bike rises.
    const Vec2 centre{(rear.x + front.x) * 0.5 - 0.28 * h, ground_y + 2.0};
    for (int i = 0; i < SHADOW_LAYERS; ++i) {
        // f goes from 0 to 1 over the layers, shrinking the half width to 45 percent and the half
        // height from 15 to 9 units. Stacking them darkens the middle and softens the rim.
        const double f = static_cast<double>(i) / (SHADOW_LAYERS - 1);
        const double hw = base * (1.0 - 0.55 * f);
        const double hh = (9.0 + 6.0 * (1.0 - f)) * k * (0.6 + 0.4 * fade);
        fill_ellipse(ci, centre, hw, hh, angle, SHADOW_POINTS, GROUND_SHADOW.with_alpha(SHADOW_ALPHA * fade));
    }
    // Near the ground each wheel also gets a small dark patch, which ties the tyres to the
    // surface. It uses a constant alpha and ignores the slope angle.
    if (h < CONTACT_HEIGHT * k) {
        for (Vec2 w : {rear, front}) {
            fill_ellipse(ci, {w.x, ground_y + 1.0}, 15.0 * k, 3.4 * k, 0.0, CONTACT_POINTS, CONTACT);
        }
    }
}

void BikeArt::_line(CanvasItem& ci, const Transform2D& cx, Vec2 a, Vec2 b, double width, const Color& color,
                    bool round_caps) {
    const Vec2 pts[] = {cx.xform(a), cx.xform(b)};
    // Butt caps end the stroke exactly at a and b, whereas round caps reach half a width beyond
    // them.
    const LineCap cap = round_caps ? LineCap::ROUND : LineCap::BUTT;
    ci.draw_polyline(pts, color,
                     {.width = width * line_scale(cx), .begin_cap = cap, .end_cap = cap, .antialiased = true});
}

}  // namespace zk
