// What a track's biome id shows around the race: its sky, the life in the sky, the fog and
// particles in front of the hills, and the silhouettes along the bottom of the screen. The image
// layers of the textured look have a table of their own (TexturedBackdrop).
#pragma once

#include "engine/math/Color.h"

#include <span>
#include <string_view>

namespace zk {

struct Biome {
    enum class Sky { SUN, NIGHT, NONE };  // NONE: a closed sky (caves, the sea, a factory)
    enum class Night { MOON, ORANGE_MOON, AURORA, EARTH };
    enum class SkyLife { NONE, BIRDS, BATS, AIRCRAFT, SHOOTING_STAR };
    enum class Particles { NONE, UNDERWATER, EMBERS_AND_ASH, LEAVES, PETALS, DUST, FIREFLIES, SPARKS, SNOW,
                           NIGHT_FIREFLIES };
    enum class Silhouette { GRASS, KELP, STALAGMITES };

    std::string_view id;
    Sky sky = Sky::SUN;
    Night night = Night::MOON;  // with a night sky
    SkyLife sky_life = SkyLife::NONE;
    double fog_strength = 0.0;  // 0: no fog
    Color fog_color;
    Particles particles = Particles::NONE;
    Color glow;  // fireflies
    Silhouette foreground = Silhouette::GRASS;

    // Clouds drift wherever the sky is open.
    bool has_clouds() const { return sky != Sky::NONE; }
    bool has_fog() const { return fog_strength > 0.0; }

    // The row of the id; an id outside the table gets the open-sky row without life.
    static const Biome& of(std::string_view id);
    // Every known id, in table order.
    static std::span<const Biome> all();
    // The row that unknown ids get.
    static const Biome& fallback();
};

}  // namespace zk
