// The tunnel's slab queries and what it draws over ground that dips under it, or does not.
#include "tracks/TunnelPass.h"

#include "engine/core/SceneTree.h"
#include "engine/math/MathUtil.h"
#include "engine/render/RecordingBackend.h"
#include "engine/scene/Renderer.h"
#include "tracks/ArtSection.h"
#include "tracks/TrackProfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zk {
namespace {

// The tunnel is 4000 px long, and profile() runs from 0 to 6000, which leaves 1000 px of open
// ground beyond each end.
constexpr double X0 = 1000.0, X1 = 5000.0;

// Flat at 0, dipping `dip` px deep between X0 + 600 and X1 - 600.
std::vector<Vec2> profile(double dip) {
    std::vector<Vec2> out;
    for (double x = 0.0; x <= 6000.0; x += 20.0) {
        // u runs from 0 to 1 between x = 1600 and x = 4400, and the clamp keeps the ground level
        // outside that stretch. With dip = 500, x = 3000 gives u = 0.5 and a depth of 500. As y
        // points down, a negative dip raises a hill instead.
        const double u = std::clamp((x - X0 - 600.0) / (X1 - X0 - 1200.0), 0.0, 1.0);
        out.emplace_back(x, dip * std::sin(PI * u));
    }
    return out;
}

class Tunnel : public ::testing::Test {
protected:
    TunnelPass* add(double dip, const std::string& style = "stones") {
        points = profile(dip);
        auto* tunnel = tree.root()->make_child<TunnelPass>();
        tunnel->style = style;
        tunnel->build(points, X0, X1, {0.36, 0.26, 0.2}, {0.7, 0.35, 0.2});
        // drawn() and has_color() read the sections' draw lists, so a frame is drawn before the
        // tunnel is handed back.
        renderer.draw(*tree.root(), {1280, 720});
        return tunnel;
    }
    // Vertices drawn by the sections under one of the tunnel's layers.
    static std::size_t drawn(const TunnelPass& tunnel, const char* layer) {
        std::size_t n = 0;
        // The layer must exist, since the result of find_child() is used unchecked; a section that
        // is not a CanvasItem makes the cast throw.
        for (const auto& section : tunnel.find_child(layer)->children()) {
            n += dynamic_cast<const CanvasItem&>(*section).draw_list().vertices().size();
        }
        return n;
    }
    static bool has_color(const TunnelPass& tunnel, const char* layer, const Color& rgb) {
        for (const auto& section : tunnel.find_child(layer)->children()) {
            for (const CanvasVertex& v : dynamic_cast<const CanvasItem&>(*section).draw_list().vertices()) {
                const Color c = v.color();
                // Each channel may differ by just under 0.01, which leaves room for rounding in
                // the stored vertex colour. Alpha is not compared, so a translucent vertex matches
                // too.
                if (std::abs(c.r - rgb.r) < 0.01 && std::abs(c.g - rgb.g) < 0.01 && std::abs(c.b - rgb.b) < 0.01) {
                    return true;
                }
            }
        }
        return false;
    }

