/*
 * Tests the textured look of the bike from its motion state up to its image files. The first group
 * feeds SpriteMotion hand-made frames with their own times, so neither drawing nor real time plays
 * a part. The second draws a bike or a limb and recovers each image's transform from the recorded
 * vertices, to compare it with the anchor points in SpriteArt. The last one reads the PNG files
 * and checks how a model's own images and the command line affect the look. SpriteArt holds its
 * switch, clock and current model for the whole process, so a test that changes them must put them
 * back.
 */
#include "vehicles/SpriteArt.h"

#include "engine/math/MathUtil.h"
#include "engine/os/OS.h"
#include "engine/render/Texture.h"
#include "vehicles/BikeArt.h"
#include "vehicles/SpriteMotion.h"

#include "support/BikeCanvas.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace zk {
namespace {

// --- Motion state ----------------------------------------------------------------------------

SpriteMotion::Frame still_at(Vec2 origin, double now) {
    // The wheels stay fixed relative to the origin, 130 px apart, so only the origin and the time
    // can cause motion between two such frames. Members not named here keep their defaults.
    return {.now = now, .origin = origin, .rear = {-65, 26}, .front = {65, 26}};
}

// Exact comparison with 0 is meant: a restart sets these values to zero, and a frame without
// motion must add nothing to them.
void expect_calm(const SpriteMotion& m, const std::string& what) {
    EXPECT_EQ(m.vel, Vec2()) << what;
    EXPECT_EQ(m.bob, 0.0) << what;
    EXPECT_EQ(m.bv, 0.0) << what;
    EXPECT_EQ(m.ang, 0.0) << what;
    EXPECT_EQ(m.w, 0.0) << what;
    EXPECT_EQ(m.gear, 0) << what;
    EXPECT_EQ(m.shift, 0.0) << what;
}

// A state that starts (or starts again) takes this frame's place and time, so the next frame of
// a standing bike measures no motion: no torso jolt, no bob, no gear change.
TEST(SpriteMotion, ResetStartsCalmAtTheCurrentPlaceAndTime) {
    // move and gap describe the last step only: how far and how much longer after the second
    // warm-up frame the bike is drawn again.
    struct Case {
        const char* what;
        Vec2 move;
        double gap;
        bool restarts;
    };
    const Vec2 far{5000, 300};
    // The cases stand in pairs around each limit: 141 px restarts and 139 px does not, 0.26 s
    // restarts and 0.24 s does not.
    for (const Case& c : {Case{"first drawing", {}, 0.0, true}, Case{"respawn jump", {141, 0}, 0.016, true},
                          Case{"long gap", {2, 0}, 0.26, true}, Case{"short hop", {139, 0}, 0.016, false},
                          Case{"short gap", {2, 0}, 0.24, false}}) {
        SpriteMotion m;
        // The first case skips the warm-up, so its only update meets a brand-new state. The others
        // need two earlier frames to have something to restart from.
        if (c.move != Vec2() || c.gap > 0.0) {
            m.update(still_at(far, 100.0));
            m.update(still_at(far, 100.0 + 1.0 / 60));
        }
        const double t = 100.0 + 1.0 / 60 + c.gap;
        m.update(still_at(far + c.move, t));
        if (!c.restarts) {
            // A velocity that is not zero shows that the step was measured as motion and the state
            // carried on.
            EXPECT_NE(m.vel, Vec2()) << c.what << " goes on moving";
            continue;
        }
        EXPECT_EQ(m.t, t) << c.what;
        EXPECT_EQ(m.pos, far + c.move) << c.what;
        // The idle tap is timed anew from the restart. A time left over from before a long gap
        // would already have passed and tap at once.
        EXPECT_EQ(m.next, t + SpriteMotion::FIRST_IDLE_TAP) << c.what;
        // A second frame at the same place shows that the restart stored the new origin. With the
        // old one kept, this frame would measure the whole jump as speed.
        m.update(still_at(far + c.move, t + 1.0 / 60));
        expect_calm(m, c.what);
    }
}

TEST(SpriteMotion, DrawingTwiceWithinHalfAMillisecondChangesNothing) {
    SpriteMotion m;
    m.update(still_at({0, 0}, 10.0));
    m.update(still_at({10, 0}, 10.02));
    const SpriteMotion before = m;
    // Only 0.4 ms after the last frame. Taken as motion, this step of about 3.6 px would mean some
    // 9000 px/s and a violent jolt.
    m.update(still_at({12, 3}, 10.0204));
    EXPECT_EQ(m.t, before.t);
    EXPECT_EQ(m.pos, before.pos);
    EXPECT_EQ(m.vel, before.vel);
    EXPECT_EQ(m.ang, before.ang);
    EXPECT_EQ(m.bob, before.bob);
}

TEST(SpriteMotion, FootTapsAtEachGearAndNowAndThenWhileIdling) {
    SpriteMotion m;
    double t = 0.0;
    Vec2 at{0, 0};
    // Rides on from wherever the last call ended, as time and place are shared. The small margin
    // in the loop keeps rounding in t from adding an extra 10 ms step.
    const auto ride = [&](double speed, double seconds) {
        for (double end = t + seconds; t < end - 1e-9;) {
            t += 0.01;
            at.x += speed * 0.01;
            m.update(still_at(at, t));
        }
    };
    m.update(still_at(at, t));
    ride(160, 0.5);
    EXPECT_EQ(m.gear, 0);
    EXPECT_EQ(m.shift, 0.0) << "no tap within the first gear";
    // A single step at 180 px/s must change the gear, so the tap comes on the very frame that
    // crosses the limit.
    ride(180, 0.01);
    EXPECT_EQ(m.gear, 1);
    EXPECT_EQ(m.shift, 1.0) << "crossing 170 px/s taps";
    ride(180, 0.3);
    EXPECT_NEAR(m.shift, 1.0 - 0.3 / SpriteMotion::SHIFT_TIME, 1e-9);
    // The tap fades evenly and would drop below zero in this second 0.3 s, so it has to stop at
    // exactly 0.
    ride(180, 0.3);
    EXPECT_EQ(m.shift, 0.0);

    // A standing menu bike taps first 1.5 s after it is first drawn, then every 3 to 5 s.
    SpriteMotion idle;
    SpriteMotion::Frame f = still_at({0, 0}, 50.0);
    f.in_menu = true;
    idle.update(f);
    std::vector<double> taps;
    // 1200 frames of 10 ms make 12 s. Even at the longest pauses the taps fall at about 1.5, 6.5
    // and 11.5 s, so three always fit.
    for (int i = 1; i <= 1200; ++i) {
        f.now = 50.0 + 0.01 * i;
        const double before = idle.shift;
        idle.update(f);
        // The value only falls between taps, so a rise marks a new one.
        if (idle.shift > before) taps.push_back(f.now - 50.0);
    }
    ASSERT_GE(taps.size(), 3U);
    // Taps can only be seen on the 10 ms grid and may show up to one frame late, hence 0.011. The
    // same margin widens the upper bound of the pauses below.
    EXPECT_NEAR(taps[0], 1.5, 0.011);
    for (std::size_t i = 1; i < taps.size(); ++i) {
        EXPECT_GE(taps[i] - taps[i - 1], 3.0 - 1e-9);
        EXPECT_LE(taps[i] - taps[i - 1], 5.0 + 0.011);
    }
}

TEST(SpriteMotion, TorsoAndBobStayWithinTheirLimitsUnderAnyJolt) {
    SpriteMotion m;
    double t = 0.0;
    m.update(still_at({0, 0}, t));
    for (int i = 0; i < 200; ++i) {
        t += 0.05;
        // Slamming back and forth by 130 px and up and down, just under a respawn jump.
        m.update(still_at({i % 2 ? 130.0 : 0.0, i % 2 ? 0.0 : 60.0}, t));
        ASSERT_LE(std::abs(m.ang), SpriteMotion::TORSO_MAX);
        ASSERT_LE(std::abs(m.bob), SpriteMotion::BOB_MAX);
    }
}

// --- Drawing ------------------------------------------------------------------------------

using Canvas = test::TestCanvas;

// The clock is handed over as a plain function, which cannot carry a fixture with it, so the time
// it returns has to live outside. Tests let time pass by changing this value.
double g_now = 0.0;
double test_clock() { return g_now; }

class SpriteArtTest : public test::BikeCanvasTest {
protected:
    SpriteArtTest() {
        SpriteArt::set_enabled(true);
        SpriteArt::set_clock(test_clock);
        g_now = 1000.0;
    }
    ~SpriteArtTest() override { SpriteArt::set_clock(nullptr); }

