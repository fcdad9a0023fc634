// The drawn-once and animated dressing of a track: ramp structures by biome, the buried
// decoration of a terrain cell, landmarks and world props, each as its own unit.
#include "engine/core/SceneTree.h"
#include "engine/render/RecordingBackend.h"
#include "engine/scene/Renderer.h"
#include "tracks/Landmark.h"
#include "tracks/Underground.h"
#include "tracks/WoodRamp.h"
#include "tracks/WorldProp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zk {
namespace {

// What an item drew, as the renderer records it: per command its kind and vertex count.
std::vector<std::pair<int, std::uint32_t>> drawn(CanvasItem& item) {
    // A renderer of its own for each call, and the item is drawn directly, so it needs no scene
    // tree.
    Renderer renderer(std::make_unique<RecordingBackend>());
    renderer.draw(item, {1280, 720});
    std::vector<std::pair<int, std::uint32_t>> out;
    // Positions and colours are left out, so two results are equal when the same kinds of command
    // with the same vertex counts come in the same order.
    for (const DrawCommand& c : item.draw_list().commands()) out.emplace_back(static_cast<int>(c.op), c.vertex_count);
    return out;
}

std::vector<Vec2> ground_line(double x0, double x1, double step, double (*y)(double)) {
    std::vector<Vec2> out;
    // The end x1 is included when the steps land on it: 0 to 2000 by 20 gives 101 points, with
    // point i at x = 20 * i.
    for (double x = x0; x <= x1; x += step) out.push_back({x, y(x)});
    return out;
}

// Swings 60 px either way over a period of about 1571 px, so a stretch of a few hundred px has a
// clear lowest point.
double hills(double x) { return 60.0 * std::sin(0.004 * x); }

TEST(WoodRamp, TheBiomeSetsTheLookAndTheFeetReach90PxUnderTheLowestDeck) {
    EXPECT_EQ(WoodRamp::style_for("oceano"), WoodRamp::SHIP);
    EXPECT_EQ(WoodRamp::style_for("selva"), WoodRamp::STONE);
    EXPECT_EQ(WoodRamp::style_for("piramide"), WoodRamp::STONE);
    // Wood is the fallback for every other name, the empty one included.
    for (const char* biome : {"valle", "nieve", "", "luna"}) EXPECT_EQ(WoodRamp::style_for(biome), WoodRamp::WOOD);

    const std::vector<Vec2> ground = ground_line(0.0, 2000.0, 20.0, hills);
    WoodRamp ramp;
    ramp.build(ground, 300.0, 700.0);
    // Both ends count: 300 is point 15 and 700 is point 35, which makes 21 points.
    ASSERT_EQ(ramp.top().size(), 21u);
    EXPECT_EQ(ramp.top().front(), ground[15]);
    EXPECT_EQ(ramp.top().back(), ground[35]);
    double lowest = -1e9;
    // y grows downward, so the lowest deck point has the greatest y and the search starts from a
    // very small one.
    for (const Vec2& p : ramp.top()) lowest = std::max(lowest, p.y);
    EXPECT_DOUBLE_EQ(ramp.base_y(), lowest + WoodRamp::THICK + 90.0);
    EXPECT_FALSE(drawn(ramp).empty());

    WoodRamp stub;
    stub.build(ground, 301.0, 315.0);  // shorter than the profile's step: one point inside
    // A ramp that gets no deck must stay empty and draw nothing, not put up feet without a top.
    EXPECT_TRUE(stub.top().empty());
    EXPECT_TRUE(drawn(stub).empty());
}

TEST(Underground, ACellDrawsTheSameByItsFirstXAndStyleAlone) {
    const std::vector<Vec2> cell = ground_line(4000.0, 4800.0, 20.0, hills);
    std::vector<Vec2> moved = cell;
    // Only x moves and the heights stay, so a different drawing can come only from the changed
    // first x.
    for (Vec2& p : moved) p.x += 20.0;
    // A new object each time, so equal results cannot come from anything kept between calls.
    const auto draw = [](std::span<const Vec2> points, const char* style) {
        Underground u;
        u.generate(points, style, {0.5, 0.3, 0.2});
        return drawn(u);
    };
    const auto stones = draw(cell, "stones");
    EXPECT_FALSE(stones.empty());
    EXPECT_EQ(stones, draw(cell, "stones"));
    EXPECT_EQ(stones, draw(cell, "marble")) << "a style not in the list draws like stones";
    EXPECT_NE(stones, draw(moved, "stones")) << "another first x, another sequence";
    EXPECT_NE(stones, draw(cell, "bones"));
    // Narrower than one slot: no objects, no pebbles; a cell whose hash makes no cave draws nothing.
    for (double x0 = 0.0; x0 < 4000.0; x0 += 20.0) {
        const std::vector<Vec2> narrow = {{x0, 0.0}, {x0 + 160.0, 0.0}};
        Underground probe;
        probe.generate(narrow, "stones", {0.5, 0.3, 0.2});
        // A roll above 0.7 gives the cell a cave, which would draw something, so the search goes
        // on to the next x0. The roll belongs to the cell, hence generate() before it; the first
        // cell without a cave is checked and ends the loop.
        if (probe._r(0, 9.0) > 0.7) continue;
        EXPECT_TRUE(drawn(probe).empty()) << x0;
        break;
    }
}

TEST(Landmark, AnimatedKindsRunTheirClockAndOthersDrawOnce) {
    for (int kind = 10; kind <= 20; ++kind) {
        Landmark landmark;
        landmark.build(static_cast<Landmark::Kind>(kind), {-5000.0, 100.0}, 1.5, Color::WHITE);
        EXPECT_EQ(landmark.is_process_enabled(), Landmark::is_animated(landmark.kind)) << kind;
        // The phase keeps the sign of x, as std::fmod does, so it lies between minus one full turn
        // and 0.
        EXPECT_LT(landmark.seed(), 0.0) << "a negative x gives a negative phase";
        EXPECT_GT(landmark.seed(), -2.0 * 3.14159266);
        EXPECT_DOUBLE_EQ(landmark.scale().x, 1.5);
        EXPECT_FALSE(drawn(landmark).empty()) << kind;
    }
    const int animated[] = {10, 13, 14, 15, 16, 20};
    int count = 0;
    for (int kind = 10; kind <= 20; ++kind) count += Landmark::is_animated(static_cast<Landmark::Kind>(kind)) ? 1 : 0;
    // Six of the eleven kinds run a clock. Only the number is compared here, so a newly animated
    // kind needs an entry in the list above.
    EXPECT_EQ(count, static_cast<int>(std::size(animated)));
    Landmark unknown;
    // 21 is the first number past the last kind; building and drawing it must leave an empty list.
    unknown.build(static_cast<Landmark::Kind>(21), {0.0, 0.0}, 1.0, Color::WHITE);
    EXPECT_TRUE(drawn(unknown).empty());
}

TEST(WorldProp, FliersFaceTheWayTheyFlyAndAPatrolOfNothingHovers) {
    for (const WorldProp::Kind kind : {WorldProp::Kind::PLANE, WorldProp::Kind::SLEIGH}) {
        for (const double patrol : {1800.0, 0.0}) {
            SceneTree tree;
            auto* prop = tree.root()->make_child<WorldProp>();
            // The range is set before build(), so that building already finds it.
            prop->patrol = patrol;
            prop->build(kind, {4000.0, -700.0}, 1.0, {0.85, 0.8, 0.9});
            // The step of no time moves the prop from its home to its place in the cycle.
            // Otherwise the first difference in the loop would be that jump and not flight.
            tree.process_step(0.0);  // off to where its phase puts it
            int turns = 0;
            double last_flip = prop->_flip();
            double last_x = prop->position().x;
            // 720 steps of 0.25 s make 180 s of flight.
            for (int frame = 0; frame < 720; ++frame) {
                tree.process_step(0.25);
                const double dx = prop->position().x - last_x;
                last_x = prop->position().x;
                // Near a turning point a step may cover both directions and its sum says little
                // about the facing, so moves of 5 px or less are not judged.
                if (patrol > 0.0 && std::abs(dx) > 5.0) {
                    EXPECT_EQ(dx > 0.0 ? 1.0 : -1.0, prop->_flip()) << "at " << prop->time() << " s";
                }
                if (patrol == 0.0) {
                    EXPECT_DOUBLE_EQ(prop->position().x, 4000.0);
                }
                // Turns are counted for a patrol of 0 too: the facing follows the clock, so a
                // hovering prop still flips while its x stays put.
                if (prop->_flip() != last_flip) ++turns;
                last_flip = prop->_flip();
            }
            EXPECT_GE(turns, 3) << "it turns every half cycle, patrol " << patrol;
        }
    }
    // Numbers with no prop of their own must build without trouble and draw nothing.
    for (const int kind : {7, 8, 9}) {
        WorldProp nothing;
        nothing.build(static_cast<WorldProp::Kind>(kind), {0.0, 0.0}, 1.0, Color::WHITE);
        EXPECT_TRUE(drawn(nothing).empty()) << kind;
    }
    WorldProp ghost;
    ghost.build(WorldProp::Kind::GHOST, {100.0, -300.0}, 1.2, {0.8, 0.9, 1.0});
    EXPECT_FALSE(drawn(ghost).empty());
    // The phase goes inside the sine, so at time 0 a ghost is already away from its home unless
    // its seed gives a sine of 0, and never by more than 140 px sideways.
    EXPECT_DOUBLE_EQ(ghost.offset_at(0.0).x, 140.0 * std::sin(ghost.seed()));
}

}  // namespace
}  // namespace zk
