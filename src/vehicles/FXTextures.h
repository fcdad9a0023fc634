// Small effect images made pixel by pixel at first use and kept for the run: mud and blood
// splats, rocks and earth clods. Each is repeatable: its shape is seeded from its cache key, so
// the same request gives the same pixels on every run and platform. Static members only.
#pragma once

#include "engine/math/Color.h"

#include <memory>
#include <string>
#include <string_view>

namespace zk {

class Texture;

class FXTextures {
public:
    static constexpr int SPLAT_SIZE = 56;
    static constexpr int SPLAT_VARIANTS = 4;
    static constexpr int ROCK_WIDTH = 72;
    static constexpr int ROCK_HEIGHT = 56;
    static constexpr int ROCK_VARIANTS = 6;
    static constexpr int CLOD_SIZE = 24;
    static constexpr int CLOD_VARIANTS = 4;
    static constexpr Color DEFAULT_ROCK_TINT{0.5, 0.46, 0.44};

    FXTextures() = delete;

    // kind "mud" or "blood" (anything else is shaded like blood). Variants are taken modulo
    // their count, negative ones too, so any integer picks a valid image.
    static std::shared_ptr<const Texture> splat(std::string_view kind, int variant);
    static std::shared_ptr<const Texture> rock(int variant, const Color& tint = DEFAULT_ROCK_TINT);
    static std::shared_ptr<const Texture> clod(int variant, const Color& tint);

    // The tint as it enters a key: six lowercase hex digits, each channel rounded to 0..255.
    static std::string tint_hex(const Color& tint);
};

}  // namespace zk
