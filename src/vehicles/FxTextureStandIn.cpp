/*
 * Builds simple splat and smoke textures on first request and returns the same shared pointer
 * afterwards. Splats live in a fixed array indexed by kind and wrapped variant, and smoke has a
 * single static slot.
 */
#include "vehicles/FxTextureStandIn.h"

#include "core/StableHash.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

#include <array>
#include <cmath>

namespace zk {

namespace {

constexpr int SPLAT_VARIANTS = 4;

// The phases depend on the variant alone, so blood and mud of one variant share an outline and
// differ in colour. The rim stays between 0.22 and 0.38, which keeps the division for shade away
// from zero and the soft edge inside the image.
std::shared_ptr<const Texture> make_splat(bool blood, int variant) {
    const Color base = blood ? Color{0.62, 0.04, 0.07} : Color{0.3, 0.19, 0.1};
    const int n = FxTextureStandIn::SPLAT_SIZE;
    const double p1 = TAU * StableHash::sine(variant, 1.0);
    const double p2 = TAU * StableHash::sine(variant, 2.0);
    Image img(n, n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const Vec2 u{(x + 0.5) / n - 0.5, (y + 0.5) / n - 0.5};
            const double a = u.angle();
            const double rim = 0.3 + 0.05 * std::sin(3.0 * a + p1) + 0.03 * std::sin(5.0 * a + p2);
            const double cover = smoothstep(rim + 0.03, rim - 0.03, u.length());
            const double shade = clampd(u.length() / rim, 0.0, 1.0);
            const Color c = base.lightened(0.18 * (1.0 - shade)).darkened(0.25 * shade);
            img.set_pixel(x, y, c.with_alpha(0.92 * cover));
        }
    }
    return Texture::create(std::move(img), {TextureFilter::LINEAR, true});
}

}  // namespace

std::shared_ptr<const Texture> FxTextureStandIn::splat(std::string_view kind, int variant) {
    static std::array<std::shared_ptr<const Texture>, 2 * SPLAT_VARIANTS> cache;
    const bool blood = kind == "blood";
    const int v = static_cast<int>(posmod(variant, SPLAT_VARIANTS));
    // Mud takes slots 0 to 3 and blood 4 to 7: blood with variant -1 wraps to 3 and lands in slot
    // 7.
    auto& slot = cache[static_cast<std::size_t>((blood ? SPLAT_VARIANTS : 0) + v)];
    if (!slot) slot = make_splat(blood, v);
    return slot;
}

std::shared_ptr<const Texture> FxTextureStandIn::smoke() {
    static std::shared_ptr<const Texture> cache;
    if (cache) return cache;
    const int n = SMOKE_SIZE;
    Image img(n, n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const double d = Vec2{x + 0.5 - n * 0.5, y + 0.5 - n * 0.5}.length() / (n * 0.5);
            // Alpha is 1 - d raised to 1.4, about 0.38 halfway out. Corners have d near 1.4, and
            // the clamp is needed because pow of a negative base with a fractional exponent is
            // NaN.
            img.set_pixel(x, y, Color{1, 1, 1, std::pow(clampd(1.0 - d, 0.0, 1.0), 1.4)});
        }
    }
    cache = Texture::create(std::move(img), {TextureFilter::LINEAR, true});
    return cache;
}

}  // namespace zk