    SceneTree tree;
    Renderer renderer{std::make_unique<RecordingBackend>()};
    std::vector<Vec2> points;
};

TEST_F(Tunnel, TheSlabNeverLiesBelowTheGroundAndThereIsNoHeadroomAtOrBeyondItsEnds) {
    points = profile(500.0);
    // Steps of 10 px also test the points halfway between the ground's 20 px samples.
    for (double x = 0.0; x <= 6000.0; x += 10.0) {
        const double ground = TrackProfile::height_at(points, x);
        // Smaller y is higher, so this says that the slab's top is on the ground or above it.
        EXPECT_LE(TunnelPass::surface_y(points, x, X0, X1), ground) << x;
        EXPECT_EQ(TunnelPass::ceiling_y(points, x, X0, X1), TunnelPass::surface_y(points, x, X0, X1) + 230.0);
        const double room = TunnelPass::headroom(points, x, X0, X1);
        if (x <= X0 || x >= X1) {
            EXPECT_EQ(room, 0.0) << x;
        }
        EXPECT_GE(room, 0.0);
    }
    // Outside the blends the slab lies about 30 px above the entry ground, waving gently.
    const double mid = 0.5 * (X0 + X1);
    // The tolerance lets the top lie between -63 and 3. With the top near -30 the ceiling is near
    // 200, and the ground at 500 then leaves about 300 px of headroom.
    EXPECT_NEAR(TunnelPass::surface_y(points, mid, X0, X1), -30.0, 33.0);
    EXPECT_NEAR(TunnelPass::headroom(points, mid, X0, X1), 500.0 - 200.0, 33.0);
    // Where the ground rises over the slab's level, the slab follows it.
    std::vector<Vec2> hill = profile(-400.0);
    // The hill's top is at -400, far above the slab's usual level, so the surface equals the
    // ground exactly. The ceiling would then be at -170, below the ground, and headroom gives 0
    // rather than -230.
    EXPECT_EQ(TunnelPass::surface_y(hill, mid, X0, X1), TrackProfile::height_at(hill, mid));
    EXPECT_EQ(TunnelPass::headroom(hill, mid, X0, X1), 0.0);
}

TEST_F(Tunnel, OverADipItDrawsWallLampsAndItsAnimatedLayer) {
    TunnelPass* tunnel = add(500.0);
    EXPECT_EQ(tunnel->z_index(), TunnelPass::DRAW_LAYER);
    const auto* back = dynamic_cast<const CanvasItem*>(tunnel->find_child("Back"));
    ASSERT_NE(back, nullptr);
    // An absolute z keeps the back wall on its own layer; a relative one would be added to the
    // tunnel's DRAW_LAYER.
    EXPECT_FALSE(back->is_z_relative());
    EXPECT_EQ(back->z_index(), TunnelPass::BACK_LAYER);
    for (const char* layer : {"Back", "BackDetail", "Slab", "Detail", "Lamps"}) {
        // 4000 / 1600 is 2.5, so a third slice is needed for the rest.
        EXPECT_EQ(tunnel->find_child(layer)->child_count(), 3u) << layer << ": 4000 px in slices of 1600";
        EXPECT_GT(drawn(*tunnel, layer), 0u) << layer;
    }
    EXPECT_TRUE(has_color(*tunnel, "Lamps", {0.75, 1.0, 0.7})) << "green lamps for stones";
    const auto* lamps = dynamic_cast<const CanvasItem*>(tunnel->find_child("Lamps")->child(0));
    ASSERT_NE(lamps, nullptr);
    EXPECT_TRUE(lamps->redraws_every_frame());

    // Each slice draws only near its own stretch, so the renderer can leave it out off screen.
    for (const auto& node : tunnel->find_child("Detail")->children()) {
        const auto& slice = dynamic_cast<const ArtSection&>(*node);
        const Rect2 b = slice.draw_list().bounds();
        // Art may hang over its slice by up to 60 px on either side.
        EXPECT_GE(b.position.x, slice.x0() - 60.0);
        EXPECT_LE(b.end().x, slice.x1() + 60.0);
    }

    // Both deltas and their sum are exact in binary, and this test sets no visible rectangle.
    tree.process_step(0.25);
    tree.process_step(0.25);
    EXPECT_DOUBLE_EQ(tunnel->time(), 0.5) << "the lamps' clock runs on or off screen";
}

TEST_F(Tunnel, OverGroundThatDoesNotDipOnlyABandOfRockLiesOnIt) {
    TunnelPass* tunnel = add(0.0, "crystals");
    // Level ground lies above the ceiling, so there is no headroom and nothing to see of a wall or
    // lamps.
    for (const char* layer : {"Back", "BackDetail", "Lamps"}) EXPECT_EQ(drawn(*tunnel, layer), 0u) << layer;
    EXPECT_GT(drawn(*tunnel, "Slab"), 0u);
    // No stones, roof edge or hanging things: only strata and crust strokes.
    for (const auto& node : tunnel->find_child("Detail")->children()) {
        for (const DrawCommand& c : dynamic_cast<const CanvasItem&>(*node).draw_list().commands()) {
            EXPECT_EQ(c.op, DrawOp::POLYLINE);
            // The stroke widths tell strata and crust from other art, so a new width in either
            // needs adding here.
            EXPECT_TRUE(c.width == 14.0 || c.width == 15.0 || c.width == 4.0) << c.width;
        }
    }
}

TEST_F(Tunnel, WhatHangsFromTheRoofFollowsTheStyle) {
    const Color crystal_violet = Color{0.62, 0.5, 1.0}.lightened(0.15);
    const Color warm{1.0, 0.85, 0.5};
    TunnelPass* crystals = add(500.0, "crystals");
    EXPECT_TRUE(has_color(*crystals, "Detail", crystal_violet));
    EXPECT_TRUE(has_color(*crystals, "Lamps", warm));
    // The first tunnel goes before the second is built, so the next draw holds one tunnel only;
    // crystals is not used after this.
    tree.root()->remove_child(crystals);

    TunnelPass* other = add(500.0, "marble");
    EXPECT_TRUE(has_color(*other, "Detail", {0.1, 0.35, 0.12})) << "vines";
    // The stalactites take the first rock colour that add() passes to build(), lightened by 0.1,
    // so the two places must change together.
    EXPECT_TRUE(has_color(*other, "Detail", Color{0.36, 0.26, 0.2}.lightened(0.1))) << "stalactites";
    EXPECT_FALSE(has_color(*other, "Detail", crystal_violet));
}

}  // namespace
}  // namespace zk
