/*
 * Draws the bike, its shadow and the rider onto a test canvas and judges them by the recorded
 * commands: their colours, textures, kinds, vertices and bounds. The fixture switches the textured
 * look off, since most counts look for the flat colours and shapes of the classic look. A drawn
 * list is held by reference and read out, or reduced to plain values, before the next draw; keep
 * that order when adding cases. The rider's pose and limb geometry are also checked directly,
 * without drawing.
 */
#include "vehicles/BikeArt.h"

#include "data/catalogue/ContentDefs.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Texture.h"
#include "vehicles/FXTextures.h"
#include "vehicles/RiderArt.h"
#include "vehicles/SpriteArt.h"

#include "support/BikeCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <vector>

namespace zk {
namespace {

using Canvas = test::TestCanvas;

// Alpha is compared as well, so a translucent mark is not mistaken for an opaque shape of the same
// colour.
bool same_color(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 1e-6 && std::abs(a.g - b.g) < 1e-6 && std::abs(a.b - b.b) < 1e-6 &&
           std::abs(a.a - b.a) < 1e-6;
}

// Draws in the classic look.
class BikeArtTest : public test::BikeCanvasTest {
protected:
    // The switch is global and outlives the test, so the destructor turns it back on for tests
    // that do not use this fixture.
    BikeArtTest() { SpriteArt::set_enabled(false); }
    ~BikeArtTest() override { SpriteArt::set_enabled(true); }

    static int count_color(const DrawList& list, const Color& c) {
        int n = 0;
        for (const DrawCommand& cmd : list.commands()) n += same_color(cmd.color, c) ? 1 : 0;
        return n;
    }
    // Counts the commands that use one of the variants 0 to 3 of a splat. Textures are compared by
    // address, which works as long as FXTextures::splat returns the same object for the same
    // arguments.
    static int count_splats(const DrawList& list, std::string_view kind) {
        std::set<const Texture*> kinds;
        for (int v = 0; v < 4; ++v) kinds.insert(FXTextures::splat(kind, v).get());
        int n = 0;
        for (const DrawCommand& cmd : list.commands()) n += kinds.contains(cmd.texture.get()) ? 1 : 0;
        return n;
    }
    // Blobs shade per vertex: find them by the colour of their lowest point, near base darkened
    // by dark.
    static int count_blobs(const DrawList& list, const Color& base, double dark) {
        const Color bottom = base.darkened(dark);
        int n = 0;
        for (const DrawCommand& cmd : list.commands()) {
            // An empty polygon has no first vertex to start the search from.
            if (cmd.op != DrawOp::POLYGON || cmd.vertex_count == 0) continue;
            const CanvasVertex* low = &list.vertices()[cmd.first_vertex];
            for (std::uint32_t i = 1; i < cmd.vertex_count; ++i) {
                const CanvasVertex& v = list.vertices()[cmd.first_vertex + i];
                // y grows downward, so the largest y is the lowest point.
                if (v.y > low->y) low = &v;
            }
            const Color c = low->color();
            // The colour is taken from a vertex of the shaded shape, so it is only close to the
            // expected one and needs a wider tolerance than same_color.
            n += std::abs(c.r - bottom.r) < 0.02 && std::abs(c.g - bottom.g) < 0.02 && std::abs(c.b - bottom.b) < 0.02 &&
                         std::abs(c.a - bottom.a) < 0.01
                     ? 1
                     : 0;
        }
        return n;
    }
    static int count_op(const DrawList& list, DrawOp op) {
        int n = 0;
        for (const DrawCommand& cmd : list.commands()) n += cmd.op == op ? 1 : 0;
        return n;
    }

