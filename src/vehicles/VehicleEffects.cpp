#include "vehicles/VehicleEffects.h"

#include "engine/math/MathUtil.h"
#include "engine/math/SimplexNoise.h"
#include "engine/math/Vec2.h"
#include "engine/render/Gradient.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

#include <cmath>

namespace zk {

namespace {

Image make_puff() {
    constexpr double HALF = 0.5 * VehicleEffects::PUFF_SIZE;
    const Gradient fade{{0.0, Color{1.0, 1.0, 1.0, 1.0}}, {1.0, Color{1.0, 1.0, 1.0, 0.0}}};
    return Image::radial_gradient(VehicleEffects::PUFF_SIZE, VehicleEffects::PUFF_SIZE, fade, {HALF, HALF}, HALF);
}

Image make_smoke() {
    constexpr int N = VehicleEffects::SMOKE_SIZE;
    constexpr double HALF = 0.5 * N;
    const SimplexNoise noise({.frequency = 0.045, .octaves = 4, .lacunarity = 2.0, .gain = 0.5, .seed = 7});
    Image image(N, N);
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            const double d = Vec2{x + 0.5, y + 0.5}.distance_to({HALF, HALF}) / HALF;
            const double f = std::pow(clampd(1.0 - d, 0.0, 1.0), 1.4);
            const double v = 0.5 + 0.5 * clampd(noise.fractal(x, y), -1.0, 1.0);
            image.set_pixel(x, y, Color{1.0, 1.0, 1.0, clampd(f * (0.25 + 1.1 * v * v), 0.0, 1.0)});
        }
    }
    return image;
}

}  // namespace

const std::shared_ptr<const Texture>& VehicleEffects::puff_texture() {
    static const std::shared_ptr<const Texture> puff = Texture::create(make_puff());
    return puff;
}

const std::shared_ptr<const Texture>& VehicleEffects::smoke_texture() {
    static const std::shared_ptr<const Texture> smoke = Texture::create(make_smoke());
    return smoke;
}

}  // namespace zk
