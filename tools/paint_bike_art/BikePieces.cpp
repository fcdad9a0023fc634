/*
 * Draws a motorcycle and its rider as separate pieces, each by a plain function that issues shapes
 * through a pen in design units. The pen maps those units to the canvas, partly by itself and
 * partly through shared bike drawing helpers. Key points come from the sprite layout constants,
 * converted into the coordinates of the piece that uses them, so joints meet where the layout puts
 * them. A table at the end binds each painter to a name, an image size, an origin and a scale.
 * Later calls cover earlier ones, so call order is depth order.
 */
#include "BikePieces.h"

#include "engine/math/MathUtil.h"
#include "engine/scene/CanvasItem.h"
#include "vehicles/BikeArt.h"
#include "vehicles/RiderArt.h"
#include "vehicles/SpriteArt.h"

#include <array>
#include <cmath>
#include <vector>

namespace zk {

void Pen::blob(std::initializer_list<Vec2> pts, const Color& c, double light, double dark, bool gloss) const {
    blob(std::span<const Vec2>(pts.begin(), pts.size()), c, light, dark, gloss);
}
void Pen::blob(std::span<const Vec2> pts, const Color& c, double light, double dark, bool gloss) const {
    BikeArt::_blob(ci, cx, pts, c, light, dark, gloss);
}
void Pen::patch(std::initializer_list<Vec2> pts, const Color& c) const {
    std::vector<Vec2> curve;
    BikeArt::_spline(std::span<const Vec2>(pts.begin(), pts.size()), curve);
    // The curve is built in design units and mapped afterwards, since draw_polygon() is given no
    // transform, unlike the helpers that receive cx.
    for (Vec2& p : curve) p = cx.xform(p);
    ci.draw_polygon(curve, c, {.antialiased = true, .fill_folds = true});
}
void Pen::bar(Vec2 a, Vec2 b, double width, const Color& c) const { BikeArt::_capsule(ci, cx, a, b, width, c); }
void Pen::line(Vec2 a, Vec2 b, double width, const Color& c) const { BikeArt::_line(ci, cx, a, b, width, c, true); }
void Pen::curve(std::initializer_list<Vec2> pts, double width, const Color& c) const {
    std::vector<Vec2> out;
    BikeArt::_open_spline(std::span<const Vec2>(pts.begin(), pts.size()), out);
    for (Vec2& p : out) p = cx.xform(p);
    // The points are already mapped, so the width has to be scaled separately by the same
    // transform's line scale. One call strokes one colour: painters get an outlined tube by
    // drawing the same curve first, wider, in OUT.
    ci.draw_polyline(out, c,
                     {.width = width * BikeArt::line_scale(cx), .joint = LineJoint::ROUND, .begin_cap = LineCap::ROUND,
                      .end_cap = LineCap::ROUND, .antialiased = true});
}
void Pen::disc(Vec2 centre, double r, const Color& c) const {
    ci.draw_circle(cx.xform(centre), r * BikeArt::line_scale(cx), c, true);
}
void Pen::ring(Vec2 centre, double r, double width, const Color& c) const {
    const double k = BikeArt::line_scale(cx);
    ci.draw_ring(cx.xform(centre), r * k, c, width * k, true);
}

namespace {

using S = SpriteArt;

// Design units are bike pixels of the rookie (wheelbase 130, wheel radius 30), so outlines come
// out as wide as the classic look's.
constexpr double ROOKIE_WHEELBASE = 130.0;
constexpr double ROOKIE_RADIUS = 30.0;
constexpr double UB = S::AXLE_SPAN / ROOKIE_WHEELBASE;
constexpr double UW = S::WHEEL_D * 0.5 / ROOKIE_RADIUS;
// The brake, legs and torso have a scale of their own in the layout; dividing by it cancels it, so
// one design unit comes out equally large on the finished bike. At a scale of 0.5 the image would
// be painted with twice the pixels per unit. Legs and torso use the x factor for both axes.
constexpr double UF = UW / S::BRAKE_SCALE;
constexpr double UL = UB / S::LEGS_SCALE.x;
constexpr double UT = UB / S::TORSO_SCALE.x;

// The inverse of image = origin + unit * design. The body, the legs and the torso each have their
// own origin, so a point from one must not be mixed with another's: MID, LEGS_HIP and TORSO_HIP
// all become (0, 0).
constexpr Vec2 body_pt(Vec2 img) { return (img - S::MID) / UB; }
constexpr Vec2 legs_pt(Vec2 img) { return (img - S::LEGS_HIP) / UL; }
constexpr Vec2 torso_pt(Vec2 img) { return (img - S::TORSO_HIP) / UT; }

// Anchors every piece is painted around, in design units.
constexpr Vec2 REAR_AXLE = body_pt(S::REAR);
// These follow the layout constants, while the plain number pairs inside the painters do not:
// after moving an axle or the grip in the layout, the shapes drawn with literals around it need
// checking by eye.
constexpr Vec2 FRONT_AXLE = body_pt(S::FRONT);
constexpr Vec2 PIVOT = body_pt(S::SWING_PIVOT);
constexpr Vec2 OUTLET = body_pt(S::EXHAUST);
constexpr Vec2 GRIP = body_pt(S::GRIP);
constexpr Vec2 LAMP = body_pt(S::HEADLAMP);
constexpr Vec2 KNEE = legs_pt(S::KNEE_CUT);
constexpr Vec2 BOOT_END = legs_pt(S::BOOT);
constexpr Vec2 NECK = torso_pt(S::TORSO_NECK);
constexpr Vec2 HAND = torso_pt(S::TORSO_HAND);

// A point on the fork's line, d design units up from the front axle.
constexpr Vec2 fork_at(double d) { return FRONT_AXLE - S::FORK_AXIS * d; }

constexpr Color OUT = BikeArt::OUT;
constexpr Color RED{0.9, 0.25, 0.15};
constexpr Color PLASTIC{0.95, 0.95, 0.97};
constexpr Color ALU{0.7, 0.72, 0.77};
constexpr Color ENGINE{0.42, 0.45, 0.52};
constexpr Color ENGINE_DARK{0.24, 0.26, 0.32};
constexpr Color SEAT{0.13, 0.13, 0.16};
constexpr Color CHROME{0.82, 0.85, 0.9};
constexpr Color TYRE{0.13, 0.13, 0.16};
constexpr Color KNOB{0.26, 0.26, 0.31};
constexpr Color RIM{0.76, 0.79, 0.85};
constexpr Color DISC{0.72, 0.75, 0.82};
constexpr Color JERSEY{0.2, 0.45, 0.85};
constexpr Color PANTS{0.16, 0.17, 0.22};
constexpr Color BOOT{0.9, 0.91, 0.94};
constexpr Color GLOVE{0.13, 0.13, 0.17};

Color alpha(const Color& c, double a) { return c.with_alpha(a); }

// --- Wheel and brake -------------------------------------------------------------------------

void paint_wheel(const Pen& p) {
    const Vec2 c{};
    p.disc(c, 28.3, OUT);
    p.disc(c, 27.0, TYRE);
    // Knobs reach the tyre's full radius with their outline.
    for (int i = 0; i < 28; ++i) {
        const Vec2 d = Vec2::from_angle(TAU * i / 28.0);
        // The bar's axis ends at 27.0 and half its width adds 1.9, which makes 28.9 of the wheel's
        // 30 units and leaves the rest to the outline.
        p.bar(d * 25.6, d * 27.0, 3.8, KNOB);
        const Vec2 m = d * 26.2 + d.orthogonal() * 0.6;
        p.line(m, m + d * 0.9, 0.6, alpha(Color::WHITE, 0.12));
    }
    p.ring(c, 24.8, 0.9, Color{0.2, 0.2, 0.25});
    p.ring(c, 23.4, 0.5, Color{0.3, 0.3, 0.36});
    p.ring(c, 21.6, 3.8, OUT);
    p.ring(c, 21.6, 2.4, RIM);
    p.ring(c, 22.3, 0.5, alpha(Color::WHITE, 0.55));
    p.ring(c, 20.5, 0.4, Color{0.45, 0.47, 0.53});
    for (int i = 0; i < 32; ++i) {
        const double h = TAU * i / 32.0;
        // Neighbouring spokes lean opposite ways: spoke 0 goes from 0 to 0.45 rad, spoke 1 from
        // 0.196 back to -0.254, so the two cross. The count must stay even for the pattern to
        // close.
        const double r = h + (i % 2 == 0 ? 0.45 : -0.45);  // laced across, as real wheels are
        const Vec2 a = Vec2::from_angle(h) * 4.6, b = Vec2::from_angle(r) * 20.3;
        p.line(a, b, 0.95, OUT);
        p.line(a, b, 0.5, BikeArt::METAL);
        p.disc(b, 0.55, Color{0.55, 0.57, 0.62});
    }
    p.disc(c, 6.6, OUT);
    p.disc(c, 5.4, BikeArt::STEEL);
    p.ring(c, 4.4, 0.6, Color{0.56, 0.59, 0.66});
    p.disc(c, 2.4, BikeArt::METAL);
    p.disc({0, -19.4}, 1.4, OUT);
    p.disc({0, -19.4}, 0.8, BikeArt::METAL);
}

void paint_brake(const Pen& p) {
    const Vec2 c{};
    p.disc(c, 12.3, OUT);
    p.disc(c, 11.3, DISC);
    p.ring(c, 9.4, 2.6, Color{0.58, 0.61, 0.68});
    p.ring(c, 10.9, 0.45, alpha(Color::WHITE, 0.5));
    p.disc(c, 6.4, OUT);
    p.disc(c, 5.5, Color{0.26, 0.28, 0.34});
    p.ring(c, 5.0, 0.5, Color{0.4, 0.43, 0.5});
    for (int i = 0; i < 5; ++i) p.disc(Vec2::from_angle(TAU * i / 5.0 - PI / 2) * 3.9, 0.7, BikeArt::METAL);
    p.disc(c, 2.4, BikeArt::STEEL);
    p.disc(c, 1.1, BikeArt::METAL);
    // The caliper grips the rotor low and ahead of the axle.
    const double a = 35.0 * PI / 180.0;
    // y grows downward, so 35 degrees points forward and down. v runs outward from the axle and u
    // along the rotor's edge; the caliper, its two dots and the start of the curve below are built
    // on them and move together if the angle changes, but the curve's end at (14.2, -2.0) stays.
    const Vec2 v = Vec2::from_angle(a), u = v.orthogonal();
    const Vec2 m = v * 9.2;
    const Color caliper{0.85, 0.18, 0.16};
    p.blob({m + u * 4.6 - v * 2.6, m + u * 4.8 + v * 2.6, m - u * 4.6 + v * 2.8, m - u * 4.8 - v * 2.4}, caliper,
           0.35, 0.3, true);
    p.disc(m + u * 2.4 + v * 0.6, 0.8, BikeArt::METAL);
    p.disc(m - u * 2.4 + v * 0.6, 0.8, BikeArt::METAL);
    p.curve({m + u * 4.2 + v * 1.0, m + u * 6.0 + v * 3.4, {14.2, -2.0}}, 1.6, OUT);
    p.curve({m + u * 4.2 + v * 1.0, m + u * 6.0 + v * 3.4, {14.2, -2.0}}, 0.8, Color{0.2, 0.2, 0.24});
}

// --- Body: frame, engine, bodywork, fork tubes, bars ---------------------------------------

void paint_shock(const Pen& p) {
    const Vec2 top{-21, -50}, bottom{-27, -17};
    p.bar(top, bottom, 5.0, ENGINE_DARK);
    const Vec2 d = (bottom - top).normalized(), n = d.orthogonal();
    std::vector<Vec2> coil;
    for (int i = 0; i <= 12; ++i) coil.push_back(top + (bottom - top) * (0.12 + 0.7 * i / 12.0) + n * (i % 2 ? 2.6 : -2.6));
    // The dark pass runs over the whole coil before the yellow one starts; in a single loop, each
    // dark segment would cut across the end of the yellow one before it.
    for (std::size_t i = 0; i + 1 < coil.size(); ++i) p.line(coil[i], coil[i + 1], 2.2, OUT);
    for (std::size_t i = 0; i + 1 < coil.size(); ++i) p.line(coil[i], coil[i + 1], 1.2, Color{1.0, 0.78, 0.2});
    p.bar({-17, -47}, {-14, -36}, 5.5, ENGINE_DARK);  // reservoir
    p.disc(top, 1.6, BikeArt::METAL);
}

void paint_frame(const Pen& p) {
    p.bar({-18, -47}, {-66, -58}, 3.4, ALU);
    p.bar({-27, -22}, {-62, -55}, 2.8, ALU);
    p.bar(fork_at(66), {-14, -51}, 5.2, ALU);
    p.bar({-14, -51}, {-21, -14}, 5.6, ALU);
    p.bar(fork_at(64), {22, -17}, 4.4, ALU);
    p.bar({22, -17}, {12, -1}, 4.0, ALU);
    p.blob({PIVOT + Vec2{-4, -5}, PIVOT + Vec2{4, -6}, PIVOT + Vec2{5, 3}, PIVOT + Vec2{-4, 4}}, ALU, 0.35, 0.3, false);
    p.disc(PIVOT, 1.8, BikeArt::METAL);
    p.line({-52, -57}, {-20, -49}, 0.7, alpha(Color::WHITE, 0.4));
}

void paint_exhaust(const Pen& p) {
    // One path, three widths: 5.0 leaves 1 unit of outline on each side of the 3.0 tube, and the
    // 1.0 stroke is the shine. All three point lists must stay equal.
    p.curve({{14, -36}, {24, -28}, {24, -17}, {14, -8}, {-2, -6}}, 5.0, OUT);
    p.curve({{14, -36}, {24, -28}, {24, -17}, {14, -8}, {-2, -6}}, 3.0, BikeArt::STEEL);
    p.curve({{14, -36}, {24, -28}, {24, -17}, {14, -8}, {-2, -6}}, 1.0, alpha(BikeArt::METAL, 0.8));
    // The stretch between (-2, -6) and (-14, -12) is not drawn at all; the engine, painted later
    // by paint_body(), lies over it.
    p.curve({{-14, -12}, {-24, -22}, {-30, -36}}, 4.6, OUT);
    p.curve({{-14, -12}, {-24, -22}, {-30, -36}}, 2.8, BikeArt::STEEL);
    // Silencer, its mouth exactly at the image's exhaust point.
    const Vec2 d = (OUTLET - Vec2{-28, -38}).normalized(), n = d.orthogonal();
    // Repeats the point used for d just above, so both have to change together. d runs along the
    // silencer toward the mouth and n across it.
    const Vec2 a{-28, -38};
    p.blob({a + n * 5.2, a - d * 2.0, a - n * 5.6, OUTLET - n * 5.0 - d * 3.0, OUTLET - n * 4.4 + d * 0.4,
            OUTLET + n * 4.4 + d * 0.4, OUTLET + n * 5.2 - d * 3.0},
           Color{0.78, 0.8, 0.86}, 0.4, 0.35, true);
    p.line(a + n * 2.6 + d * 4.0, OUTLET + n * 2.8 - d * 6.0, 1.2, alpha(Color::WHITE, 0.6));
    p.bar(OUTLET - d * 7.0 + n * 5.0, OUTLET - d * 7.0 - n * 5.0, 1.6, ENGINE_DARK);
    p.disc(OUTLET, 3.4, OUT);
    p.disc(OUTLET, 2.4, BikeArt::BLACK);
}

void paint_engine(const Pen& p) {
    p.blob({{-22, -18}, {-8, -25}, {12, -23}, {21, -12}, {17, -1}, {0, 2}, {-17, -4}}, ENGINE, 0.34, 0.3, true);
    p.blob({{-4, -27}, {6, -43}, {20, -41}, {23, -30}, {12, -20}}, Color{0.5, 0.53, 0.6}, 0.34, 0.25, true);
    for (int i = 0; i < 5; ++i) {
        const double f = i / 4.0;
        p.line(Vec2{0, -28} + Vec2{6, -3} * f + Vec2{-1, -8} * 0.0, Vec2{0, -28} + Vec2{6, -3} * f + Vec2{16, -9},
               0.9, alpha(BikeArt::BLACK, 0.45));
    }
    p.blob({{-2, -44}, {10, -48}, {22, -45}, {21, -40}, {6, -40}}, ENGINE_DARK, 0.3, 0.3, false);  // head cover
    p.disc({4, -12}, 7.8, OUT);
    p.disc({4, -12}, 6.6, Color{0.66, 0.69, 0.76});
    p.disc({4, -12}, 3.0, ENGINE_DARK);
    for (int i = 0; i < 6; ++i) p.disc(Vec2{4, -12} + Vec2::from_angle(TAU * i / 6.0) * 5.1, 0.55, ENGINE_DARK);
    p.blob({{-20, -16}, {-11, -19}, {-7, -10}, {-14, -5}, {-21, -8}}, ENGINE_DARK, 0.3, 0.2, false);
    p.blob({{-16, -3}, {4, -6}, {18, -4}, {16, 2}, {-12, 3}}, Color{0.7, 0.73, 0.8}, 0.25, 0.3, false);
    p.bar({-19, -7}, {-8, -7}, 2.6, BikeArt::BLACK);  // footpeg
    p.line({-6, -11}, {2, -4}, 1.4, ENGINE_DARK);      // brake pedal
}

void paint_bodywork(const Pen& p) {
    p.blob({{-44, -62}, {-62, -66}, {-84.5, -70.5}, {-83, -66}, {-64, -59}, {-46, -55}}, RED, 0.3, 0.32, true);
    p.blob({{-20, -59}, {-46, -61}, {-59, -57}, {-53, -45}, {-36, -39}, {-22, -41}}, PLASTIC, 0.1, 0.22, true);
    // patch() draws flat colour without shading, so decals go right after the blob they lie on and
    // before the next panel that may cover them.
    p.patch({{-50, -54}, {-30, -56}, {-24, -50}, {-44, -47}}, RED);
    p.patch({{-46, -46}, {-28, -49}, {-25, -46}, {-40, -43}}, alpha(JERSEY, 0.9));
    p.blob({{-67, -61}, {-48, -64.5}, {-20, -64.5}, {-4, -63}, {2, -58}, {-6, -55.5}, {-30, -57}, {-62, -56.5}}, SEAT,
           0.45, 0.2, true);
    for (int i = 0; i < 7; ++i) {
        p.line({-58.0 + 7.5 * i, -63.0}, {-57.0 + 7.5 * i, -58.0}, 0.5, alpha(Color::WHITE, 0.07));
    }
    p.blob({{-4, -61}, {4, -70}, {18, -72.5}, {30, -67}, {30, -58}, {14, -54}, {-2, -55}}, RED, 0.36, 0.3, true);
    p.blob({{12, -62}, {29, -64}, {38, -55}, {40, -39}, {33, -28}, {20, -31}, {12, -45}}, RED, 0.3, 0.32, true);
    p.patch({{16, -56}, {30, -58}, {35, -50}, {22, -47}}, PLASTIC);
    p.patch({{19, -44}, {36, -47}, {36, -40}, {24, -36}}, alpha(JERSEY, 0.95));
    for (int i = 0; i < 4; ++i) p.line({24.0 + 2.5 * i, -41.0 + 0.2 * i}, {22.0 + 2.5 * i, -32.0}, 0.6, alpha(OUT, 0.5));
}

void paint_fork_tubes(const Pen& p) {
    // A larger d is higher up the fork. The tubes reach down to 14 while the fork legs, a separate
    // image, reach up to 36, so 22 units of overlap hide the joint.
    p.bar(fork_at(84), fork_at(14), 5.6, CHROME);
    p.line(fork_at(82) + S::FORK_AXIS.orthogonal() * 0.9, fork_at(18) + S::FORK_AXIS.orthogonal() * 0.9, 0.8,
           alpha(Color::WHITE, 0.8));
    const Vec2 across = S::FORK_AXIS.orthogonal() * 4.2;
    p.bar(fork_at(62) - across, fork_at(62) + across, 6.0, ENGINE_DARK);
    p.bar(fork_at(79) - across, fork_at(79) + across, 5.4, ENGINE_DARK);
}

void paint_front(const Pen& p) {
    // The number plate leans with the fork below the bars.
    p.blob({{18, -76.5}, {31, -79.5}, {40, -73}, {45, -57}, {38, -50.5}, {27, -55}, {16.5, -66}}, PLASTIC, 0.1, 0.22,
           true);
    p.patch({{19.5, -75.5}, {31, -78.5}, {38.5, -73.5}, {25, -71.5}}, RED);
    p.patch({{35, -60}, {42, -62}, {42, -56}, {37, -54}}, alpha(JERSEY, 0.95));
    // The lamp sits where the headlight glow is drawn.
    p.disc(LAMP, 3.6, OUT);
    p.disc(LAMP, 2.7, Color{0.86, 0.88, 0.9});
    p.disc(LAMP + Vec2{-0.8, -0.8}, 0.9, alpha(Color::WHITE, 0.8));
    const Vec2 clamp = fork_at(80);
    p.bar(clamp, {23.5, -81.5}, 3.4, BikeArt::BLACK);
    p.bar({27, -82}, {13, -82.5}, 2.4, BikeArt::BLACK);
    p.bar(GRIP + Vec2{4.5, 0.2}, GRIP - Vec2{4.5, 0.5}, 3.6, Color{0.3, 0.3, 0.36});
    p.line({19, -84.5}, {31, -81}, 1.5, OUT);
    p.line({19, -84.5}, {31, -81}, 0.7, BikeArt::METAL);
}

void paint_body(const Pen& p) {
    // The frame comes before the engine and the bodywork, which cover parts of its tubes, and the
    // engine after the exhaust to hide the break in the pipe. The plate and bars go last, over the
    // fork tubes.
    paint_shock(p);
    paint_frame(p);
    paint_exhaust(p);
    paint_engine(p);
    paint_fork_tubes(p);
    paint_bodywork(p);
    paint_front(p);
}

// --- Swingarm and fork legs -----------------------------------------------------------------

void paint_swingarm(const Pen& p) {
    // This image shares origin and unit with the body, so coordinates carry over, and the sprocket
    // can be given in the body's numbers.
    const Vec2 sprocket{-12, -10};
    const Color chain{0.38, 0.39, 0.44};
    // Both runs spread from 3.6 units off the centre at the small sprocket to 8.4 at the rear
    // axle, close to the rear disc's radius of 8.2. The dark lines come first as the outline.
    p.line(sprocket + Vec2{0, -3.6}, REAR_AXLE + Vec2{0, -8.4}, 2.4, OUT);
    p.line(sprocket + Vec2{0, 3.6}, REAR_AXLE + Vec2{0, 8.4}, 2.4, OUT);
    p.line(sprocket + Vec2{0, -3.6}, REAR_AXLE + Vec2{0, -8.4}, 1.1, chain);
    p.line(sprocket + Vec2{0, 3.6}, REAR_AXLE + Vec2{0, 8.4}, 1.1, chain);
    p.disc(REAR_AXLE, 9.2, OUT);
    p.disc(REAR_AXLE, 8.2, Color{0.62, 0.64, 0.7});
    for (int i = 0; i < 36; ++i) {
        const Vec2 d = Vec2::from_angle(TAU * i / 36.0);
        p.line(d * 7.0 + REAR_AXLE, d * 8.1 + REAR_AXLE, 0.7, Color{0.4, 0.42, 0.48});
    }
    p.disc(REAR_AXLE, 5.0, Color{0.48, 0.5, 0.56});
    for (int i = 0; i < 5; ++i) p.disc(REAR_AXLE + Vec2::from_angle(TAU * i / 5.0) * 3.4, 0.9, ENGINE_DARK);
    p.disc(sprocket, 3.4, OUT);
    p.disc(sprocket, 2.5, BikeArt::METAL);
    const Vec2 back = REAR_AXLE + Vec2{-3, 0};
    // Painted after the chain and the discs, the arm covers the middle of both. The points go
    // along the top to a blunt tip 5.5 units behind the axle and back along the underside.
    p.blob({PIVOT + Vec2{0, -4.2}, {-40, -6.2}, back + Vec2{0, -3.4}, back + Vec2{-2.5, 0}, back + Vec2{0, 3.4},
            {-40, 3.0}, PIVOT + Vec2{1, 4.8}},
           ALU, 0.4, 0.35, true);
    p.line(PIVOT + Vec2{-2, -2.2}, back + Vec2{3, -1.6}, 0.7, alpha(Color::WHITE, 0.55));
    p.blob({{-16, 3}, {-30, 5}, {-36, 8.5}, {-22, 7}}, BikeArt::BLACK, 0.3, 0.2, false);  // chain slider
    p.blob({REAR_AXLE + Vec2{-4, -2.6}, REAR_AXLE + Vec2{4, -2.6}, REAR_AXLE + Vec2{4, 2.6},
            REAR_AXLE + Vec2{-4, 2.6}},
           ENGINE_DARK, 0.3, 0.2, false);
    p.disc(REAR_AXLE, 1.6, BikeArt::METAL);
    p.disc(PIVOT, 2.2, OUT);
    p.disc(PIVOT, 1.4, BikeArt::METAL);
}

void paint_fork_legs(const Pen& p) {
    const Vec2 across = S::FORK_AXIS.orthogonal();
    p.bar(fork_at(36), fork_at(2), 7.0, BikeArt::GOLD);
    p.line(fork_at(35) + across * 1.4, fork_at(6) + across * 1.4, 1.0, alpha(Color::WHITE, 0.55));
    p.bar(fork_at(36), fork_at(33.5), 7.6, BikeArt::BLACK);  // dust seal
    p.blob({FRONT_AXLE + across * 3.6 - S::FORK_AXIS * 2.0, FRONT_AXLE + across * 3.0 + S::FORK_AXIS * 3.4,
            FRONT_AXLE - across * 4.6 + S::FORK_AXIS * 3.0, FRONT_AXLE - across * 4.2 - S::FORK_AXIS * 4.5},
           BikeArt::GOLD.darkened(0.1), 0.3, 0.3, false);
    p.disc(FRONT_AXLE, 1.8, BikeArt::METAL);
    // Fender over the tyre, riding with the fork legs.
    p.blob({{41, -33}, {52, -41.5}, {72, -43}, {89, -38.5}, {87, -34.5}, {70, -36.8}, {54, -35}, {46, -29.5}}, RED,
           0.35, 0.3, true);
    p.patch({{56, -40}, {72, -41}, {84, -38}, {70, -38.5}}, alpha(Color::WHITE, 0.25));
    p.bar(fork_at(34) - across * 2.0, fork_at(34) + across * 6.0, 2.2, ENGINE_DARK);
}

// --- Rider -------------------------------------------------------------------------------

void paint_thigh(const Pen& p) {
    const Vec2 hip{};
    // The hip sits near the image's corner, so the thigh narrows toward it.
    p.blob(RiderArt::limb_pts(hip, KNEE, 6.2, 7.0, 2.8, 0.45), PANTS, 0.22, 0.28, false);
    // d points along the thigh and n across it, both of unit length, so offsets are in design
    // units: the stripe runs about 5 units to one side, the faint line about 4 to the other.
    const Vec2 d = (KNEE - hip).normalized(), n = d.orthogonal();
    p.line(hip + d * 5 + n * 5.0, KNEE + n * 5.5 - d * 3, 1.6, alpha(RED, 0.95));
    p.line(hip + d * 6 - n * 4.0, KNEE - n * 3.5 - d * 5, 0.8, alpha(Color::WHITE, 0.18));
}

void paint_calf(const Pen& p) {
    const Vec2 s = (BOOT_END - KNEE).normalized(), f = s.orthogonal();
    // The trousers end and the boot begins 36% of the way from KNEE to BOOT_END; both limbs share
    // this point, and the boot, drawn later and slightly wider, covers the seam.
    const Vec2 top = KNEE + (BOOT_END - KNEE) * 0.36;
    p.blob(RiderArt::limb_pts(KNEE, top, 7.0, 6.6, 0.6, 0.5), PANTS, 0.15, 0.25, false);
    p.blob(RiderArt::limb_pts(top, BOOT_END, 7.4, 7.0, 0.9, 0.5), BOOT, 0.25, 0.3, true);
    const Vec2 a = BOOT_END;
    // The foot is built on the shin's axes: s continues down the shin and f points to the toe,
    // which reaches 19.5 units ahead while the heel goes 7.5 back. Moving the layout's knee or
    // boot point turns the foot with the shin.
    p.blob({a - s * 9.0 - f * 6.0, a - s * 8.0 + f * 7.0, a + s * 1.0 + f * 17.0, a + s * 5.5 + f * 19.5,
            a + s * 7.0 + f * 8.0, a + s * 6.0 - f * 6.5, a - f * 7.5},
           BOOT, 0.25, 0.3, false);
    p.line(a - f * 6.0 + s * 6.4, a + f * 19.0 + s * 5.6, 2.6, Color{0.08, 0.08, 0.1});
    for (double at : {0.2, 0.5, 0.8}) {
        const Vec2 c = top + (BOOT_END - top) * at;
        p.line(c - f * 6.6, c + f * 6.6, 2.0, BikeArt::BLACK);
        p.disc(c + f * 4.5, 1.1, RED);
    }
    const Vec2 kc = KNEE + s * 1.0;
    p.blob({kc - f * 8.5 - s * 8.0, kc + f * 3.5 - s * 9.0, kc + f * 9.0 - s * 1.0, kc + f * 7.0 + s * 9.0,
            kc - f * 6.0 + s * 8.0},
           PLASTIC, 0.08, 0.2, true);
    p.line(kc - f * 7.5 + s * 3.0, kc + f * 7.5 + s * 3.0, 1.8, RED);
}

void paint_legs(const Pen& p) {
    // The calf goes second because its knee guard has to cover the lower end of the thigh. The two
    // are also separate entries in PIECES, so neither may rely on the other having been drawn.
    paint_thigh(p);
    paint_calf(p);
}

void paint_torso(const Pen& p) {
    const Vec2 hip{};
    const Vec2 shoulder = NECK + Vec2{-3.5, 5.0};
    const Vec2 elbow{41.5, -30.5};
    // The seat of the pants carries the rider on the saddle.
    p.blob(RiderArt::limb_pts(hip + Vec2{-1.0, 0.5}, hip + Vec2{9, 5}, 7.6, 7.0, 1.2, 0.4), PANTS, 0.2, 0.28, false);
    // axis is the full way from hip to shoulder, used for fractions of the torso; d and b are unit
    // vectors for offsets in design units, with b pointing to the side of the back.
    const Vec2 axis = shoulder - hip, d = axis.normalized(), b = d.orthogonal();
    struct W {
        // t is the share of the way up from the hip; back and chest are the widths on either side
        // of the axis there. At t = 0.8 the torso is at its widest, 13.2 + 11.0 = 24.2 units.
        double t, back, chest;
    };
    constexpr W profile[] = {{0.04, 8.4, 8.6}, {0.26, 9.0, 8.0}, {0.55, 11.5, 10.2}, {0.8, 13.2, 11.0}, {0.97, 11.8, 9.0}};
    std::vector<Vec2> outline{hip - d * 3.0};
    for (const W& w : profile) outline.push_back(hip + axis * w.t + b * w.back);
    outline.push_back(shoulder + d * 6.0 + b * 3.0);
    outline.push_back(shoulder + d * 6.0 - b * 3.0);
    // The chest side is walked from the top down, which keeps the outline a single loop; both
    // sides upward would make it cross itself. The 4 is the last index of profile and has to
    // change with its length.
    for (int i = 4; i >= 0; --i) outline.push_back(hip + axis * profile[i].t - b * profile[i].chest);
    p.blob(outline, JERSEY, 0.26, 0.3, false);
    p.patch({hip + axis * 0.3 + b * 9.0, hip + axis * 0.85 + b * 12.6, hip + axis * 0.8 + b * 8.0,
             hip + axis * 0.32 + b * 5.0},
            PLASTIC);
    p.line(hip + axis * 0.2 + b * 7.0, hip + axis * 0.86 + b * 11.0, 1.6, RED);
    p.patch({hip + axis * 0.5 - b * 9.6, hip + axis * 0.78 - b * 10.6, hip + axis * 0.95 - b * 7.0,
             hip + axis * 0.9 + b * 2.0, hip + axis * 0.62 + b * 3.0},
            JERSEY.lightened(0.16));
    p.line(hip + axis * 0.6 - b * 5.0, hip + axis * 0.9 - b * 4.0, 1.2, alpha(Color::WHITE, 0.3));
    p.line(hip + axis * 0.1 + b * 8.0, hip + axis * 0.1 - b * 7.6, 2.6, BikeArt::BLACK);  // belt
    // Arm, elbow up, hand on the grip.
    const Vec2 g = (HAND - elbow).normalized(), gn = g.orthogonal();
    p.blob(RiderArt::limb_pts(shoulder, elbow, 6.8, 5.6, 1.6, 0.35), JERSEY.lightened(0.1), 0.2, 0.28, false);
    p.line(shoulder + (elbow - shoulder) * 0.15 - (elbow - shoulder).normalized().orthogonal() * 4.6,
           elbow - (elbow - shoulder).normalized().orthogonal() * 3.8, 1.4, PLASTIC);
    // The forearm stops 3 units short of HAND and the glove begins 5 short, so the two overlap by
    // 2 and no gap shows at the wrist.
    p.blob(RiderArt::limb_pts(elbow, HAND - g * 3.0, 5.6, 4.2, 1.1, 0.3), JERSEY.lightened(0.14), 0.2, 0.28, false);
    p.disc(elbow, 4.0, OUT);
    p.disc(elbow, 2.8, JERSEY.darkened(0.25));
    const Vec2 cuff = HAND - g * 5.0;
    p.line(cuff - gn * 4.6, cuff + gn * 4.6, 2.4, RED);
    p.blob({HAND - g * 5.0 - gn * 4.2, HAND + g * 2.0 - gn * 5.2, HAND + g * 8.0 - gn * 3.2, HAND + g * 9.0 + gn * 1.0,
            HAND + g * 6.0 + gn * 5.0, HAND + gn * 5.2, HAND - g * 5.0 + gn * 4.2},
           GLOVE, 0.35, 0.3, false);
    for (double across : {-2.3, 0.0, 2.3}) {
        p.line(HAND + g * 3.5 + gn * across, HAND + g * 8.0 + gn * across, 0.9, alpha(Color::WHITE, 0.18));
    }
    p.patch({HAND - g * 3.5 - gn * 3.0, HAND - g * 0.5 - gn * 4.0, HAND + g * 1.0 - gn * 1.5, HAND - g * 3.0 - gn * 0.8},
            RED);
    // Helmet, low between the shoulders.
    // Low between the shoulders, and inside the image's top edge.
    const Vec2 h{28.5, -45.5};
    // All helmet shapes are offsets from h, so the helmet moves as a whole, but h is a fixed point
    // and does not follow NECK. The neck goes first because the helmet covers most of it.
    p.disc(h + Vec2{-2, 11}, 4.6, BikeArt::SKIN);
    p.disc(h, 14.0, OUT);
    p.blob({h + Vec2{-12.2, 0}, h + Vec2{-8.6, -8.6}, h + Vec2{0, -12.2}, h + Vec2{8.6, -8.6}, h + Vec2{12.2, 0},
            h + Vec2{8.6, 8.6}, h + Vec2{0, 12.2}, h + Vec2{-8.6, 8.6}},
           RED, 0.38, 0.3, true);
    p.patch({h + Vec2{-10.5, -3}, h + Vec2{-5, -10}, h + Vec2{3, -11.5}, h + Vec2{1, -7.5}, h + Vec2{-6, -4},
             h + Vec2{-9, 2}},
            PLASTIC);
    p.patch({h + Vec2{-11.5, 3}, h + Vec2{-9, -2}, h + Vec2{-7, 0}, h + Vec2{-8, 6}}, alpha(JERSEY, 0.95));
    p.blob({h + Vec2{4, -13}, h + Vec2{20, -12}, h + Vec2{28, -6.5}, h + Vec2{24, -4.5}, h + Vec2{10, -5}}, RED.darkened(0.1),
           0.3, 0.25, false);
    p.blob({h + Vec2{5, 3}, h + Vec2{15, 5.5}, h + Vec2{17, 12.5}, h + Vec2{7, 14.5}, h + Vec2{1, 9.5}},
           PLASTIC.darkened(0.06), 0.15, 0.25, false);
    p.line(h + Vec2{9, 8}, h + Vec2{14, 9}, 1.0, alpha(OUT, 0.6));
    p.line(h + Vec2{8, 11}, h + Vec2{13.5, 12}, 1.0, alpha(OUT, 0.6));
    p.blob({h + Vec2{4, -5.5}, h + Vec2{15.5, -5.5}, h + Vec2{17.5, 3.5}, h + Vec2{6, 4.5}}, Color{0.1, 0.13, 0.22},
           0.5, 0.1, false);
    p.line(h + Vec2{7, -2}, h + Vec2{15.5, -2}, 1.8, Color{0.4, 0.88, 1.0, 0.9});
    p.line(h + Vec2{-12, -1}, h + Vec2{4, -3.5}, 1.6, Color{0.2, 0.2, 0.25});  // goggle strap
    p.disc(h + Vec2{-4, -6}, 2.2, alpha(Color::WHITE, 0.35));
}

// Rows give name, image size, origin, pixels per design unit and painter. Rows with the same size,
// origin and unit, such as the three of 560 by 320, line up when laid over one another; the unit
// must match the one used to convert that piece's anchors.
constexpr Piece PIECES[] = {
    {"rueda", 500, 500, S::WHEEL_C, UW, paint_wheel},
    {"freno", 380, 340, S::BRAKE_HUB, UF, paint_brake},
    {"cuerpo", 560, 320, S::MID, UB, paint_body},
    {"tijera", 560, 320, S::MID, UB, paint_swingarm},
    {"barras", 560, 320, S::MID, UB, paint_fork_legs},
    {"piernas", 350, 460, S::LEGS_HIP, UL, paint_legs},
    {"piernas_muslo", 350, 460, S::LEGS_HIP, UL, paint_thigh},
    {"piernas_pantorrilla", 350, 460, S::LEGS_HIP, UL, paint_calf},
    {"torso", 540, 470, S::TORSO_HIP, UT, paint_torso},
};

}  // namespace

std::span<const Piece> bike_pieces() { return PIECES; }

}  // namespace zk
