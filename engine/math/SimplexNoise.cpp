/*
 * Sums seeded simplex noise over several octaves, in two dimensions for plain noise and in four
 * for noise that tiles. The constructor shuffles a permutation table with the seed; sampling only
 * reads it. noise2 and noise4 skew the point onto a grid of cells, find the corners of the simplex
 * around it, hash each corner to a gradient and add up their fading contributions. The two fractal
 * methods call them once per octave and divide by the total weight.
 */
#include "engine/math/SimplexNoise.h"

#include "engine/math/MathUtil.h"
#include "engine/os/Rng.h"

#include <cmath>
#include <numeric>

namespace zk {
namespace {

// F2 and F4 skew a point onto the whole-number grid, G2 and G4 undo it. That is why each further
// corner adds one more G to the offsets.
constexpr double F2 = 0.36602540378443864676;  // (sqrt(3) - 1) / 2
constexpr double G2 = 0.21132486540518711775;  // (3 - sqrt(3)) / 6
constexpr double F4 = 0.30901699437494742410;  // (sqrt(5) - 1) / 4
constexpr double G4 = 0.13819660112501051518;  // (5 - sqrt(5)) / 20

constexpr int GRAD2[8][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// The 32 edge midpoints of a 4D hypercube.
constexpr int GRAD4[32][4] = {
    {0, 1, 1, 1},  {0, 1, 1, -1},  {0, 1, -1, 1},  {0, 1, -1, -1},  {0, -1, 1, 1},  {0, -1, 1, -1},
    {0, -1, -1, 1}, {0, -1, -1, -1}, {1, 0, 1, 1},  {1, 0, 1, -1},  {1, 0, -1, 1},  {1, 0, -1, -1},
    {-1, 0, 1, 1}, {-1, 0, 1, -1}, {-1, 0, -1, 1}, {-1, 0, -1, -1}, {1, 1, 0, 1},  {1, 1, 0, -1},
    {1, -1, 0, 1}, {1, -1, 0, -1}, {-1, 1, 0, 1}, {-1, 1, 0, -1}, {-1, -1, 0, 1}, {-1, -1, 0, -1},
    {1, 1, 1, 0},  {1, 1, -1, 0},  {1, -1, 1, 0}, {1, -1, -1, 0}, {-1, 1, 1, 0}, {-1, 1, -1, 0},
    {-1, -1, 1, 0}, {-1, -1, -1, 0}};

// The cast cuts toward zero, so negative fractions need one less: -1.5 casts to -1 and returns -2,
// while -2.0 stays -2. The value must fit an int.
int fast_floor(double v) {
    const int i = static_cast<int>(v);
    return v < i ? i - 1 : i;
}

double corner2(int g, double x, double y) {
    double t = 0.5 - x * x - y * y;
    // Beyond the radius t is negative, and the squaring below would turn it into a positive
    // contribution.
    if (t < 0.0) return 0.0;
    t *= t;
    return t * t * (GRAD2[g & 7][0] * x + GRAD2[g & 7][1] * y);
}

double corner4(int g, const double (&d)[4]) {
    double t = 0.5 - d[0] * d[0] - d[1] * d[1] - d[2] * d[2] - d[3] * d[3];
    if (t < 0.0) return 0.0;
    t *= t;
    const int* gr = GRAD4[g & 31];
    return t * t * (gr[0] * d[0] + gr[1] * d[1] + gr[2] * d[2] + gr[3] * d[3]);
}

}  // namespace

SimplexNoise::SimplexNoise(const NoiseSettings& settings) : _settings(settings) {
    std::array<std::uint8_t, 256> p{};
    std::iota(p.begin(), p.end(), std::uint8_t{0});
    Rng rng(settings.seed);
    // Fisher-Yates shuffle: entry i swaps with one from 0..i, so the table keeps each value 0..255
    // exactly once.
    for (std::size_t i = p.size() - 1; i > 0; --i) {
        std::swap(p[i], p[rng.next_u32() % (i + 1)]);
    }
    // The second half repeats the first, so masking with 511 in _perm_at finds the same entry as
    // masking with 255, for negative indices too.
    for (std::size_t i = 0; i < _perm.size(); ++i) _perm[i] = p[i & 255];
}

double SimplexNoise::noise2(double x, double y) const {
    const double s = (x + y) * F2;
    const int i = fast_floor(x + s), j = fast_floor(y + s);
    const double t = (i + j) * G2;
    const double x0 = x - (i - t), y0 = y - (j - t);
    // The cell is cut into two triangles along its diagonal: x0 > y0 makes (1, 0) the middle
    // corner, otherwise it is (0, 1).
    const int i1 = x0 > y0 ? 1 : 0, j1 = 1 - i1;
    const double x1 = x0 - i1 + G2, y1 = y0 - j1 + G2;
    const double x2 = x0 - 1.0 + 2.0 * G2, y2 = y0 - 1.0 + 2.0 * G2;
    const int n0 = _perm_at(i + _perm_at(j));
    const int n1 = _perm_at(i + i1 + _perm_at(j + j1));
    const int n2 = _perm_at(i + 1 + _perm_at(j + 1));
    // 70 scales the sum of the three corners to about -1..1.
    return 70.0 * (corner2(n0, x0, y0) + corner2(n1, x1, y1) + corner2(n2, x2, y2));
}

double SimplexNoise::noise4(double x, double y, double z, double w) const {
    const double in[4] = {x, y, z, w};
    const double s = (x + y + z + w) * F4;
    int cell[4];
    for (int k = 0; k < 4; ++k) cell[k] = fast_floor(in[k] + s);
    const double t = (cell[0] + cell[1] + cell[2] + cell[3]) * G4;
    double d0[4];
    for (int k = 0; k < 4; ++k) d0[k] = in[k] - (cell[k] - t);

    // Rank the axes by their offset: it decides the order the simplex's corners are visited.
    int rank[4] = {0, 0, 0, 0};
    for (int a = 0; a < 4; ++a) {
        for (int b = a + 1; b < 4; ++b) {
            // Each pair gives one point to one axis, with ties going to the later one, so the
            // ranks are 0..3 without repeats.
            if (d0[a] > d0[b]) ++rank[a]; else ++rank[b];
        }
    }
    double sum = 0.0;
    for (int corner = 0; corner <= 4; ++corner) {
        int offset[4];
        double d[4];
        for (int k = 0; k < 4; ++k) {
            // Corner n has stepped along the n highest-ranked axes: ranks {3, 0, 2, 1} give corner
            // 2 the offset {1, 0, 1, 0}.
            offset[k] = corner == 0 ? 0 : (rank[k] >= 4 - corner ? 1 : 0);
            d[k] = d0[k] - offset[k] + corner * G4;
        }
        const int g = _perm_at(cell[0] + offset[0] +
                               _perm_at(cell[1] + offset[1] +
                                        _perm_at(cell[2] + offset[2] + _perm_at(cell[3] + offset[3]))));
        sum += corner4(g, d);
    }
    // With a radius of 0.5 the field is continuous across cells; 56 brings it to about -1..1.
    return 56.0 * sum;
}

double SimplexNoise::fractal(double x, double y) const {
    double sum = 0.0, weight = 1.0, total = 0.0, freq = _settings.frequency;
    for (int o = 0; o < _settings.octaves; ++o) {
        sum += weight * noise2(x * freq, y * freq);
        total += weight;
        weight *= _settings.gain;
        freq *= _settings.lacunarity;
    }
    return total > 0.0 ? sum / total : 0.0;
}

double SimplexNoise::fractal_tileable(double x, double y, double width, double height) const {
    // Each axis becomes a circle whose circumference is the period in noise units.
    const double ax = TAU * x / width, ay = TAU * y / height;
    double sum = 0.0, weight = 1.0, total = 0.0, freq = _settings.frequency;
    for (int o = 0; o < _settings.octaves; ++o) {
        // Only the radii change per octave, not the angles, so each octave closes after the same
        // width and height, whatever the lacunarity.
        const double rx = width * freq / TAU, ry = height * freq / TAU;
        sum += weight * noise4(rx * std::cos(ax), rx * std::sin(ax), ry * std::cos(ay),
                               ry * std::sin(ay));
        total += weight;
        weight *= _settings.gain;
        freq *= _settings.lacunarity;
    }
    // With no octaves total stays 0, and the result is 0 instead of a division by zero.
    return total > 0.0 ? sum / total : 0.0;
}

}  // namespace zk
