// The one entry through which every bike of the game is drawn, in the textured look (the
// default, SpriteArt) or the procedural "classic" look, plus the outlined shapes the classic
// bike, the procedural rider, the thrown rider and the roadside scenery all draw with.
// Static operations only; nothing is kept between calls.
//
// Bike space: origin at the chassis, x toward the front wheel, y down, one unit one pixel at
// scale 1. Every width and radius is multiplied by the line scale k = length of cx's x axis.
// The underscored shapes are the art's building blocks, public because the rider, the ragdoll
// and the scenery share them.
#pragma once

#include "data/VehicleData.h"
#include "engine/math/Color.h"
#include "engine/math/Transform2D.h"
#include "engine/math/Vec2.h"
#include "vehicles/BikeCondition.h"
#include "vehicles/BikeDrawArgs.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace zk {

class CanvasItem;

class BikeArt {
public:
    BikeArt() = delete;

    static constexpr Color OUT{0.05, 0.06, 0.10};         // outline of every shape
    static constexpr Color METAL{0.84, 0.87, 0.92};       // spokes, highlights, pivots
    static constexpr Color STEEL{0.40, 0.43, 0.50};       // swingarm, pipes, crankcase, hubs
    static constexpr Color DARK_STEEL{0.24, 0.26, 0.32};  // clutch cover centre, bar under the engine
    static constexpr Color BLACK{0.09, 0.09, 0.12};       // handlebar, plate numbers, silencer mouth
    static constexpr Color GOLD{1.00, 0.76, 0.22};        // fork lower legs
    static constexpr Color SKIN{0.96, 0.74, 0.58};        // rider's chin
    static constexpr double LIMB = 0.82;                  // visible share of a capsule's width

    static constexpr double SHADOW_REACH = 330.0;  // px × k above the ground where the shadow is gone
    static constexpr double SHADOW_MIN_FADE = 0.02;
    static constexpr double CONTACT_HEIGHT = 10.0;  // px × k: below it the tyres mark the ground

    // One bike in either look. cond is ignored by the textured look (no wear, mud or lost parts).
    static void draw(CanvasItem& ci, const VehicleData& data, const BikeDrawArgs& args,
                     const BikeCondition::Look& cond = no_wear());
    // The bike standing level at rest for a menu: origin is the chassis origin in target space,
    // scale_factor the zoom, wheel_rot the rear wheel's spin (the front one turns 0.2 rad less).
    static void draw_static(CanvasItem& ci, const VehicleData& data, Vec2 origin, double scale_factor = 1.0,
                            double wheel_rot = 0.3, bool show_shadow = true,
                            const BikeCondition::Look& cond = no_wear());
    // 10..99, the same for an id on every run and platform.
    static int race_number(const VehicleData& data);

    // Nothing lost, no damage, dirt or blood.
    static const BikeCondition::Look& no_wear();
    static double line_scale(const Transform2D& cx) { return cx.x.length(); }

    // Smooth closed shape through control points (bike space) with a vertical gradient from
    // base lightened by light at the top to base darkened by dark at the bottom, an optional
    // gloss line and an OUT outline. A shape that crosses itself is filled flat in base.
    static void _blob(CanvasItem& ci, const Transform2D& cx, std::span<const Vec2> pts, const Color& base,
                      double light = 0.3, double dark = 0.32, bool gloss = true);
    // Outlined bar with round ends from a to b, LIMB × width wide plus a 1.5 px ring.
    static void _capsule(CanvasItem& ci, const Transform2D& cx, Vec2 a, Vec2 b, double width, const Color& color);
    static void _dot(CanvasItem& ci, const Transform2D& cx, Vec2 p, double r, const Color& color,
                     bool outline = true);
    // A "mud" or "blood" splat image, an axis-aligned square of side size × k on local_pos.
    static void _splat(CanvasItem& ci, const Transform2D& cx, std::string_view kind, int variant, Vec2 local_pos,
                       double size, double alpha);
    // The drop shadow on the ground line at ground_y; rear and front are wheel centres in
    // target space. It fades out with the height above the ground.
    static void _shadow(CanvasItem& ci, const Transform2D& cx, Vec2 rear, Vec2 front, double radius,
                        double ground_y, double angle);

    // Closed uniform Catmull-Rom curve through the points, sub samples a span; out is replaced.
    static void _spline(std::span<const Vec2> pts, std::vector<Vec2>& out, int sub = 6);
    // Open curve through the points, ends held by themselves; (n - 1) × sub + 1 samples.
    static void _open_spline(std::span<const Vec2> pts, std::vector<Vec2>& out, int sub = 6);
    static void _scaled(std::span<const Vec2> pts, Vec2 anchor, double sx, double sy, std::vector<Vec2>& out);
    // 16 outline points of a stadium of radius r around the segment a-b (target space).
    static std::array<Vec2, 16> _stadium(Vec2 a, Vec2 b, double r);

    // A plain antialiased bike-space line of width × k; the building block of every stroke.
    static void _line(CanvasItem& ci, const Transform2D& cx, Vec2 a, Vec2 b, double width, const Color& color,
                      bool round_caps = false);
};

}  // namespace zk
