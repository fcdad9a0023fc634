// Smooth fractal simplex noise with a seed. Values lie in about -1..1.
#pragma once

#include <array>
#include <cstdint>

namespace zk {

struct NoiseSettings {
    double frequency = 0.01;  // per unit of input
    int octaves = 3;
    double lacunarity = 2.0;  // frequency factor per octave
    double gain = 0.5;        // weight factor per octave
    std::uint32_t seed = 0;
};

class SimplexNoise {
public:
    explicit SimplexNoise(const NoiseSettings& settings = {});

    const NoiseSettings& settings() const { return _settings; }

    // The fractal sum, normalised by the octaves' total weight.
    double fractal(double x, double y) const;
    // Periodic in x with period width and in y with period height, for tiles without seams:
    // the plane is wrapped onto a torus in four dimensions.
    double fractal_tileable(double x, double y, double width, double height) const;

    // One octave.
    double noise2(double x, double y) const;
    double noise4(double x, double y, double z, double w) const;

private:
    int _perm_at(int i) const { return _perm[static_cast<std::size_t>(i & 511)]; }

    NoiseSettings _settings;
    std::array<std::uint8_t, 512> _perm{};
};

}  // namespace zk
