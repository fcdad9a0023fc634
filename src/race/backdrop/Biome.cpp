/*
 * Holds the fixed table of biome rows and finds a row by its id. The rows are compile-time
 * constants in static storage, so the references and the span handed out stay valid for the whole
 * run and can be kept without copying. A lookup cannot fail: an unknown id gets a row too. The
 * number of rows is part of the array's type, so a new biome needs that number raised.
 */
#include "race/backdrop/Biome.h"

#include <array>

namespace zk {

namespace {

using Sky = Biome::Sky;
using Night = Biome::Night;
using Life = Biome::SkyLife;
using P = Biome::Particles;
using S = Biome::Silhouette;

// Fills colour columns that a row has no use for: where it stands as the fog colour the strength
// is 0, so has_fog is false.
constexpr Color NO_COLOR{0.0, 0.0, 0.0, 0.0};
constexpr Color WARM_FOG{1.0, 0.85, 0.7};
constexpr Color SNOW_FOG{0.9, 0.95, 1.0};
// BackdropLife reads a row's glow for FIREFLIES but draws NIGHT_FIREFLIES in colours of its own,
// so a change here reaches its selva fireflies and not its night ones.
constexpr Color NIGHT_GLOW{0.9, 1.0, 0.5};

// id, sky, night, sky life, fog strength, fog colour, particles, glow, foreground.
constexpr std::array<Biome, 21> BIOMES = {{
    {"valle", Sky::SUN, Night::MOON, Life::BIRDS, 0.08, WARM_FOG, P::NONE, NO_COLOR, S::GRASS},
    {"desierto", Sky::SUN, Night::MOON, Life::BIRDS, 0.08, WARM_FOG, P::NONE, NO_COLOR, S::GRASS},
    {"parque", Sky::SUN, Night::MOON, Life::BIRDS, 0.08, WARM_FOG, P::NONE, NO_COLOR, S::GRASS},
    {"playa", Sky::SUN, Night::MOON, Life::BIRDS, 0.1, {1.0, 0.95, 0.85}, P::NONE, NO_COLOR, S::GRASS},
    {"estadio", Sky::SUN, Night::MOON, Life::BIRDS, 0.0, NO_COLOR, P::NONE, NO_COLOR, S::GRASS},
    {"selva", Sky::SUN, Night::MOON, Life::BIRDS, 0.18, {0.75, 1.0, 0.85}, P::FIREFLIES, NIGHT_GLOW, S::GRASS},
    {"cielo", Sky::SUN, Night::MOON, Life::BIRDS, 0.0, NO_COLOR, P::NONE, NO_COLOR, S::GRASS},
    {"piramide", Sky::SUN, Night::MOON, Life::BIRDS, 0.0, NO_COLOR, P::NONE, NO_COLOR, S::GRASS},
    {"sakura", Sky::SUN, Night::MOON, Life::BIRDS, 0.14, {1.0, 0.85, 0.92}, P::PETALS, NO_COLOR, S::GRASS},
    {"otono", Sky::SUN, Night::MOON, Life::BIRDS, 0.2, {0.95, 0.75, 0.5}, P::LEAVES, NO_COLOR, S::GRASS},
    {"sabana", Sky::SUN, Night::MOON, Life::BIRDS, 0.16, {1.0, 0.88, 0.55}, P::DUST, NO_COLOR, S::GRASS},
    {"nieve", Sky::SUN, Night::MOON, Life::NONE, 0.22, SNOW_FOG, P::SNOW, NO_COLOR, S::GRASS},
    {"halloween", Sky::NIGHT, Night::ORANGE_MOON, Life::BATS, 0.2, {0.55, 0.45, 0.8}, P::NIGHT_FIREFLIES, NIGHT_GLOW,
     S::GRASS},
    {"noche", Sky::NIGHT, Night::MOON, Life::NONE, 0.2, {0.5, 0.6, 0.9}, P::NIGHT_FIREFLIES, NIGHT_GLOW, S::GRASS},
    {"ciudad", Sky::NIGHT, Night::MOON, Life::AIRCRAFT, 0.0, NO_COLOR, P::NONE, NO_COLOR, S::GRASS},
    {"navidad", Sky::NIGHT, Night::AURORA, Life::NONE, 0.22, SNOW_FOG, P::SNOW, NO_COLOR, S::GRASS},
    {"luna", Sky::NIGHT, Night::EARTH, Life::SHOOTING_STAR, 0.0, NO_COLOR, P::NONE, NO_COLOR, S::GRASS},
    {"oceano", Sky::NONE, Night::MOON, Life::NONE, 0.22, {0.3, 0.8, 0.9}, P::UNDERWATER, NO_COLOR, S::KELP},
    {"volcan", Sky::NONE, Night::MOON, Life::NONE, 0.22, {0.9, 0.3, 0.1}, P::EMBERS_AND_ASH, NO_COLOR, S::STALAGMITES},
    {"cavernas", Sky::NONE, Night::MOON, Life::NONE, 0.18, {0.5, 0.7, 1.0}, P::FIREFLIES, {0.7, 0.9, 1.0},
     S::STALAGMITES},
    {"fabrica", Sky::NONE, Night::MOON, Life::NONE, 0.16, {0.85, 0.8, 0.75}, P::SPARKS, NO_COLOR, S::STALAGMITES},
}};

constexpr Biome FALLBACK{"", Sky::SUN, Night::MOON, Life::NONE, 0.0, NO_COLOR, P::NONE, NO_COLOR, S::GRASS};

}  // namespace

const Biome& Biome::of(std::string_view id) {
    // b has to be a reference: a copy would die with the loop and leave the caller a dangling
    // result. The match is exact, so "Luna" misses the row "luna".
    for (const Biome& b : BIOMES) {
        if (b.id == id) return b;
    }
    return FALLBACK;
}

std::span<const Biome> Biome::all() { return BIOMES; }

// of() returns this same object, so comparing addresses tells an unknown id from a known one.
const Biome& Biome::fallback() { return FALLBACK; }

}  // namespace zk