    // The empty set of lost parts, for draws that are about damage or wear alone.
    BikeCondition::LostParts none;
};

TEST_F(BikeArtTest, ScratchesAndTheTankCrackFollowTheDamage) {
    const Color scratch{0.05, 0.05, 0.08, 0.6};
    const Color crack{0.04, 0.04, 0.06, 0.75};
    struct Case {
        double damage;
        int scratches;
        int cracks;
    };
    // The pairs stand on both sides of a threshold: the first scratch comes between 0.03 and 0.04,
    // and the tank is still whole at exactly 0.5 but cracked at 0.51.
    for (const Case c : {Case{0.03, 0, 0}, Case{0.04, 1, 0}, Case{0.5, 6, 0}, Case{0.51, 7, 1}, Case{1.0, 12, 1}}) {
        const DrawList& list = draw_bike(rookie, level_bike(), {none, c.damage, 0.0, 0.0});
        EXPECT_EQ(count_color(list, scratch), c.scratches) << "damage " << c.damage;
        EXPECT_EQ(count_color(list, crack), c.cracks) << "damage " << c.damage;
    }
}

TEST_F(BikeArtTest, MudOnWheelsBodyAndShinAndBloodOnTheRiderFollowTheWear) {
    struct Case {
        double wear;
        int bike_mud;   // both wheels and the body
        int rider_mud;  // along the near shin
        int blood;
    };
    // At half wear each wheel has 8 splats and the body 12, together 28, and full wear doubles
    // that. The odd full counts round up at the half: 9 on the shin gives 5, and 7 of blood gives
    // 4.
    for (const Case c : {Case{0.01, 0, 0, 0}, Case{0.5, 2 * 8 + 12, 5, 4}, Case{1.0, 2 * 16 + 24, 9, 7}}) {
        const BikeCondition::Look look{none, 0.0, c.wear, c.wear};
        BikeDrawArgs args = level_bike();
        // The bare bike comes first, so its mud is known alone; what the second draw adds is the
        // mud on the shin. Blood needs the rider, so here it must be 0 at every wear.
        args.with_rider = false;
        const DrawList& bare = draw_bike(rookie, args, look);
        EXPECT_EQ(count_splats(bare, "mud"), c.bike_mud) << "wear " << c.wear;
        EXPECT_EQ(count_splats(bare, "blood"), 0) << "wear " << c.wear;
        args.with_rider = true;
        const DrawList& ridden = draw_bike(rookie, args, look);
        EXPECT_EQ(count_splats(ridden, "mud"), c.bike_mud + c.rider_mud) << "wear " << c.wear;
        EXPECT_EQ(count_splats(ridden, "blood"), c.blood) << "wear " << c.wear;
    }
}

TEST_F(BikeArtTest, LostPartsAreLeftOutAndTheRangerKeepsItsExtrasOnlyWithThem) {
    VehicleData ranger;
    // The id alone selects the extras; the rest of the data keeps its defaults.
    ranger.id = "ranger";
    const Color screen{0.55, 0.8, 0.95, 0.65};
    const Color headlight{1.0, 0.95, 0.7};
    const Color silencer{0.74, 0.77, 0.84};
    // The guards are painted in a lighter primary colour, so the expected value follows the data
    // instead of a constant.
    const Color guards = ranger.color_primary.lightened(0.1);
    struct Case {
        std::vector<std::string> lost;
        int screens, headlights, silencers;
    };
    // Each lost part takes one extra along: the front fender the screen, the front plate the
    // headlight, the exhaust the silencer. The other two extras must stay.
    for (const Case& c : {Case{{}, 1, 1, 1}, Case{{"front_fender"}, 0, 1, 1}, Case{{"front_plate"}, 1, 0, 1},
                          Case{{"exhaust"}, 1, 1, 0}}) {
        const BikeCondition::LostParts lost(c.lost.begin(), c.lost.end());
        const DrawList& list = draw_bike(ranger, level_bike(), {lost, 0.0, 0.0, 0.0});
        EXPECT_EQ(count_blobs(list, screen, 0.1), c.screens) << testing::PrintToString(c.lost);
        EXPECT_EQ(count_color(list, headlight), c.headlights) << testing::PrintToString(c.lost);
        EXPECT_EQ(count_color(list, silencer), c.silencers) << testing::PrintToString(c.lost);
        EXPECT_EQ(count_blobs(list, guards, 0.25), 1) << "hand guards stay";
    }
    // A model without a preset has none of the extras.
    EXPECT_EQ(count_blobs(draw_bike(rookie, level_bike(), BikeArt::no_wear()), screen, 0.1), 0);
}

TEST_F(BikeArtTest, EveryPartLostStillDrawsTheBikeAndAllSixPartsAreMissing) {
    BikeCondition cond;
    cond.hit(1.0);
    ASSERT_EQ(cond.lost().size(), BikeCondition::PARTS.size());
    const int whole = static_cast<int>(draw_bike(rookie, level_bike(), BikeArt::no_wear()).commands().size());
    // Only the lost parts are passed on, with no damage. The scratches of a full hit would add
    // commands of their own and blur the comparison with the whole bike.
    const DrawList& bare = draw_bike(rookie, level_bike(), {cond.lost(), 0.0, 0.0, 0.0});
    // More than half of the commands remain, so a draw that stops early at a missing part would be
    // noticed.
    EXPECT_GT(static_cast<int>(bare.commands().size()), whole / 2);
    EXPECT_LT(static_cast<int>(bare.commands().size()), whole);
    EXPECT_EQ(count_op(bare, DrawOp::TEXT), 0) << "both number plates are gone";
}

TEST_F(BikeArtTest, RaceNumberIsStableWithinRangeAndOnBothPlates) {
    for (const VehicleData& v : ContentDefs::vehicles()) {
        const int n = BikeArt::race_number(v);
        EXPECT_GE(n, 10) << v.id;
        EXPECT_LE(n, 99) << v.id;
    }
    // The same on every platform and run: the hash of the id's characters alone.
    EXPECT_EQ(BikeArt::race_number(rookie), 48);
    std::vector<std::string> texts;
    for (const DrawCommand& cmd : draw_bike(rookie, level_bike(), BikeArt::no_wear()).commands()) {
        if (cmd.op == DrawOp::TEXT) texts.push_back(cmd.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"48", "48"}));
}

TEST_F(BikeArtTest, StaticBikeAtTwiceTheScaleIsTwiceAsLargeOutlinesIncluded) {
    // Drawn at the origin, so that the position of the bounds has to double together with their
    // size. An outline of fixed width would make the larger bike less than twice the size.
    const Rect2 one = draw([&](Canvas& ci) { BikeArt::draw_static(ci, rookie, {0, 0}, 1.0, 0.3, false); }).bounds();
    const Rect2 two = draw([&](Canvas& ci) { BikeArt::draw_static(ci, rookie, {0, 0}, 2.0, 0.3, false); }).bounds();
    EXPECT_NEAR(two.size.x, 2.0 * one.size.x, 0.5);
    EXPECT_NEAR(two.size.y, 2.0 * one.size.y, 0.5);
    EXPECT_NEAR(two.position.x, 2.0 * one.position.x, 0.5);
    EXPECT_NEAR(two.position.y, 2.0 * one.position.y, 0.5);
}

// Shadow cases: the lowest tyre point sits at y = 356 (wheel centres at 326, radius 30).
TEST_F(BikeArtTest, ShadowFadesWithHeightAndMarksTheGroundOnlyNearIt) {
    struct Case {
        double scale;
        double height;  // of the lowest tyre point above the ground, target px
        int ellipses;
    };
    // The shadow is dropped a little before its full reach, at 98 percent of it.
    const double gone = 0.98 * BikeArt::SHADOW_REACH;
    // Heights are in target px while the limits scale with the bike: the two extra marks vanish at
    // 10 px at scale 1 and at 20 px at scale 2. A scale of 0 or close to it must draw nothing.
    for (const Case c : {Case{1, 0, 8}, Case{1, 9.9, 8}, Case{1, 10, 6}, Case{2, 19.9, 8}, Case{2, 20, 6},
                         Case{1, gone - 0.5, 6}, Case{1, gone + 0.01, 0}, Case{2, 2 * gone + 0.01, 0},
                         Case{1e-9, 0, 0}, Case{0, 0, 0}}) {
        const Transform2D cx = Transform2D::from(0.0, {400, 300}, {c.scale, c.scale});
        // The ground lies height px below the lowest tyre point, so only the ground moves from
        // case to case.
        const DrawList& list = draw([&](Canvas& ci) { BikeArt::_shadow(ci, cx, {335, 326}, {465, 326}, 30, 356 + c.height, 0.2); });
        EXPECT_EQ(count_op(list, DrawOp::POLYGON), c.ellipses) << "scale " << c.scale << " height " << c.height;
        // A coordinate that is infinite or not a number would pass the count of polygons
        // unnoticed.
        for (const CanvasVertex& v : list.vertices()) ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    }
}

TEST_F(BikeArtTest, NoShadowWithoutAGround) {
    BikeDrawArgs args = level_bike();
    args.with_rider = false;
    const Color layer{0.03, 0.01, 0.0, 0.07};
    EXPECT_EQ(count_color(draw_bike(rookie, args, BikeArt::no_wear()), layer), 0);
    args.shadow_y = 356;
    // On the ground the shadow has eight ellipses, but only its six layers have this colour; the
    // two marks near the ground differ.
    EXPECT_EQ(count_color(draw_bike(rookie, args, BikeArt::no_wear()), layer), 6);
}

TEST_F(BikeArtTest, PointLikeCapsuleIsADotOfItsVisibleWidthWithItsRing) {
    for (const double k : {1.0, 2.0}) {
        const Transform2D cx = Transform2D::from(0.0, {100, 100}, {k, k});
        // Both ends are the same point, so the capsule has no direction to build its sides from.
        const DrawList& list = draw([&](Canvas& ci) { BikeArt::_capsule(ci, cx, {5, 5}, {5, 5}, 10, BikeArt::GOLD); });
        ASSERT_EQ(list.commands().size(), 2U);
        EXPECT_TRUE(same_color(list.commands()[1].color, BikeArt::GOLD));
        // The visible width is 0.82 of the nominal one, plus a ring of 1.5 on each side: 8.2 + 3 =
        // 11.2 px at k = 1 and 22.4 px at k = 2.
        const double outer = 0.82 * 10 * k + 2 * 1.5 * k;
        EXPECT_NEAR(list.bounds().size.y, outer, 0.05 * k) << "k " << k;
        EXPECT_NEAR(list.bounds().size.x, outer, 0.05 * k) << "k " << k;
        EXPECT_NEAR(list.bounds().center().x, 100 + 5 * k, 0.05) << "k " << k;
    }
}

TEST_F(BikeArtTest, BlobIsShadedTopToBottomAndATangledOneIsFilledFlatButOutlined) {
    const Color base{0.5, 0.2, 0.2};
    const Vec2 box[] = {{0, 0}, {40, 0}, {40, 30}, {0, 30}};
    const DrawList& simple = draw([&](Canvas& ci) { BikeArt::_blob(ci, Transform2D{}, box, base, 0.3, 0.32, false); });
    ASSERT_EQ(simple.commands().size(), 2U);
    const DrawCommand& fill = simple.commands()[0];
    Color top = simple.vertices()[fill.first_vertex].color(), bottom = top;
    // The extremes are searched for, as the order of the vertices in the fill is not part of what
    // is tested.
    double top_y = 1e9, bottom_y = -1e9;
    for (std::uint32_t i = 0; i < fill.vertex_count; ++i) {
        const CanvasVertex& v = simple.vertices()[fill.first_vertex + i];
        const double y = v.position().y;
        if (y < top_y) top_y = y, top = v.color();
        if (y > bottom_y) bottom_y = y, bottom = v.color();
    }
    EXPECT_NEAR(top.r, base.lightened(0.3).r, 0.01);
    EXPECT_NEAR(bottom.r, base.darkened(0.32).r, 0.01);
    EXPECT_EQ(simple.commands()[1].op, DrawOp::POLYLINE);

    // The edges from (0, 0) to (40, 30) and from (40, 0) to (0, 30) cross at (20, 15), so this is
    // not a simple polygon.
    const Vec2 figure_eight[] = {{0, 0}, {40, 30}, {40, 0}, {0, 30}};
    const DrawList& tangled = draw([&](Canvas& ci) { BikeArt::_blob(ci, Transform2D{}, figure_eight, base); });
    ASSERT_EQ(count_op(tangled, DrawOp::POLYGON), 1);
    EXPECT_TRUE(same_color(tangled.commands()[0].color, base));
    EXPECT_EQ(count_color(tangled, BikeArt::OUT), 1) << "the outline is still drawn";
}

TEST_F(BikeArtTest, SplinesPassThroughTheirPointsWithTheirSampleCounts) {
    const Vec2 pts[] = {{0, 0}, {10, -5}, {20, 0}, {10, 8}};
    std::vector<Vec2> closed, open;
    BikeArt::_spline(pts, closed, 6);
    BikeArt::_open_spline(pts, open, 6);
    // Six samples for each span: the closed curve has four spans, so 24 points. The open one has
    // three and adds its end point, 3 * 6 + 1 = 19. Point i is therefore at index 6 * i in both.
    ASSERT_EQ(closed.size(), 24U);
    ASSERT_EQ(open.size(), 19U);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(closed[i * 6].x, pts[i].x, 1e-9);
        EXPECT_NEAR(closed[i * 6].y, pts[i].y, 1e-9);
        EXPECT_NEAR(open[i * 6].x, pts[i].x, 1e-9);
        EXPECT_NEAR(open[i * 6].y, pts[i].y, 1e-9);
    }
    // The first eight points run round the second end and the last eight round the first, all at
    // the radius.
    const std::array<Vec2, 16> st = BikeArt::_stadium({0, 0}, {10, 0}, 3);
    for (std::size_t i = 0; i < 8; ++i) EXPECT_NEAR(st[i].distance_to({10, 0}), 3, 1e-9);
    for (std::size_t i = 8; i < 16; ++i) EXPECT_NEAR(st[i].distance_to({0, 0}), 3, 1e-9);
}

