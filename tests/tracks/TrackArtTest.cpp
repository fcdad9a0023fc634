// The bands that chunks and slices lay along their lines must meet their neighbours' exactly.
#include "tracks/TrackArt.h"

#include "engine/core/SceneTree.h"
#include "engine/render/RecordingBackend.h"
#include "engine/scene/Renderer.h"
#include "tracks/ArtSection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zk {
namespace {

// A line that bends at x = 100 from falling at 45 degrees to rising gently.
const std::vector<Vec2> LINE = {{0, 0}, {50, 50}, {100, 100}, {150, 90}, {200, 80}};

// Reads what the last draw recorded, so the item must have been drawn by a renderer before this is
// called.
std::vector<Vec2> vertices_of(const CanvasItem& item) {
    std::vector<Vec2> out;
    for (const CanvasVertex& v : item.draw_list().vertices()) out.push_back(v.position());
    return out;
}

TEST(TrackArtRibbon, TwoPiecesMeetOnTheirSharedPointWithNothingSpillingOver) {
    SceneTree tree;
    const Color c{0.2, 0.1, 0.0, 0.75};
    const std::span<const Vec2> line(LINE);
    // The callback holds the colour and the line by reference and runs only when the renderer
    // draws, so both must live until then.
    auto* left = tree.root()->make_child<ArtSection>("Left", 0.0, 100.0, [&](CanvasItem& canvas, double, double) {
        // Each piece is also given the point just past its end, LINE[3] here and LINE[1] for the
        // right one. With it both see the same bend at (100, 100); without it each would end
        // square to its own last segment and the edges would not meet.
        TrackArt::draw_ribbon(canvas, line.first(3), std::span<const Color>(&c, 1), 20.0, std::nullopt, LINE[3]);
    });
    auto* right = tree.root()->make_child<ArtSection>("Right", 100.0, 200.0, [&](CanvasItem& canvas, double, double) {
        TrackArt::draw_ribbon(canvas, line.subspan(2), std::span<const Color>(&c, 1), 20.0, LINE[1], std::nullopt);
    });
    Renderer(std::make_unique<RecordingBackend>()).draw(*tree.root(), {1280, 720});

    const std::vector<Vec2> a = vertices_of(*left), b = vertices_of(*right);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    std::vector<double> a_edge, b_edge;
    for (const Vec2 p : a) {
        EXPECT_LE(p.x, 100.0 + 1e-4) << "the left piece stays left of the shared point";
        if (std::abs(p.x - 100.0) < 1e-4) a_edge.push_back(p.y);
    }
    for (const Vec2 p : b) {
        EXPECT_GE(p.x, 100.0 - 1e-4);
        if (std::abs(p.x - 100.0) < 1e-4) b_edge.push_back(p.y);
    }
    std::sort(a_edge.begin(), a_edge.end());
    std::sort(b_edge.begin(), b_edge.end());
    // Neighbouring quads repeat their corners, so equal heights are merged. std::unique only
    // compares adjacent values, which is why the sort comes first.
    a_edge.erase(std::unique(a_edge.begin(), a_edge.end(), [](double x, double y) { return std::abs(x - y) < 1e-4; }),
                 a_edge.end());
    b_edge.erase(std::unique(b_edge.begin(), b_edge.end(), [](double x, double y) { return std::abs(x - y) < 1e-4; }),
                 b_edge.end());
    // What remains is one upper and one lower corner on the joint. A third height would mean a
    // corner that the other piece does not share.
    ASSERT_EQ(a_edge.size(), 2u);
    ASSERT_EQ(b_edge.size(), 2u);
    EXPECT_NEAR(a_edge[0], b_edge[0], 1e-4);
    EXPECT_NEAR(a_edge[1], b_edge[1], 1e-4);

    // Along the 45 degree stretch it is as thick, measured upright, as a 20 px stroke there.
    const std::vector<Vec2> first_column = {a[0], a[3]};
    // a[0] and a[3] are the upper and lower corner at the line's first point. A 20 px stroke at 45
    // degrees measures 20 / cos 45, about 28.3 px, straight up.
    EXPECT_NEAR(std::abs(first_column[0].y - first_column[1].y), 20.0 * std::sqrt(2.0), 1e-6);
}

}  // namespace
}  // namespace zk
