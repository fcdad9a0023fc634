// A letter on the track: taken by the chassis only and once, its tile style by biome, and
// which tiles move with the animation clock.
#include "ingles/LetterPickup.h"

#include "support/TestCanvas.h"
#include "tracks/TrackObjectsFixture.h"
#include "ui/UITheme.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk::test {
namespace {

// Adds a letter and a way to photograph tiles to the track objects fixture, which supplies the
// tree, the wheel and the chassis.
class LetterPickupTest : public TrackObjectsTest {
protected:
    // `log` receives the letter's index at every `picked` signal, so it shows both which letter
    // reported and how often.
    LetterPickup* letter(int index, const std::string& text) {
        auto* l = add<LetterPickup>("Letter");
        l->build(index, text, {400, -70});
        l->picked.connect([this](int i) { log.push_back(i); });
        return l;
    }

    // What a tile of this style draws at time t, vertex by vertex.
    std::vector<CanvasVertex> tile(const char* kind, double t) {
        auto* canvas = tree.root()->make_child<TestCanvas>();
        // `paint` is only stored here and runs during renderer.draw, so style and time are
        // captured by value.
        canvas->paint = [kind, t](TestCanvas& c) { LetterPickup::draw_tile(c, kind, "A", t); };
        Renderer renderer(std::make_unique<RecordingBackend>());
        renderer.draw(*tree.root(), {1280, 720});
        // The vertices are copied out before the canvas that holds them leaves the tree.
        std::vector<CanvasVertex> out = canvas->draw_list().vertices();
        // One test calls this many times; taking the canvas out leaves the root as it was for the
        // next picture.
        tree.root()->remove_child(canvas);
        return out;
    }

    std::vector<int> log;
};

// Compares position and colour exactly, without a tolerance: the same style at the same time must
// give identical numbers. The size check comes first so that b[i] stays in range.
bool same(const std::vector<CanvasVertex>& a, const std::vector<CanvasVertex>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].position() != b[i].position() || a[i].rgba != b[i].rgba) return false;
    }
    return true;
}

TEST_F(LetterPickupTest, OnlyTheChassisTakesALetterAndOnlyOnce) {
    LetterPickup* l = letter(3, "K");
    // The index is also the starting point of the animation clock: letter 3 starts at 3.0.
    EXPECT_DOUBLE_EQ(l->anim_time(), 3.0) << "the letters of a word bob out of step";
    move(*wheel, {400, -70});
    EXPECT_TRUE(log.empty()) << "a wheel takes nothing";
    EXPECT_FALSE(l->taken());

    move(*chassis, {400, -70});
    EXPECT_EQ(log, std::vector<int>{3});
    EXPECT_TRUE(l->taken());
    EXPECT_FALSE(l->is_visible());
    // Taken and hidden hold right after the contact; the end of monitoring is checked only after a
    // step.
    step();
    EXPECT_FALSE(l->is_monitoring());

    // Leaving and coming back makes a second contact, which a letter still reporting would log.
    move(*chassis, AWAY);
    move(*chassis, {400, -70});
    EXPECT_EQ(log, std::vector<int>{3}) << "a taken letter never reports again";
}

TEST(LetterPickupStyle, EachBiomeHasItsTileAndAnyOtherACoin) {
    // Two biomes may share a style, as "nieve" and "navidad" do. The "moneda" rows, the empty name
    // among them, cover the fallback.
    const struct {
        const char* biome;
        const char* style;
    } cases[] = {{"selva", "piedra"},   {"cavernas", "cristal"},  {"cielo", "nube"},     {"piramide", "jeroglifo"},
                 {"fabrica", "engranaje"}, {"oceano", "perla"},  {"nieve", "hielo"},    {"navidad", "hielo"},
                 {"noche", "fantasma"}, {"halloween", "fantasma"}, {"luna", "placa"},    {"ciudad", "neon"},
                 {"volcan", "lava"},    {"otono", "hoja"},        {"sakura", "flor"},   {"sabana", "madera"},
                 {"valle", "moneda"},   {"desierto", "moneda"},   {"playa", "moneda"},  {"", "moneda"}};
    for (const auto& c : cases) EXPECT_EQ(LetterPickup::style_for(c.biome), c.style) << c.biome;
}

TEST_F(LetterPickupTest, OnlyTheGearAndTheGlowingTilesMoveWithTheClock) {
    UITheme::install();
    const struct {
        const char* style;
        bool moves;
    } cases[] = {{"engranaje", true}, {"cristal", true}, {"lava", true},   {"piedra", false}, {"nube", false},
                 {"jeroglifo", false}, {"perla", false}, {"hielo", false},  {"fantasma", false}, {"placa", false},
                 {"hoja", false},     {"flor", false},   {"madera", false}, {"neon", false},     {"moneda", false}};
    for (const auto& c : cases) {
        const std::vector<CanvasVertex> at0 = tile(c.style, 0.0);
        EXPECT_FALSE(at0.empty()) << c.style;
        // Two pictures 0.7 apart decide whether a style moves. An animation repeating exactly
        // after 0.7 would pass for a still one, so keep that in mind when changing a period.
        EXPECT_EQ(!same(at0, tile(c.style, 0.7)), c.moves) << c.style;
    }
    EXPECT_TRUE(same(tile("no_such_style", 0.0), tile("moneda", 0.0))) << "an unknown style draws the coin";
}

}  // namespace
}  // namespace zk::test
