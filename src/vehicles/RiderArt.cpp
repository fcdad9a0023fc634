/*
 * Turns a pose into layered shapes. pose places the seven joints, draw_far and draw_near pass them
 * to the limb, torso and helmet functions, and those build outlines around the joints and paint
 * them through BikeArt. Nothing is kept between calls, so both draw functions need the same
 * transform, lean and crouch in a frame for the two halves of the rider to match. Later shapes
 * cover earlier ones, which makes the order of the calls part of the picture.
 */
#include "vehicles/RiderArt.h"

#include "engine/math/MathUtil.h"
#include "engine/scene/CanvasItem.h"
#include "vehicles/BikeArt.h"

#include <cmath>

namespace zk {

namespace {

using A = BikeArt;

constexpr Color SOLE{0.03, 0.03, 0.05};
constexpr Color KNEE_GUARD{0.93, 0.93, 0.96};
constexpr Color GOGGLES{0.1, 0.13, 0.22};
constexpr Color GLINT{0.4, 0.88, 1.0, 0.9};
constexpr Color HELMET_RIM{0.1, 0.1, 0.15};
constexpr double STAIN_MIN = 0.02;

// Back half-width and chest half-width of the jersey at fractions along hip -> shoulder.
struct TorsoWidth {
    double t, back, chest;
};
// Rows run from hip to shoulder, narrowest at the waist (0.26). torso walks them up the back and
// down the chest, so they must stay in rising order of t.
constexpr TorsoWidth TORSO_PROFILE[] = {
    {0.0, 10.5, 9.0}, {0.26, 9.0, 8.0}, {0.55, 11.5, 10.5}, {0.8, 13.5, 11.5}, {0.97, 12.0, 9.5}};

// Below a length of 0.01 the direction is mostly rounding noise, or undefined for coinciding
// joints, so the fallback is used.
Vec2 unit_or(Vec2 v, Vec2 fallback) { return v.length_squared() > 0.0001 ? v.normalized() : fallback; }

double deg(double d) { return d * PI / 180.0; }

}  // namespace

// Ankle and hand are constants because they hold on to the bike; the other joints move around
// them. With lean 0.5 and a pitch of -0.25 rad, l is 3 + 3 = 6, which puts the shoulder at x = 6,
// the elbow at 16 and the head at 17.8. The growing factors make the body bend rather than slide.
RiderArt::Pose RiderArt::pose(const Transform2D& cx, double lean, double crouch) {
    // y is down, so a nose-up pitch is negative and moves the upper body forward.
    const double tilt = clampd(-cx.rotation() * 12.0, -MAX_TILT, MAX_TILT);
    const double l = 6.0 * lean + tilt;
    // y points down, so adding c lowers a joint: at crouch 1 the shoulder drops 7 px, the head 7.7
    // and the hip 2.8, while the knee also moves 4.2 px forward.
    const double c = 7.0 * crouch;
    return {
        .hip = {-22.0, -22.0 + 0.4 * c},
        .knee = {10.0 + 0.6 * c, -17.0 + 0.5 * c},
        .ankle = {-5.0, 15.0},
        .shoulder = {l, -61.0 + c},
        .elbow = {13.0 + 0.5 * l, -55.0 + 0.8 * c},
        .hand = {14.0, -46.0},
        .head = {10.0 + 1.3 * l, -79.0 + 1.1 * c},
    };
}

void RiderArt::draw_far(CanvasItem& ci, const Transform2D& cx, const VehicleData& data, double lean,
                        double crouch) {
    const Pose p = pose(cx, lean, crouch);
    const Vec2 leg_off{-3.0, 1.5}, arm_off{3.0, 1.0};
    // The extra 3 px cancel the backward shift at the ankle, so the far boot stands right under
    // the near one, 1.5 px lower.
    leg(ci, cx, p.hip + leg_off, p.knee + leg_off, p.ankle + leg_off + Vec2{3.0, 0.0},
        data.color_secondary.darkened(PANTS_FAR_DARKEN), data.color_primary, true);
    arm(ci, cx, p.shoulder + arm_off, p.elbow + arm_off, p.hand + Vec2{2.0, 0.0},
        data.color_rider.darkened(SLEEVE_FAR_DARKEN), data.color_primary, true);
}

void RiderArt::draw_near(CanvasItem& ci, const Transform2D& cx, const VehicleData& data, double lean,
                         double crouch, const BikeCondition::Look& cond) {
    const Pose p = pose(cx, lean, crouch);
    // Painted from the back forward: the torso covers the top of the leg, the arm lies over the
    // torso, and the stains come last to lie on all of them.
    leg(ci, cx, p.hip, p.knee, p.ankle, data.color_secondary, data.color_primary, false);
    torso(ci, cx, p.hip, p.shoulder, data.color_rider, data.color_primary);
    arm(ci, cx, p.shoulder, p.elbow, p.hand, data.color_rider.lightened(SLEEVE_NEAR_LIGHTEN), data.color_primary,
        false);
    helmet(ci, cx, p.head, data);
    stains(ci, cx, p, cond);
}

// Goes round the limb once: the tip beyond a, one side down to b, the tip beyond b, and the other
// side back. The tips reach 0.85 of a radius past the joints, so neighbouring pieces overlap there
// and leave no gap when bent. For the thigh (9.0 to 6.8, bulge 2.2 at 0.35) the widest radius is 9
// - 0.77 + 2.2 = 10.43.
std::array<Vec2, 8> RiderArt::limb_pts(Vec2 a, Vec2 b, double r0, double r1, double bulge, double bulge_t) {
    const Vec2 dir = unit_or(b - a, {0.0, 1.0});
    const Vec2 n{-dir.y, dir.x};
    const Vec2 m = a + (b - a) * bulge_t;
    const double rm = lerp(r0, r1, bulge_t) + bulge;
    return {a - dir * (0.85 * r0), a + n * r0, m + n * rm, b + n * r1,
            b + dir * (0.85 * r1), b - n * r1, m - n * rm, a - n * r0};
}

void RiderArt::leg(CanvasItem& ci, const Transform2D& cx, Vec2 hip, Vec2 knee, Vec2 ankle, const Color& pants,
                   const Color& accent, bool far) {
    // The boot and knee guard are laid out along the shin and across it, not along the bike's
    // axes, so they turn with the lower leg when the thrown rider's limbs swing.
    const Vec2 s = unit_or(ankle - knee, {0.0, 1.0});
    const Vec2 f = s.orthogonal();  // toward the bike's front
    const Color boot = far ? BOOT_FAR : BOOT_NEAR;
    A::_blob(ci, cx, limb_pts(hip, knee, 9.0, 6.8, 2.2, 0.35), pants, 0.22, 0.28, false);
    if (!far) {
        const Vec2 seam_start = hip + (knee - hip) * 0.08 - f + Vec2{0.0, -3.5};
        A::_line(ci, cx, seam_start, knee + Vec2{-2.0, -3.5}, 2.0, pants.lightened(0.45), true);
    }
    // Trousers cover the first 38% of the shin and the boot the rest. The boot starts 0.4 px wider
    // and is painted second, so it overlaps the cloth.
    const Vec2 boot_top = knee + (ankle - knee) * 0.38;
    A::_blob(ci, cx, limb_pts(knee, boot_top, 6.8, 6.4, 0.6, 0.5), pants, 0.15, 0.25, false);
    A::_blob(ci, cx, limb_pts(boot_top, ankle, 6.8, 6.6, 0.8, 0.5), boot, 0.4, 0.3, false);
    // Outline of the foot from the back of the ankle over the instep to the toe, 20 px ahead, and
    // back along the sole to the heel.
    const Vec2 foot[] = {ankle - s * 11.0 - f * 5.0, ankle - s * 9.0 + f * 7.0,  ankle + s * 2.0 + f * 20.0,
                         ankle + s * 9.0 + f * 19.0, ankle + s * 11.5 + f * 4.0, ankle + s * 10.5 - f * 6.0,
                         ankle - f * 6.5};
    A::_blob(ci, cx, foot, boot, 0.4, 0.3, false);
    A::_line(ci, cx, ankle - f * 6.0 + s * 10.5, ankle + f * 19.5 + s * 9.5, 3.0, SOLE, true);
    if (far) return;
    for (double at : {0.25, 0.65}) {
        const Vec2 c = boot_top + (ankle - boot_top) * at;
        A::_line(ci, cx, c - f * 5.5, c + f * 5.5, 2.4, accent, true);
    }
    // The guard comes last because it hides the place where the thigh and shin outlines meet.
    const Vec2 kc = knee + Vec2{0.0, -1.0};
    const Vec2 guard[] = {kc - f * 8.0 - s * 7.0, kc + f * 3.0 - s * 8.0, kc + f * 8.0 - s * 1.0,
                          kc + f * 6.0 + s * 7.0, kc - f * 6.0 + s * 6.0};
    A::_blob(ci, cx, guard, KNEE_GUARD, 0.08, 0.2, false);
    A::_line(ci, cx, kc - f * 7.0 + s * 2.0, kc + f * 7.0 + s * 2.0, 2.2, accent, true);
}

void RiderArt::torso(CanvasItem& ci, const Transform2D& cx, Vec2 hip, Vec2 shoulder, const Color& jersey,
                     const Color& accent) {
    // axis keeps its full length, so the profile's fractions stretch with the torso, while b is a
    // unit vector and the widths stay in pixels. From the resting hip to the shoulder is about
    // 44.8 px, which puts the row at 0.55 some 24.6 px up.
    const Vec2 axis = shoulder - hip;
    const Vec2 d = unit_or(axis, {0.0, -1.0});
    const Vec2 b = d.orthogonal();  // toward the rider's back
    // One point below the hip, five up the back, two above the shoulder and five down the chest
    // make 13. Each row added to TORSO_PROFILE needs two more here.
    std::array<Vec2, 13> outline;
    std::size_t i = 0;
    outline[i++] = hip - d * 6.0;
    for (const TorsoWidth& w : TORSO_PROFILE) outline[i++] = hip + axis * w.t + b * w.back;
    outline[i++] = shoulder + d * 6.5 + b * 3.0;
    outline[i++] = shoulder + d * 6.5 - b * 3.0;
    // Reversed so that the outline comes down from shoulder to hip; in forward order its edge
    // would cross itself.
    for (auto it = std::rbegin(TORSO_PROFILE); it != std::rend(TORSO_PROFILE); ++it) {
        outline[i++] = hip + axis * it->t - b * it->chest;
    }
    A::_blob(ci, cx, outline, jersey, 0.26, 0.3, false);
    A::_line(ci, cx, hip + axis * 0.18 + b * 6.5, hip + axis * 0.85 + b * 10.5, 3.0, accent, true);
    const Vec2 panel[] = {hip + axis * 0.52 - b * 9.5, hip + axis * 0.78 - b * 10.5, hip + axis * 0.95 - b * 7.5,
                          hip + axis * 0.92 + b * 3.0, hip + axis * 0.64 + b * 4.0};
    A::_blob(ci, cx, panel, jersey.lightened(0.16), 0.28, 0.2, false);
    A::_line(ci, cx, hip + axis * 0.6 - b * 5.0, hip + axis * 0.9 - b * 4.0, 1.6, Color::WHITE.with_alpha(0.25), true);
}

void RiderArt::arm(CanvasItem& ci, const Transform2D& cx, Vec2 shoulder, Vec2 elbow, Vec2 hand, const Color& sleeve,
                   const Color& accent, bool far) {
    const Vec2 g = unit_or(hand - elbow, {0.0, 1.0});
    const Vec2 gn = g.orthogonal();
    A::_blob(ci, cx, limb_pts(shoulder, elbow, 6.6, 5.4, 1.6, 0.35), sleeve, 0.2, 0.28, false);
    // Stops 3 px short of the hand, under the glove, which begins 5 px short of it and is painted
    // later.
    A::_blob(ci, cx, limb_pts(elbow, hand - g * 3.0, 5.4, 4.0, 1.1, 0.3), sleeve.lightened(0.04), 0.2, 0.28, false);
    if (!far) {
        // These circles bypass _blob and go straight to the canvas, so the centre has to be
        // transformed and the radius scaled by hand.
        const double k = A::line_scale(cx);
        ci.draw_circle(cx.xform(elbow), 4.6 * k, A::OUT, true);
        ci.draw_circle(cx.xform(elbow), 3.2 * k, sleeve.darkened(0.25), true);
        const Vec2 cuff = hand - g * 5.0;
        A::_line(ci, cx, cuff - gn * 4.6, cuff + gn * 4.6, 2.6, accent, true);
    }
    const Vec2 glove[] = {hand - g * 5.0 - gn * 4.0, hand + g * 2.0 - gn * 5.0, hand + g * 8.0 - gn * 3.0,
                          hand + g * 9.0 + gn * 1.0, hand + g * 6.0 + gn * 5.0, hand + gn * 5.0,
                          hand - g * 5.0 + gn * 4.0};
    A::_blob(ci, cx, glove, far ? GLOVE_FAR : GLOVE_NEAR, 0.35, 0.3, false);
    if (far) return;
    for (double across : {-2.3, 0.0, 2.3}) {
        A::_line(ci, cx, hand + g * 3.5 + gn * across, hand + g * 8.0 + gn * across, 1.2, Color::WHITE.with_alpha(0.16), true);
    }
}

// head is a point in the space of cx, and the thrown rider passes its head body's transform with a
// zero point. The neck is painted first so the shell covers its top; peak, chin piece and goggles
// go over the shell.
void RiderArt::helmet(CanvasItem& ci, const Transform2D& cx, Vec2 head, const VehicleData& data) {
    const double k = A::line_scale(cx);
    const double rot = cx.rotation();
    const Vec2 c = cx.xform(head);
    const Color shell = data.color_primary;
    A::_dot(ci, cx, head + Vec2{-3, 12}, 5.0, BikeArt::SKIN, false);
    ci.draw_circle(c, 14.0 * k, A::OUT, true);
    ci.draw_circle(c, 12.4 * k, shell, true);
    // Arc angles are canvas angles, so the rotation of cx is added to each. With y down, 205 to
    // 310 degrees runs over the crown from back to front.
    ci.draw_arc(c, 9.0 * k, rot + deg(205), rot + deg(310), Color::WHITE.with_alpha(0.92), 3.2 * k, true);
    // The offset is scaled but not rotated, so this highlight stays at the upper left on screen
    // while the helmet turns.
    ci.draw_circle(c + Vec2{-4.0, -5.0} * k, 2.6 * k, Color::WHITE.with_alpha(0.3), true);
    const Vec2 peak[] = {head + Vec2{5, -14}, head + Vec2{20, -12}, head + Vec2{27, -6}, head + Vec2{10, -5}};
    A::_blob(ci, cx, peak, shell.darkened(0.12), 0.25, 0.25, false);
    const Vec2 chin[] = {head + Vec2{5, 3}, head + Vec2{14, 6}, head + Vec2{15, 14}, head + Vec2{6, 15},
                         head + Vec2{1, 9}};
    A::_blob(ci, cx, chin, shell.darkened(0.2), 0.2, 0.25, false);
    const Vec2 goggles[] = {head + Vec2{4, -6}, head + Vec2{16, -6}, head + Vec2{18, 5}, head + Vec2{6, 6}};
    A::_blob(ci, cx, goggles, GOGGLES, 0.5, 0.1, false);
    A::_line(ci, cx, head + Vec2{7, -2}, head + Vec2{16, -2}, 2.2, GLINT, true);
    ci.draw_arc(c, 13.5 * k, rot + deg(10), rot + deg(95), HELMET_RIM, 3.4 * k, true);
}

void RiderArt::stains(CanvasItem& ci, const Transform2D& cx, const Pose& p, const BikeCondition::Look& cond) {
    if (cond.dirt > STAIN_MIN) {
        // Dirt 0.5 gives ceil(4.5) = 5 splats. Their places come from the index alone, so they
        // hold still from frame to frame and more dirt adds splats without moving the earlier
        // ones.
        const int n = static_cast<int>(std::ceil(cond.dirt * 9.0));
        for (int i = 0; i < n; ++i) {
            const Vec2 at = p.ankle + (p.knee - p.ankle) * frac(0.37 * i) +
                            Vec2{5.0 * std::sin(2.3 * i), 3.0 * std::cos(1.7 * i)};
            A::_splat(ci, cx, "mud", i, at, 10.0 + 3.0 * (i % 3), 0.85);
        }
    }
    if (cond.blood > STAIN_MIN) {
        const Vec2 anchors[] = {p.shoulder + Vec2{2, 12}, (p.hip + p.shoulder) * 0.5, p.elbow, p.knee,
                                p.head + Vec2{8, 4},      p.hand,                     p.shoulder + Vec2{-6, 6}};
        // Capped at the number of anchors, since a larger count would read past the array. Blood
        // 0.3 gives ceil(2.1) = 3: below the shoulder, mid-torso and elbow.
        const int n = std::min(7, static_cast<int>(std::ceil(cond.blood * 7.0)));
        for (int i = 0; i < n; ++i) {
            const Vec2 at = anchors[i] + Vec2{4.0 * std::sin(1.9 * i), 4.0 * std::cos(2.7 * i)};
            A::_splat(ci, cx, "blood", i, at, 13.0 + 4.0 * (i % 3), 0.92);
        }
    }
}

}  // namespace zk
