/*
 * Paints splats, rocks and clods pixel by pixel and keeps each finished texture in a process-wide
 * map. A request wraps its variant, builds a text key and asks cached for it, which runs the
 * matching make function only when the slot is empty. The same key seeds the random draws, so
 * changing a key's text changes the picture as well as the cache entry. Every shape is a wavy
 * outline in polar form, with smoothstep turning distance from that outline into soft alpha.
 */
#include "vehicles/FXTextures.h"

#include "core/StableHash.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Vec2.h"
#include "engine/os/Rng.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <unordered_map>

namespace zk {

namespace {


// C++ keeps the sign of the dividend in a remainder, hence the second step: with count 4, -1 gives
// -1, then 3, while 5 gives 1. The count must be positive.
int wrap_variant(int variant, int count) {
    return ((variant % count) + count) % count;
}

// Uniform draws seeded from the key, taken in the order the recipe names them.
class KeyedDraws {
public:
    // The generator advances with each draw, so adding, removing or swapping a draw changes all
    // values after it. Callers store draws in separate statements because C++ leaves the
    // evaluation order of function arguments open.
    explicit KeyedDraws(const std::string& key) : _rng(StableHash::of_text(key)) {}
    double range(double lo, double hi) { return lo + (hi - lo) * _rng.randf(); }
    double angle() { return range(0.0, TAU); }

private:
    Rng _rng;
};

// u: the pixel centre relative to the image centre, in image fractions.
Vec2 centred(int x, int y, int size) {
    return {(x + 0.5) / size - 0.5, (y + 0.5) / size - 0.5};
}

// The outline radius is 0.25 of the image plus three sine waves, so it stays between 0.178 and
// 0.322. The waves use whole multiples of the angle, which makes the outline close without a seam.
Image make_splat(std::string_view kind, const std::string& key) {
    constexpr int N = FXTextures::SPLAT_SIZE;
    const bool mud = kind == "mud";
    const Color base = mud ? Color{0.3, 0.19, 0.1} : Color{0.62, 0.04, 0.07};
    KeyedDraws draws(key);
    const double p1 = draws.angle();
    const double p2 = draws.angle();
    const double p3 = draws.angle();
    struct Drop {
        Vec2 centre;  // image fractions
        double size;
    };
    // Loose droplets around the blob. The farthest centre lies 0.42 out and the widest soft edge
    // adds 0.045 + 0.02, so a droplet ends at 0.485, inside the image border at 0.5.
    std::array<Drop, 4> drops;
    for (Drop& drop : drops) {
        const double a = draws.angle();
        const double rx = draws.range(0.34, 0.42);
        const double ry = draws.range(0.34, 0.42);
        drop.size = draws.range(0.025, 0.045);
        drop.centre = {0.5 + std::cos(a) * rx, 0.5 + std::sin(a) * ry};
    }
    const double shine = kind == "blood" ? 0.35 : 0.18;

    Image image(N, N);
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            const Vec2 u = centred(x, y, N);
            const double ang = u.angle();
            const double len = u.length();
            const double rim = 0.25 + 0.035 * std::sin(3.0 * ang + p1) + 0.025 * std::sin(5.0 * ang + p2) +
                               0.012 * std::sin(8.0 * ang + p3);
            // The larger edge comes first so that coverage falls from 1 inside the rim to 0
            // outside it.
            double coverage = smoothstep(rim + 0.025, rim - 0.025, len);
            for (const Drop& drop : drops) {
                const double e = Vec2{x + 0.5, y + 0.5}.distance_to(drop.centre * N) / N;
                // Taking the maximum merges a droplet with the blob where they overlap, without
                // adding their alphas.
                coverage = std::max(coverage, smoothstep(drop.size + 0.02, drop.size - 0.01, e));
            }
            // 0 at the centre and 1 from the rim outwards, so droplets beyond the rim take the
            // darkest shade.
            const double t = clampd(len / std::max(rim, 0.01), 0.0, 1.0);
            Color c = base.lightened(0.18 * (1.0 - t)).darkened(0.25 * t);
            const double h = smoothstep(0.07, 0.0, (u - Vec2{-0.07, -0.07}).length());
            c = c.lerp(Color::WHITE, h * shine);
            image.set_pixel(x, y, c.with_alpha(0.92 * coverage));
        }
    }
    return image;
}

