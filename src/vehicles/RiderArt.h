// The rider of the classic look: helmet, jersey, pants and boots in outlined shapes around a
// seven-joint pose that follows lean, crouch and the bike's pitch. The thrown rider draws its
// limbs with the same pieces, passing the identity transform and target-space joints.
#pragma once

#include "data/VehicleData.h"
#include "engine/math/Color.h"
#include "engine/math/Transform2D.h"
#include "engine/math/Vec2.h"
#include "vehicles/BikeCondition.h"

#include <array>

namespace zk {

class CanvasItem;

class RiderArt {
public:
    RiderArt() = delete;

    // Bike-space joint points.
    struct Pose {
        Vec2 hip;
        Vec2 knee;
        Vec2 ankle;
        Vec2 shoulder;
        Vec2 elbow;
        Vec2 hand;
        Vec2 head;
    };

    static constexpr Color BOOT_NEAR{0.12, 0.12, 0.16};
    static constexpr Color BOOT_FAR{0.08, 0.08, 0.11};
    static constexpr Color GLOVE_NEAR{0.13, 0.13, 0.17};
    static constexpr Color GLOVE_FAR{0.09, 0.09, 0.12};
    static constexpr double PANTS_FAR_DARKEN = 0.38;
    static constexpr double SLEEVE_NEAR_LIGHTEN = 0.1;
    static constexpr double SLEEVE_FAR_DARKEN = 0.32;
    static constexpr double MAX_TILT = 9.0;  // px the upper body moves with the bike's pitch

    // Feet on the pegs and hands on the grips; crouch lowers, lean and nose-up pitch move the
    // upper body forward.
    static Pose pose(const Transform2D& cx, double lean, double crouch);

    // The darker far leg and arm, drawn before the bike.
    static void draw_far(CanvasItem& ci, const Transform2D& cx, const VehicleData& data, double lean,
                         double crouch);
    // Near leg, torso, arm, helmet and the mud and blood on them, drawn after the bike.
    static void draw_near(CanvasItem& ci, const Transform2D& cx, const VehicleData& data, double lean,
                          double crouch, const BikeCondition::Look& cond);

    // One piece from joint points in the space of cx. far leaves out the details.
    static void leg(CanvasItem& ci, const Transform2D& cx, Vec2 hip, Vec2 knee, Vec2 ankle, const Color& pants,
                    const Color& accent, bool far);
    static void arm(CanvasItem& ci, const Transform2D& cx, Vec2 shoulder, Vec2 elbow, Vec2 hand,
                    const Color& sleeve, const Color& accent, bool far);
    static void torso(CanvasItem& ci, const Transform2D& cx, Vec2 hip, Vec2 shoulder, const Color& jersey,
                      const Color& accent);
    static void helmet(CanvasItem& ci, const Transform2D& cx, Vec2 head, const VehicleData& data);

    // 8 control points of a tapered limb from a (radius r0) to b (r1) that swells by bulge at
    // the fraction bulge_t; straight down when a and b coincide.
    static std::array<Vec2, 8> limb_pts(Vec2 a, Vec2 b, double r0, double r1, double bulge = 1.5,
                                        double bulge_t = 0.4);

    // Mud along the near shin and blood on the body, by the wear's dirt and blood.
    static void stains(CanvasItem& ci, const Transform2D& cx, const Pose& pose, const BikeCondition::Look& cond);
};

}  // namespace zk
