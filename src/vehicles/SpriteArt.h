// The textured bike look (the default): bike and rider assembled from painted images in
// assets/art/moto/, pinned to the simulated wheels and given a little life of their own.
// Static operations and static state; BikeArt::draw hands every bike to it while enabled().
// Paints, suits, wear and mud do not show in this look.
#pragma once

#include "data/VehicleData.h"
#include "engine/math/Transform2D.h"
#include "engine/math/Vec2.h"
#include "vehicles/BikeDrawArgs.h"

#include <memory>
#include <string>
#include <string_view>

namespace zk {

class CanvasItem;
class Texture;

class SpriteArt {
public:
    SpriteArt() = delete;

    static constexpr std::string_view ART_DIR = "assets/art/moto/";
    // Image space: pixels of the images, x toward the bike's front, y down.
    static constexpr Vec2 REAR{75, 274};   // rear axle in the body image
    static constexpr Vec2 FRONT{480, 274};  // front axle; 405 px from the rear one on a level line
    static constexpr Vec2 EXHAUST{64, 124};
    static constexpr Vec2 SWING_PIVOT{220, 250};  // in the body and swingarm images
    static constexpr Vec2 FORK_AXIS{0.478, 0.879};  // fork travel, down and forward
    static constexpr double SWING_MAX = 0.6;  // rad
    static constexpr double FORK_TRAVEL = 70.0;
    static constexpr Vec2 HIP{152, 74};  // rider's hip on the body image
    static constexpr Vec2 WHEEL_C{250, 250};
    static constexpr double WHEEL_D = 490.0;  // tyre diameter in the wheel image
    static constexpr Vec2 BRAKE_HUB{206, 190};
    static constexpr double BRAKE_SCALE = 0.78;
    static constexpr Vec2 GRIP{334, 20};
    static constexpr Vec2 TORSO_HAND{440, 260};
    static constexpr Vec2 TORSO_NECK{205, 135};
    static constexpr Vec2 TORSO_HIP{60, 380};
    static constexpr Vec2 TORSO_SCALE{0.5, 0.5};
    static constexpr Vec2 KNEE_CUT{244, 174};  // in the leg images
    static constexpr Vec2 BOOT{200, 380};      // boot end in the calf image
    static constexpr Vec2 LEGS_HIP{45, 45};
    static constexpr Vec2 LEGS_SCALE{0.52, 0.52};
    static constexpr double HAND_REACH = 30.0;
    static constexpr double LEAN_TORSO = 0.45;  // rad per unit of lean
    static constexpr double LEAN_HIP = 16.0;
    static constexpr Vec2 HEADLAMP{352, 46};
    static constexpr double HEADLAMP_MIN_POWER = 1.2;
    static constexpr Vec2 MID = (REAR + FRONT) * 0.5;  // the image point between the wheels
    static constexpr double AXLE_SPAN = FRONT.x - REAR.x;

    // True unless the user command line holds "--classic"; decided at the first call.
    static bool enabled();
    static void set_enabled(bool on);  // start-up, tools and tests
    // Menu bikes idle: a rumble, foot taps and exhaust puffs. Set by BikeArt::draw_static.
    static bool in_menu();
    static void set_in_menu(bool on);
    // The model whose images tex() serves; "rookie" at start.
    static const std::string& current_id();
    static void set_current_id(std::string_view id);

    // The piece's image for current_id(): the model's own subfolder first (not for rookie),
    // else the shared one; loaded once and kept. Null, with one error logged, when missing.
    static std::shared_ptr<const Texture> tex(std::string_view piece);
    // Body-image space (relative to MID) to target space for these wheel centres (target space).
    static Transform2D body_transform(const Transform2D& cx, Vec2 rear, Vec2 front, double wheelbase);
    // The exhaust outlet in target space.
    static Vec2 exhaust_world(const Transform2D& cx, Vec2 rear, Vec2 front, double wheelbase);

    static void draw(CanvasItem& ci, const VehicleData& data, const BikeDrawArgs& args);
    // The image stretched and turned so that its point img_a lands on a and img_b on b.
    static void limb(CanvasItem& ci, const std::shared_ptr<const Texture>& image, Vec2 a, Vec2 b, Vec2 img_a,
                     Vec2 img_b);

    // Seconds since the program started: the clock of the idle motion and the springs.
    static double now();
};

}  // namespace zk
