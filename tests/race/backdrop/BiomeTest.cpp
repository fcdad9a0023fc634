// The biome table: every id the backdrop knows, what each shows, and what unknown ids get.
#include "race/backdrop/Biome.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zk {
namespace {

using Sky = Biome::Sky;
using Life = Biome::SkyLife;
using P = Biome::Particles;
using S = Biome::Silhouette;

// An id repeated in place of another would leave the table's size at 21 but the set at 20, so both
// counts are checked.
TEST(Biome, TheTableKnowsTwentyOneDistinctIds) {
    std::set<std::string_view> ids;
    for (const Biome& b : Biome::all()) ids.insert(b.id);
    EXPECT_EQ(Biome::all().size(), 21u);
    EXPECT_EQ(ids.size(), 21u);
    // Fifteen of the ids are asked for by name; one that of() could not find and answered with
    // another entry would come back under a different id.
    for (const std::string_view id : {"valle", "volcan", "sakura", "sabana", "nieve", "halloween", "playa", "cavernas",
                                      "cielo", "noche", "oceano", "luna", "fabrica", "navidad", "ciudad"}) {
        EXPECT_EQ(Biome::of(id).id, id);
    }
}

// What one id is expected to give: clouds and fog are compared with has_clouds() and has_fog(),
// the other columns with fields of the same entry.
struct Row {
    const char* id;
    Sky sky;
    bool clouds;
    Life life;
    bool fog;
    P particles;
    S foreground;
};

TEST(Biome, EachIdLooksUpItsSkyLifeFogParticlesAndSilhouettes) {
    // In these rows clouds are off exactly where the sky is NONE. Fog follows no such rule:
    // navidad and ciudad both have a night sky, but of the two just navidad has fog.
    const Row rows[] = {
        {"valle", Sky::SUN, true, Life::BIRDS, true, P::NONE, S::GRASS},
        {"estadio", Sky::SUN, true, Life::BIRDS, false, P::NONE, S::GRASS},
        {"nieve", Sky::SUN, true, Life::NONE, true, P::SNOW, S::GRASS},
        {"navidad", Sky::NIGHT, true, Life::NONE, true, P::SNOW, S::GRASS},
        {"halloween", Sky::NIGHT, true, Life::BATS, true, P::NIGHT_FIREFLIES, S::GRASS},
        {"ciudad", Sky::NIGHT, true, Life::AIRCRAFT, false, P::NONE, S::GRASS},
        {"luna", Sky::NIGHT, true, Life::SHOOTING_STAR, false, P::NONE, S::GRASS},
        {"oceano", Sky::NONE, false, Life::NONE, true, P::UNDERWATER, S::KELP},
        {"volcan", Sky::NONE, false, Life::NONE, true, P::EMBERS_AND_ASH, S::STALAGMITES},
        {"cavernas", Sky::NONE, false, Life::NONE, true, P::FIREFLIES, S::STALAGMITES},
        {"fabrica", Sky::NONE, false, Life::NONE, true, P::SPARKS, S::STALAGMITES},
        {"sakura", Sky::SUN, true, Life::BIRDS, true, P::PETALS, S::GRASS},
        // Unknown ids: the sun and clouds, and nothing else of their own.
        {"marte", Sky::SUN, true, Life::NONE, false, P::NONE, S::GRASS},
    };
    for (const Row& r : rows) {
        const Biome& b = Biome::of(r.id);
        EXPECT_EQ(b.sky, r.sky) << r.id;
        EXPECT_EQ(b.has_clouds(), r.clouds) << r.id;
        EXPECT_EQ(b.sky_life, r.life) << r.id;
        EXPECT_EQ(b.has_fog(), r.fog) << r.id;
        EXPECT_EQ(b.particles, r.particles) << r.id;
        EXPECT_EQ(b.foreground, r.foreground) << r.id;
    }
    // Row has no column for the kind of night, which tells apart ids that share Sky::NIGHT.
    EXPECT_EQ(Biome::of("halloween").night, Biome::Night::ORANGE_MOON);
    EXPECT_EQ(Biome::of("luna").night, Biome::Night::EARTH);
    EXPECT_EQ(Biome::of("navidad").night, Biome::Night::AURORA);
    // Colours are compared exactly, without a tolerance. The parentheses keep the commas inside
    // the braces from splitting the macro's arguments.
    EXPECT_EQ(Biome::of("selva").glow, (Color{0.9, 1.0, 0.5}));
    EXPECT_EQ(Biome::of("cavernas").glow, (Color{0.7, 0.9, 1.0}));
}

}  // namespace
}  // namespace zk