TEST_F(BikeArtTest, TexturedLookShowsNoWear) {
    // Undoes what the fixture's constructor did; its destructor leaves the switch on anyway.
    SpriteArt::set_enabled(true);
    BikeCondition worn;
    worn.hit(1.0);
    worn.add_dirt(1.0);
    worn.add_blood(1.0);
    // The sequence of textures also shows an added untextured mark, as a null entry, so scratches
    // could not slip in unseen.
    const auto textures = [](const DrawList& list) {
        std::vector<const Texture*> out;
        for (const DrawCommand& cmd : list.commands()) out.push_back(cmd.texture.get());
        return out;
    };
    const std::vector<const Texture*> clean = textures(draw_bike(rookie, level_bike(), BikeArt::no_wear()));
    EXPECT_EQ(textures(draw_bike(rookie, level_bike(), worn.look())), clean);
    // Without this the comparison would also hold if both draws had fallen back to the classic
    // look.
    EXPECT_GE(std::count_if(clean.begin(), clean.end(), [](const Texture* t) { return t != nullptr; }), 9);
}

TEST(RiderArt, BasePoseAndPitchTiltCappedLikeALeanOfOneAndAHalf) {
    const RiderArt::Pose base = RiderArt::pose(Transform2D{}, 0.0, 0.0);
    EXPECT_EQ(base.shoulder, Vec2(0, -61));
    EXPECT_EQ(base.head, Vec2(10, -79));
    EXPECT_EQ(base.hand, Vec2(14, -46));
    // The transform only supplies the pitch: the points can match those of an unrotated bike
    // because a pose is given in the bike's own frame.
    const RiderArt::Pose nose_up = RiderArt::pose(Transform2D::from(-1.0, {}), 0.0, 0.0);
    const RiderArt::Pose leaning = RiderArt::pose(Transform2D{}, 1.5, 0.0);
    for (const auto& [a, b] : {std::pair{nose_up.shoulder, leaning.shoulder}, std::pair{nose_up.elbow, leaning.elbow},
                               std::pair{nose_up.head, leaning.head}}) {
        EXPECT_NEAR(a.x, b.x, 1e-9);
        EXPECT_NEAR(a.y, b.y, 1e-9);
    }
    // -3 rad gives the same shoulder as -1 rad, so both are past the cap.
    EXPECT_EQ(RiderArt::pose(Transform2D::from(-3.0, {}), 0.0, 0.0).shoulder, nose_up.shoulder) << "capped at 9 px";
}

