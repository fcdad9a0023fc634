// One chunk of ground: its collision, its drawing at terrain changes, its decoration cells and
// the shared grain tile.
#include "tracks/TerrainChunk.h"

#include "core/PhysLayers.h"
#include "engine/core/SceneTree.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/RecordingBackend.h"
#include "engine/render/Texture.h"
#include "engine/scene/Renderer.h"
#include "tracks/ArtSection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace zk {
namespace {

using Decor = TerrainChunk::Decor;

// The fill must differ clearly from that of the other terrains, because the blend test finds the
// mud vertices by their colour alone.
const Color MUD_FILL{0.3, 0.2, 0.1};

// Only the id, the bounce and two colours are set. Every id but "mud" shares one fill, so tests
// that tell terrains apart by colour need mud on one side.
std::shared_ptr<const TerrainData> terrain(const std::string& id, double bounce = 0.0) {
    auto t = std::make_shared<TerrainData>();
    t->id = id;
    t->bounce = bounce;
    t->color_fill = id == "mud" ? MUD_FILL : Color{0.5, 0.3, 0.2};
    t->color_top = {0.8, 0.5, 0.3};
    return t;
}

// Flat ground at y = 0 from x0, a point every 20 px.
std::vector<Vec2> ground(double x0, double width) {
    std::vector<Vec2> out;
    // The small allowance keeps the end point in despite rounding. A width of 1600 gives 81 points
    // and so 80 segments, the count the drawing tests build on.
    for (double x = x0; x <= x0 + width + 1e-9; x += 20.0) out.emplace_back(x, 0.0);
    return out;
}

// Holds one scene tree and one renderer per test. Chunks are added through add(), which builds and
// then draws the whole tree, so a chunk's draw list is already filled when the test gets the
// pointer. The tree owns the chunk.
class Chunk : public ::testing::Test {
protected:
    TerrainChunk* add(std::span<const Vec2> points, std::shared_ptr<const TerrainData> t, bool visual = true,
                      std::shared_ptr<const TerrainData> blend = nullptr, bool fade_end = false) {
        auto* chunk = tree.root()->make_child<TerrainChunk>();
        // 900 is the common bottom handed to every chunk made here; a test of a chunk's own bottom
        // has to call build itself.
        chunk->build(points, std::move(t), visual, 900.0, std::move(blend), fade_end);
        renderer.draw(*tree.root(), {1280, 720});
        return chunk;
    }

    // Alpha along one stratum (the fill darkened by `dark`): at its leftmost vertex, its
    // rightmost, and the least x from which it is at full strength; its vertex count.
    struct Alphas {
        // With no matching vertex first and last stay 0, which looks just like a full fade. Check
        // the vertex count before trusting them.
        double first = 0.0, last = 0.0, full_from = 0.0;
        std::size_t vertices = 0;
    };
    // Finds a stratum by its colour, since the draw list does not say which layer a polygon
    // belongs to. This works only while the three shades, and any other untextured polygon, differ
    // by more than the tolerance in red or green.
    static Alphas stratum(const DrawList& list, const Color& fill, double dark) {
        const Color want = fill.darkened(dark);
        Alphas a;
        double lo = 1e18, hi = -1e18;
        a.full_from = 1e18;
        for (const DrawCommand& c : list.commands()) {
            // The body and the blend carry the grain texture, so leaving out textured polygons
            // keeps them from being taken for strata.
            if (c.op != DrawOp::POLYGON || c.texture) continue;
            for (std::uint32_t i = c.first_vertex; i < c.first_vertex + c.vertex_count; ++i) {
                const Color col = list.vertices()[i].color();
                if (std::abs(col.r - want.r) > 0.005 || std::abs(col.g - want.g) > 0.005) continue;
                const Vec2 p = list.vertices()[i].position();
                ++a.vertices;
                // The comparison is strict, so among vertices at the same x the first one drawn
                // supplies the alpha.
                if (p.x < lo) {
                    lo = p.x;
                    a.first = col.a;
                }
                if (p.x > hi) {
                    hi = p.x;
                    a.last = col.a;
                }
                // Full strength is 0.75; the slightly lower limit allows for rounding in the
                // stored colour. If no vertex reaches it, full_from stays at 1e18 and fails any
                // comparison.
                if (col.a > 0.74) a.full_from = std::min(a.full_from, p.x);
            }
        }
        return a;
    }
    static constexpr double STRATA_DARK[] = {0.1, 0.22, 0.34};