// Shades the outline as a dome lit from the upper right. The tint is in the key too, so another
// tint also gives another shape.
Image make_rock(const Color& tint, const std::string& key) {
    constexpr int W = FXTextures::ROCK_WIDTH;
    constexpr int H = FXTextures::ROCK_HEIGHT;
    // Rows below this share of the height fade out: the rock's flat bottom.
    constexpr double FADE_FROM = 0.88;
    KeyedDraws draws(key);
    const double squash = draws.range(0.62, 0.9);
    const double ph0 = draws.angle();
    const double ph1 = draws.angle();
    const double ph2 = draws.angle();
    const double ph3 = draws.angle();
    const double light_len = std::sqrt(0.55 * 0.55 + 0.83 * 0.83 + 0.7 * 0.7);
    const std::array<double, 3> light = {0.55 / light_len, -0.83 / light_len, 0.7 / light_len};
    const Color dark = tint.darkened(0.45);
    const Color bright = tint.lightened(0.28);

    Image image(W, H);
    for (int y = 0; y < H; ++y) {
        const double row = static_cast<double>(y) / H;
        for (int x = 0; x < W; ++x) {
            // The centre sits at 62% of the height, and dividing by squash flattens the shape.
            // With squash 0.9 the last row is only about 0.82 out, short of the mean radius 0.86,
            // so the outline would be cut off hard there without the fade below.
            const Vec2 u{(x + 0.5) / W - 0.5, ((y + 0.5) / H - 0.62) / squash};
            const double d = 2.0 * u.length();
            const double ang = u.angle();
            const double r = 0.86 + 0.07 * std::sin(2.0 * ang + ph0) + 0.05 * std::sin(3.0 * ang + ph1) +
                             0.03 * std::sin(6.0 * ang + ph2);
            double coverage = smoothstep(r + 0.04, r - 0.04, d);
            if (row > FADE_FROM) {
                coverage *= smoothstep(1.0, 0.9, row);
            }
            if (coverage <= 0.0) {
                continue;  // stays transparent black
            }
            // q runs from 0 at the centre to 1 at the outline, and z is the height of a unit dome
            // there. At the centre the normal points straight at the viewer, so lit is 0.7 /
            // 1.217, about 0.58.
            const double q = clampd(d / r, 0.0, 1.0);
            const double z = std::sqrt(std::max(0.0, 1.0 - q * q));
            const double nx = 1.6 * u.x;
            const double ny = 1.6 * u.y;
            const double n_len = std::sqrt(nx * nx + ny * ny + z * z);
            const double lit = n_len > 0.0 ? clampd((nx * light[0] + ny * light[1] + z * light[2]) / n_len, 0.0, 1.0) : 0.0;
            // Grain of at most 0.06 per channel, tied to pixel indices rather than image
            // fractions.
            const double g = 0.06 * std::sin(1.7 * x + ph3) * std::sin(2.1 * y + ph1);
            Color c = dark.lerp(bright, lit) + Color{g, g, g, 0.0};
            // Darkens a thin wavy crack by up to 22%, where u.y comes within 0.03 of the sine
            // curve.
            const double k = smoothstep(0.03, 0.0, std::abs(0.5 * std::sin(5.0 * u.x + 3.0 * u.y + ph2) + 0.2 - u.y));
            c = c.darkened(0.22 * k);
            image.set_pixel(x, y, c.with_alpha(coverage));
        }
    }
    return image;
}

Image make_clod(const Color& tint, const std::string& key) {
    constexpr int N = FXTextures::CLOD_SIZE;
    KeyedDraws draws(key);
    const double p = draws.angle();
    const Color dark = tint.darkened(0.3);
    const Color bright = tint.lightened(0.2);

    Image image(N, N);
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            const Vec2 u = centred(x, y, N);
            // Ranges from 0.31 to 0.41, so even the soft edge ends at 0.46 and the border stays
            // transparent.
            const double r = 0.36 + 0.05 * std::sin(3.0 * u.angle() + p);
            const double coverage = smoothstep(r + 0.05, r - 0.05, u.length());
            const double lit = clampd(0.5 - 1.2 * (0.55 * u.x - 0.83 * u.y), 0.0, 1.0);
            image.set_pixel(x, y, dark.lerp(bright, lit).with_alpha(coverage));
        }
    }
    return image;
}

// The run's cache: made on first request, never emptied.
std::shared_ptr<const Texture> cached(const std::string& key, const std::function<Image()>& make) {
    static std::unordered_map<std::string, std::shared_ptr<const Texture>> cache;
    // A new key starts with a null slot. The test is on the pointer, not on the key, so a null
    // result would be made again at the next request.
    auto& slot = cache[key];
    if (!slot) {
        slot = Texture::create(make());
    }
    return slot;
}

}  // namespace

std::string FXTextures::tint_hex(const Color& tint) {
    const auto byte = [](double channel) {
        // Non-finite channels become 0 before rounding, and the clamp keeps each value within two
        // hex digits. The default rock tint gives 807570.
        return static_cast<unsigned>(std::lround(clampd(is_finite(channel) ? channel : 0.0, 0.0, 1.0) * 255.0));
    };
    // Six digits and the terminating zero need seven bytes.
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02x%02x%02x", byte(tint.r), byte(tint.g), byte(tint.b));
    return hex;
}

std::shared_ptr<const Texture> FXTextures::splat(std::string_view kind, int variant) {
    const std::string key = std::string(kind) + "_splat_" + std::to_string(wrap_variant(variant, SPLAT_VARIANTS));
    return cached(key, [&] { return make_splat(kind, key); });
}

std::shared_ptr<const Texture> FXTextures::rock(int variant, const Color& tint) {
    // Tints that round to the same hex share one texture, painted with the tint of the first
    // request.
    const std::string key = "rock_" + std::to_string(wrap_variant(variant, ROCK_VARIANTS)) + "_" + tint_hex(tint);
    return cached(key, [&] { return make_rock(tint, key); });
}

std::shared_ptr<const Texture> FXTextures::clod(int variant, const Color& tint) {
    const std::string key = "clod_" + std::to_string(wrap_variant(variant, CLOD_VARIANTS)) + "_" + tint_hex(tint);
    return cached(key, [&] { return make_clod(tint, key); });
}

}  // namespace zk