using RiderArtTest = test::BikeCanvasTest;

TEST_F(RiderArtTest, ZeroLengthLimbPointsDownAndZeroLengthTorsoPointsUp) {
    // With both ends equal there is no direction to follow, and the limb falls back to pointing
    // down: with 0.85 * 4 = 3.4 its two ends lie at y = 1.6 and 8.4.
    const std::array<Vec2, 8> limb = RiderArt::limb_pts({5, 5}, {5, 5}, 4, 4);
    EXPECT_NEAR(limb[0].y, 5 - 0.85 * 4, 1e-9);
    EXPECT_NEAR(limb[4].y, 5 + 0.85 * 4, 1e-9);
    EXPECT_NEAR(limb[0].x, 5, 1e-9);

    const Rect2 b =
        draw([](Canvas& ci) { RiderArt::torso(ci, Transform2D{}, {50, 50}, {50, 50}, {0.2, 0.4, 0.8}, {1, 0, 0}); })
            .bounds();
    // A torso falling back to the wrong direction would hang its collar below the hip and miss
    // both limits.
    EXPECT_LT(b.position.y, 50 - 6.5) << "the collar stands above the hip";
    EXPECT_LT(b.end().y, 50 + 8.0) << "and only the waist hangs below it";
}

}  // namespace
}  // namespace zk