    SceneTree tree;
    Renderer renderer{std::make_unique<RecordingBackend>()};
};

TEST_F(Chunk, CollidesAlongItsGroundLineWithTheTerrainsBounce) {
    // y grows downward: the line climbs 50 px, runs level and then drops 70 px below that.
    const std::vector<Vec2> pts = {{0, 0}, {100, -50}, {200, -50}, {300, 20}};
    TerrainChunk* chunk = add(pts, terrain("ice", 0.3), false);
    EXPECT_EQ(chunk->collision_layer(), PhysLayers::TERRAIN);
    EXPECT_EQ(chunk->collision_mask(), 0u);
    EXPECT_EQ(chunk->tag(), "ice");
    EXPECT_EQ(chunk->friction(), 1.0);
    EXPECT_EQ(chunk->bounce(), 0.3);
    ASSERT_EQ(chunk->shapes().size(), 1u);
    EXPECT_EQ(chunk->shapes()[0].kind, Shape2D::Kind::POLYLINE);
    EXPECT_EQ(chunk->shapes()[0].points, pts);
    for (const double x : {50.0, 150.0, 250.0}) {
        // One vertical ray through the middle of each segment, so a missing or misplaced segment
        // shows up at its own x.
        const auto hit = PhysicsWorld2D::of(tree).ray_cast({x, -500.0}, {x, 500.0}, PhysLayers::TERRAIN);
        ASSERT_TRUE(hit) << x;
        // The ground line written out: -25 at x = 50, -50 at 150, and -50 + 0.7 * 50 = -15 at 250.
        EXPECT_NEAR(hit->point.y, x < 100 ? -0.5 * x : (x < 200 ? -50.0 : -50.0 + 0.7 * (x - 200)), 0.05) << x;
        EXPECT_EQ(hit->tag, "ice");
    }
    // add() has drawn the tree by now, so an empty list means that the chunk drew nothing, not
    // that it was never asked.
    EXPECT_TRUE(chunk->draw_list().empty()) << "nothing drawn without visuals";
    EXPECT_EQ(chunk->child_count(), 0u);
}

TEST_F(Chunk, TheBottomIsTheCommonOneOrItsOwnLowestPointPlusTheFill) {
    const std::vector<Vec2> pts = {{0, 0}, {100, 40}, {200, 10}};
    auto* own = tree.root()->make_child<TerrainChunk>();
    own->build(pts, terrain("dirt"), false);
    // The lowest point is the one with the greatest y, 40, and not the last one.
    EXPECT_EQ(own->bottom(), 40.0 + TerrainChunk::FILL_DEPTH);
    EXPECT_EQ(add(pts, terrain("dirt"), false)->bottom(), 900.0);
}

TEST_F(Chunk, DecorationCellsAreAtLeast400PxWideExceptTheLast) {
    // Cuts fall at -600, -200 and 200, which leaves 200 to 300 for the last cell.
    const std::vector<Vec2> pts = ground(-1000.0, 1300.0);
    TerrainChunk* chunk = add(pts, terrain("dirt"));
    std::vector<Decor*> cells;
    for (const auto& child : chunk->children()) {
        // The crust is a child of the chunk as well, so the cells have to be picked out by type.
        if (auto* d = dynamic_cast<Decor*>(child.get())) cells.push_back(d);
    }
    ASSERT_EQ(cells.size(), 4u);  // 400, 400, 400 and the last 100 px
    for (const Decor* d : cells) {
        EXPECT_EQ(d->z_index(), TerrainChunk::DECOR_LAYER);
        for (const Decor::Record& r : d->records()) EXPECT_TRUE(r.p.x >= -1000.0 && r.p.x <= 300.0) << r.p.x;
    }
    // At negative x the image variants are negative remainders: the cells still draw images.
    const std::vector<DrawCommand>& first_cell = cells[0]->draw_list().commands();
    // The first cell covers -1000 to -600. In C++ -7 % 3 is -1, so an index taken straight from
    // the remainder would point before the first image.
    const auto textured = std::count_if(first_cell.begin(), first_cell.end(),
                                        [](const DrawCommand& c) { return c.texture != nullptr; });
    EXPECT_GT(textured, 0);
    auto* crust = dynamic_cast<ArtSection*>(chunk->find_child("Crust"));
    ASSERT_NE(crust, nullptr);
    EXPECT_EQ(crust->z_index(), TerrainChunk::CRUST_LAYER);
    EXPECT_FALSE(crust->draw_list().empty());

    // The shortest possible line, a single segment, must still get its crust and a cell although
    // it is far below 400 px.
    const std::vector<Vec2> two = {{0, 0}, {20, 0}};
    TerrainChunk* tiny = add(two, terrain("dirt"));
    EXPECT_EQ(tiny->child_count(), 2u) << "the crust and one cell";
}

TEST_F(Chunk, DecorationKindsFollowTheTerrainAndRepeat) {
    const std::vector<Vec2> pts = ground(0.0, 2000.0);
    // These are the complete sets. Snow has no decoration at all, so for it the loop over the
    // records has nothing to visit and the set stays empty.
    const std::map<std::string, std::set<Decor::Kind>> kinds = {
        {"dirt", {Decor::Kind::CLOD, Decor::Kind::PEBBLE, Decor::Kind::TUFT}},
        {"mud", {Decor::Kind::CLOD, Decor::Kind::GLOSS}},
        {"sand", {Decor::Kind::RIPPLE, Decor::Kind::PEBBLE}},
        {"rock", {Decor::Kind::STONE}},
        {"ice", {Decor::Kind::GLOSS}},
        {"snow", {}},
    };
    for (const auto& [id, allowed] : kinds) {
        // Two separate objects are filled from the same points, so anything left to chance or kept
        // from an earlier call would show as a difference.
        Decor a, b;
        a.generate(pts, *terrain(id));
        b.generate(pts, *terrain(id));
        std::set<Decor::Kind> seen;
        for (std::size_t i = 0; i < a.records().size(); ++i) {
            const Decor::Record& r = a.records()[i];
            seen.insert(r.k);
            EXPECT_EQ(r.p, b.records()[i].p) << id;
            EXPECT_EQ(r.s, b.records()[i].s) << id;
            EXPECT_GE(r.p.y, 0.0) << id << ": decorations lie on or in the ground";
        }
        // Equality works both ways: no kind that the terrain should not have, and none missing
        // over 2000 px.
        EXPECT_EQ(seen, allowed) << id;
    }
}

TEST_F(Chunk, AChunkBetweenEqualTerrainsDrawsNoBlendAndPlainStrata) {
    const std::vector<Vec2> pts = ground(0.0, 1600.0);
    TerrainChunk* chunk = add(pts, terrain("dirt"));
    const DrawList& list = chunk->draw_list();
    const auto grained = std::count_if(list.commands().begin(), list.commands().end(),
                                       [](const DrawCommand& c) { return c.texture == TerrainChunk::grain_texture(); });
    EXPECT_EQ(grained, 80) << "one body quad a segment, no blend";
    for (const double dark : STRATA_DARK) {
        const Alphas a = stratum(list, chunk->terrain().color_fill, dark);
        // Each stratum is one quad of four vertices per segment, 320 in all, with no extra ones
        // where a fade would begin.
        EXPECT_EQ(a.vertices, 80u * 4) << dark;
        EXPECT_NEAR(a.first, 0.75, 0.01);
        EXPECT_NEAR(a.last, 0.75, 0.01);
    }
}

TEST_F(Chunk, TerrainChangesBlendTheBodyAndFadeTheStrataOverTheirShare) {
    struct Case {
        double width;
        double fade_share;  // of the chunk's width: 130 px, at least 2% and at most 45%
    };
    // 1600 px takes the plain 130 px. At 200 px the share would be 0.65 and is cut to 0.45, or 90
    // px; at 8000 px it would be 0.016 and is raised to 0.02, or 160 px.
    for (const Case c : {Case{1600.0, 130.0 / 1600.0}, Case{200.0, 0.45}, Case{8000.0, 0.02}}) {
        const std::vector<Vec2> pts = ground(0.0, c.width);
        TerrainChunk* chunk = add(pts, terrain("dirt"), true, terrain("mud"), true);
        const DrawList& list = chunk->draw_list();
        const auto grained = std::count_if(list.commands().begin(), list.commands().end(), [](const DrawCommand& d) {
            return d.texture == TerrainChunk::grain_texture();
        });
        // Every segment has its body quad, and those within BLEND_LENGTH of the start get a second
        // grained quad in the previous terrain's colours. A narrower chunk therefore has two on
        // each segment.
        const double blend_quads = std::min(c.width, TerrainChunk::BLEND_LENGTH) / 20.0;
        EXPECT_EQ(grained, static_cast<long>(c.width / 20.0 + blend_quads)) << c.width;
        for (const double dark : STRATA_DARK) {
            const Alphas a = stratum(list, chunk->terrain().color_fill, dark);
            // Needed before the alphas are read, since a stratum that was not found also reports 0
            // at both ends.
            ASSERT_GT(a.vertices, 0u);
            EXPECT_NEAR(a.first, 0.0, 0.01) << c.width;
            EXPECT_NEAR(a.last, 0.0, 0.01) << c.width;
            // The tolerance is one ground segment: a fade ending at 90 px passes with its first
            // full vertex at 100.
            EXPECT_NEAR(a.full_from, c.fade_share * c.width, 20.0) << c.width;
        }
        // Narrower than the blend: the previous terrain still shows at the far end.
        if (c.width < TerrainChunk::BLEND_LENGTH) {
            double far_alpha = 0.0;
            for (const DrawCommand& d : list.commands()) {
                if (d.texture != TerrainChunk::grain_texture()) continue;
                for (std::uint32_t i = d.first_vertex; i < d.first_vertex + d.vertex_count; ++i) {
                    const CanvasVertex& v = list.vertices()[i];
                    // Body and blend vertices share positions and texture here, so the lightened
                    // mud red is what marks a vertex as the blend's upper edge.
                    const bool blend_top = std::abs(v.color().r - MUD_FILL.lightened(0.1).r) < 0.01;
                    if (v.position() == Vec2(c.width, 0.0) && blend_top) far_alpha = v.color().a;
                }
            }
            EXPECT_GT(far_alpha, 0.1);
        }
        // The next width starts at x = 0 again and add() draws the whole tree, so the old chunk
        // has to go first. Neither the chunk nor its list is used after this.
        tree.root()->remove_child(chunk);
    }
}

TEST(GrainTile, ASeamlessGreyTileFrom072ToWhite) {
    const std::shared_ptr<const Texture>& grain = TerrainChunk::grain_texture();
    ASSERT_NE(grain, nullptr);
    // The address is compared, not the content: all chunks must share one texture.
    EXPECT_EQ(grain.get(), TerrainChunk::grain_texture().get()) << "made once";
    EXPECT_EQ(grain->width(), TerrainChunk::GRAIN_SIZE);
    EXPECT_EQ(grain->height(), TerrainChunk::GRAIN_SIZE);
    EXPECT_TRUE(grain->options().repeat);
    const Image& img = grain->image();
    double lo = 1.0, hi = 0.0, inside = 0.0, across = 0.0;
    const int n = TerrainChunk::GRAIN_SIZE;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const Color c = img.pixel(x, y);
            EXPECT_EQ(c.r, c.g);
            lo = std::min(lo, c.r);
            hi = std::max(hi, c.r);
        }
        // Columns 100 and 101 stand for an ordinary step inside the tile. The last and the first
        // column become neighbours once it repeats, so their difference is the step across the
        // seam.
        inside += std::abs(img.pixel(100, y).r - img.pixel(101, y).r);
        across += std::abs(img.pixel(n - 1, y).r - img.pixel(0, y).r);
    }
    EXPECT_NEAR(lo, 0.72, 0.005);
    EXPECT_NEAR(hi, 1.0, 0.005);
    // Both sides are sums over all rows. The added 1.0 is slack for the whole column, not for one
    // pixel.
    EXPECT_LT(across, 2.0 * inside + 1.0) << "no seam where the tile repeats";
}

TEST(UndergroundStyle, SetForAllChunks) {
    EXPECT_EQ(TerrainChunk::underground_style(), "stones");
    TerrainChunk::set_underground_style("lava");
    EXPECT_EQ(TerrainChunk::underground_style(), "lava");
    // The style is shared by the whole process, so it has to be put back or later tests would
    // build their chunks with lava.
    TerrainChunk::set_underground_style("stones");
}

}  // namespace
}  // namespace zk