    // The transform a quad of this image was drawn with: image pixels to target space.
    static std::optional<Transform2D> drawn_with(const DrawList& list, const std::shared_ptr<const Texture>& tex,
                                                 int nth = 0) {
        for (const DrawCommand& cmd : list.commands()) {
            // The counter goes down only for commands with the right texture, because the first
            // condition ends the test for the others. So nth = 1 skips one match and takes the
            // second.
            if (cmd.texture != tex || nth-- > 0) continue;
            const Vec2 tl = list.vertices()[cmd.first_vertex].position();
            const Vec2 tr = list.vertices()[cmd.first_vertex + 1].position();
            const Vec2 bl = list.vertices()[cmd.first_vertex + 3].position();
            // Rebuilt from three corners of the quad, whose vertices run around its edge: 0 top
            // left, 1 top right, 3 bottom left. Dividing by the image size gives the length of one
            // pixel: an image 200 wide drawn 100 wide has an x axis of 0.5.
            return Transform2D{(tr - tl) / tex->width(), (bl - tl) / tex->height(), tl};
        }
        return std::nullopt;
    }

};

TEST_F(SpriteArtTest, BodyImagePutsItsAxlesOnTheWheelCentres) {
    const BikeDrawArgs a = level_bike();
    const Transform2D b = SpriteArt::body_transform(a.cx, a.rear_pos, a.front_pos, rookie.wheelbase);
    for (const auto& [img, wheel] : {std::pair{SpriteArt::REAR, a.rear_pos}, std::pair{SpriteArt::FRONT, a.front_pos}}) {
        // The body transform expects image points relative to MID, so that is subtracted before
        // each use.
        EXPECT_NEAR(b.xform(img - SpriteArt::MID).x, wheel.x, 1e-9);
        EXPECT_NEAR(b.xform(img - SpriteArt::MID).y, wheel.y, 1e-9);
    }
    const Vec2 exhaust = SpriteArt::exhaust_world(a.cx, a.rear_pos, a.front_pos, rookie.wheelbase);
    // One image pixel covers 130 / 405, about 0.32 units on the canvas, and MID itself lands on
    // (400, 326).
    EXPECT_NEAR(exhaust.x, 400 + (SpriteArt::EXHAUST.x - SpriteArt::MID.x) * 130 / 405, 1e-9);
    EXPECT_NEAR(exhaust.y, 326 + (SpriteArt::EXHAUST.y - SpriteArt::MID.y) * 130 / 405, 1e-9);
}

TEST_F(SpriteArtTest, WheelsPushedFarKeepSwingarmAndForkWithinTheirLimits) {
    // Drawn once at rest, then with one wheel thrown far within a frame, while the body lags.
    const auto pushed = [&](Vec2 rear, Vec2 front) {
        // A whole second is past the gap that restarts the motion state, so nothing carries over
        // from an earlier call.
        g_now += 1.0;  // a fresh, calm state
        BikeDrawArgs a = level_bike();
        draw_bike(rookie, a);
        g_now += 0.02;
        a.rear_pos += rear;
        a.front_pos += front;
        const DrawList& list = draw_bike(rookie, a);
        const std::optional<Transform2D> body = drawn_with(list, SpriteArt::tex("cuerpo"));
        const std::optional<Transform2D> rw = drawn_with(list, SpriteArt::tex("rueda"), 0);
        const std::optional<Transform2D> fw = drawn_with(list, SpriteArt::tex("rueda"), 1);
        EXPECT_TRUE(body && rw && fw);
        // Mapping back into the body's image makes the result comparable with the SpriteArt points
        // wherever the body was drawn. The fallbacks avoid reading an empty optional, since EXPECT
        // does not stop and ASSERT cannot be used in a lambda that returns a value.
        const Transform2D to_image = body ? body->affine_inverse() : Transform2D{};
        return std::pair{to_image.xform(rw ? rw->xform(SpriteArt::WHEEL_C) : Vec2{}),
                         to_image.xform(fw ? fw->xform(SpriteArt::WHEEL_C) : Vec2{})};
    };
    const Vec2 arm = SpriteArt::REAR - SpriteArt::SWING_PIVOT;
    const Vec2 rear_img = pushed({70, -80}, {}).first;
    // The distance to the pivot must not change: the arm swings but cannot stretch, however far
    // the wheel is thrown. The next check has the angle stop at SWING_MAX.
    EXPECT_NEAR(rear_img.distance_to(SpriteArt::SWING_PIVOT), arm.length(), 1e-3) << "at the swingarm's end";
    EXPECT_NEAR(std::abs(angle_difference(arm.angle(), (rear_img - SpriteArt::SWING_PIVOT).angle())),
                SpriteArt::SWING_MAX, 1e-4);
    const Vec2 front_img = pushed({}, {150, 0}).second;
    EXPECT_NEAR(front_img.distance_to(SpriteArt::FRONT + SpriteArt::FORK_AXIS * SpriteArt::FORK_TRAVEL), 0.0, 1e-3)
        << "at the end of the fork's travel";
}

TEST_F(SpriteArtTest, HeadlampOnlyAboveOnePointTwoOfLightPower) {
    const Color lamp{1.0, 0.98, 0.8};
    // The limit is exclusive: 1.2 itself gives no lamp.
    for (const auto& [power, lamps] : {std::pair{1.2, 0}, std::pair{1.3, 1}}) {
        VehicleData v;
        v.light_power = power;
        int n = 0;
        for (const DrawCommand& cmd : draw_bike(v, level_bike()).commands()) n += cmd.color == lamp ? 1 : 0;
        EXPECT_EQ(n, lamps) << "light power " << power;
    }
}

TEST_F(SpriteArtTest, DegenerateTransformDrawsNothingNotEvenTheShadow) {
    BikeDrawArgs a = level_bike();
    // Asks for a shadow as well, so an empty list proves that the early exit comes before it.
    a.shadow_y = 356;
    // The axes are 0.005 long, so the transform counts as degenerate although it is not zero.
    a.cx = Transform2D{{0.005, 0}, {0, 0.005}, {400, 300}};
    EXPECT_TRUE(draw_bike(rookie, a).commands().empty());
}

TEST_F(SpriteArtTest, LimbLandsTheImagesTwoPointsOnItsEnds) {
    const std::shared_ptr<const Texture> thigh = SpriteArt::tex("piernas_muslo");
    ASSERT_TRUE(thigh);
    const DrawList& list = draw([&](Canvas& ci) {
        SpriteArt::limb(ci, thigh, {100, 100}, {130, 140}, SpriteArt::LEGS_HIP, SpriteArt::KNEE_CUT);
        // The ends are about 0.36 px apart. So short a line gives no reliable direction or scale
        // to fit the image to.
        SpriteArt::limb(ci, thigh, {100, 100}, {100.3, 100.2}, SpriteArt::LEGS_HIP, SpriteArt::KNEE_CUT);
    });
    ASSERT_EQ(list.commands().size(), 1U) << "a limb shorter than half a pixel is not drawn";
    const std::optional<Transform2D> xf = drawn_with(list, thigh);
    ASSERT_TRUE(xf);
    // Two points fix turn, scale and place together, so checking both ends covers the whole fit.
    EXPECT_NEAR(xf->xform(SpriteArt::LEGS_HIP).distance_to({100, 100}), 0.0, 1e-3);
    EXPECT_NEAR(xf->xform(SpriteArt::KNEE_CUT).distance_to({130, 140}), 0.0, 1e-3);
}

// The painted images must hold the points the look pins them by.
TEST(SpriteImages, CoverTheirAnchorPointsAndTheWheelFillsItsDiameter) {
    struct Anchor {
        const char* piece;
        Vec2 at;
    };
    using S = SpriteArt;
    const Anchor anchors[] = {
        {"rueda", S::WHEEL_C},       {"freno", S::BRAKE_HUB},          {"cuerpo", S::EXHAUST},
        {"cuerpo", S::HIP},          {"cuerpo", S::GRIP},              {"cuerpo", S::HEADLAMP},
        {"cuerpo", S::SWING_PIVOT},  {"tijera", S::SWING_PIVOT},       {"tijera", S::REAR},
        {"barras", S::FRONT},        {"piernas", S::LEGS_HIP},         {"piernas", S::KNEE_CUT},
        {"piernas", S::BOOT},        {"piernas_muslo", S::LEGS_HIP},   {"piernas_muslo", S::KNEE_CUT},
        {"piernas_pantorrilla", S::KNEE_CUT}, {"piernas_pantorrilla", S::BOOT}, {"torso", S::TORSO_HIP},
        {"torso", S::TORSO_NECK},    {"torso", S::TORSO_HAND},
    };
    // Reads the file directly, without the texture lookup or the current model, because the test
    // needs the pixels of the shared images.
    const auto load = [](const char* piece) {
        return Image::load_png(OS::resource_path(std::string(S::ART_DIR) + piece + ".png"));
    };
    for (const Anchor& a : anchors) {
        const std::optional<Image> img = load(a.piece);
        ASSERT_TRUE(img) << a.piece;
        EXPECT_GT(img->pixel(static_cast<int>(a.at.x), static_cast<int>(a.at.y)).a, 0.9) << a.piece << " at " << a.at.x
                                                                                          << ", " << a.at.y;
    }
    const std::optional<Image> wheel = load("rueda");
    ASSERT_TRUE(wheel);
    // The one value c serves as column and as middle row, so the wheel's centre must have equal x
    // and y.
    const int c = static_cast<int>(S::WHEEL_C.x), r = static_cast<int>(S::WHEEL_D / 2);
    // The wheel fills rows c - r to c + r - 1. These two lie 3 rows inside either edge, the next
    // two 2 rows outside, which is why the lower offsets differ by one.
    for (int y : {c - r + 3, c + r - 4}) EXPECT_GT(wheel->pixel(c, y).a, 0.5) << "tyre at row " << y;
    for (int y : {c - r - 2, c + r + 1}) EXPECT_LT(wheel->pixel(c, y).a, 0.1) << "nothing beyond at row " << y;
}

TEST(SpriteArtImages, ModelFolderReplacesSharedPiecesButNeverForTheRookie) {
    test::TempDir dir;
    const std::string previous = OS::resource_dir();
    const std::string art = dir.path() + "/" + std::string(SpriteArt::ART_DIR);
    std::filesystem::create_directories(art + "zk_test_model");
    std::filesystem::create_directories(art + "rookie");
    const Color shared{1, 0, 0, 1}, own{0, 0, 1, 1};
    ASSERT_TRUE(Image(2, 2, shared).save_png(art + "zk_test_piece.png"));
    ASSERT_TRUE(Image(2, 2, shared).save_png(art + "zk_test_other.png"));
    ASSERT_TRUE(Image(2, 2, own).save_png(art + "zk_test_model/zk_test_piece.png"));
    // The rookie gets a folder with its own piece as well, so the test shows that it is passed
    // over and not just absent.
    ASSERT_TRUE(Image(2, 2, own).save_png(art + "rookie/zk_test_piece.png"));
    OS::set_resource_dir(dir.path());
    const std::string id = SpriteArt::current_id();
    SpriteArt::set_current_id("zk_test_model");
    const std::shared_ptr<const Texture> piece = SpriteArt::tex("zk_test_piece");
    const std::shared_ptr<const Texture> other = SpriteArt::tex("zk_test_other");
    SpriteArt::set_current_id("rookie");
    const std::shared_ptr<const Texture> rookie_piece = SpriteArt::tex("zk_test_piece");
    SpriteArt::set_current_id(id);
    // Model and folder are put back before the first ASSERT on the textures, so a failure there
    // cannot leave later tests looking into a temporary directory.
    OS::set_resource_dir(previous);
    ASSERT_TRUE(piece && other && rookie_piece);
    EXPECT_EQ(piece->image().pixel(0, 0), own);
    EXPECT_EQ(other->image().pixel(0, 0), shared) << "a piece the model lacks comes from the shared images";
    EXPECT_EQ(rookie_piece->image().pixel(0, 0), shared);
    SpriteArt::set_current_id("zk_test_model");
    // The resource folder already points elsewhere, so the same texture can only come from memory.
    // The rookie's lookup of the same name in between must not have replaced it, so the model has
    // to be part of what is remembered.
    EXPECT_EQ(SpriteArt::tex("zk_test_piece"), piece) << "loaded once and kept";
    SpriteArt::set_current_id(id);
}

TEST(SpriteArtSwitch, ClassicOnTheCommandLineSwitchesTheTexturedLookOff) {
    OS::set_user_args({"--classic"});
    SpriteArt::use_command_line();
    EXPECT_FALSE(SpriteArt::enabled());
    // The second pass checks that a missing argument turns the look on again, and also leaves it
    // on for tests that follow.
    OS::set_user_args({});
    SpriteArt::use_command_line();
    EXPECT_TRUE(SpriteArt::enabled());
}

}  // namespace
}  // namespace zk
