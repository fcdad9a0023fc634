/*
 * Paints hilly landscapes and a night town as images that tile sideways, using only seeded noise
 * and simple shape fills. Each painter function describes crests as functions of x, and the canvas
 * fills everything below a crest with a shading function's colour, so layers go from the farthest
 * to the nearest. Trees, rocks and houses are drawn after the crest they stand on and take their
 * ground height from its function. The canvas keeps oversampled premultiplied samples, which are
 * averaged into pixels once at the end.
 */
#include "BackdropPainter.h"

#include "engine/math/MathUtil.h"

#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace zk {

namespace {

constexpr int SS = 2;  // samples per pixel along each axis
constexpr double W = BackdropPainter::WIDTH;
constexpr double H = BackdropPainter::HEIGHT;

constexpr double FACE_DEPTH = 90.0;  // px below a crest that its light and shade reach

constexpr std::array<std::string_view, 8> NAMES = {"valle_far",  "valle_near", "desierto_far", "desierto_near",
                                                    "nieve_far",  "nieve_near", "noche_far",    "noche_near"};

// ---- Tileable noise: every function of x repeats after W ----

double hash(int i, int seed) { return frac(std::sin(i * 127.1 + seed * 311.7) * 43758.5453); }

// Value noise with `cells` cells across the width, smooth between them.
double noise(double x, int cells, int seed) {
    // Wrapping x first lets callers sample outside the image, as slope() does at both edges. With
    // 8 cells, x = 500 gives c = 2.5, halfway between the values of cells 2 and 3.
    const double c = posmod(x, W) / W * cells;
    const int i0 = static_cast<int>(std::floor(c)) % cells;
    const double f = smoothstep(0.0, 1.0, c - std::floor(c));
    // The last cell blends toward cell 0, and this is what closes the seam: with 8 cells, cell 7
    // runs into the value that x = 0 starts from.
    return lerp(hash(i0, seed), hash((i0 + 1) % cells, seed), f);
}

// Octaves of noise, each with twice the cells and half the weight: 0..1.
double fbm(double x, int cells, int octaves, int seed) {
    // Dividing by the summed weights keeps the range whatever the octave count: three octaves
    // weigh 0.5, 0.25 and 0.125, and total is 0.875. At least one octave is needed, as zero would
    // divide 0 by 0.
    double sum = 0.0, weight = 0.5, total = 0.0;
    for (int o = 0; o < octaves; ++o) {
        sum += weight * noise(x, cells << o, seed + 17 * o);
        total += weight;
        weight *= 0.5;
    }
    return sum / total;
}

// Noise over the plane, tileable in x: cells across the width, rows of row_h px.
double noise2(double x, double y, int cells, double row_h, int seed) {
    const double r = y / row_h;
    const int j = static_cast<int>(std::floor(r));
    const double f = smoothstep(0.0, 1.0, r - j);
    return lerp(noise(x, cells, seed + 101 * j), noise(x, cells, seed + 101 * (j + 1)), f);
}

// Ridged octaves: sharp crests where the noise crosses its middle, 0..1.
double ridged(double x, int cells, int octaves, int seed) {
    double sum = 0.0, weight = 0.5, total = 0.0;
    for (int o = 0; o < octaves; ++o) {
        // Folds the noise about 0.5: a value of 0.5 gives 1, while 0 and 1 both give 0. Squaring
        // then narrows the crest, since 0.5 counts as just 0.25.
        const double r = 1.0 - std::fabs(2.0 * noise(x, cells << o, seed + 23 * o) - 1.0);
        sum += weight * r * r;
        total += weight;
        weight *= 0.5;
    }
    return sum / total;
}

// A wave with whole cycles across the width.
double wave(double x, int cycles, double phase = 0.0) { return std::sin(TAU * cycles * x / W + phase); }

// ---- The canvas: premultiplied samples, wrapped along x ----

class Canvas {
public:
    // _px takes its size from _w and _h, so it has to stay declared after them: members are
    // initialised in the order of declaration. It starts as 3200 * 800 * 4 zeros, which means
    // fully transparent.
    Canvas() : _w(BackdropPainter::WIDTH * SS), _h(BackdropPainter::HEIGHT * SS), _px(4 * _w * _h, 0.0F) {}

    // A straight-alpha colour over the sample at (sx, sy); sx wraps round.
    void over(int sx, int sy, const Color& c) {
        if (sy < 0 || sy >= _h || c.a <= 0.0) return;
        // The remainder of a negative number is negative in C++, so the width is added before the
        // second modulo: -1 becomes 3199.
        sx = ((sx % _w) + _w) % _w;
        float* p = &_px[4 * (static_cast<std::size_t>(sy) * _w + sx)];
        const auto a = static_cast<float>(clampd(c.a, 0.0, 1.0));
        const float keep = 1.0F - a;
        // Source-over on premultiplied colour: white at alpha 0.5 over an empty sample stores 0.5
        // in all four channels, and an opaque colour replaces what was there. Straight colours
        // must not be written to _px directly.
        p[0] = static_cast<float>(c.r) * a + p[0] * keep;
        p[1] = static_cast<float>(c.g) * a + p[1] * keep;
        p[2] = static_cast<float>(c.b) * a + p[2] * keep;
        p[3] = a + p[3] * keep;
    }

    // Everything under the crest, shaded by shade(x, y, depth below the crest); the crest's
    // row is covered in proportion.
    void ridge(const std::function<double(double)>& crest, const std::function<Color(double, double, double)>& shade) {
        for (int sx = 0; sx < _w; ++sx) {
            const double x = (sx + 0.5) / SS;
            const double top = crest(x);
            for (int sy = std::max(0, static_cast<int>(std::floor(top * SS))); sy < _h; ++sy) {
                const double y = (sy + 0.5) / SS;
                // With top = 100.2 the crest lies at 200.4 in samples; row 200 gets 201 - 200.4 =
                // 0.6 cover, and the rows below clamp to 1.
                const double cover = clampd((sy + 1.0) - top * SS, 0.0, 1.0);
                Color c = shade(x, y, std::max(y - top, 0.0));
                c.a *= cover;
                over(sx, sy, c);
            }
        }
    }

    // A polygon (even-odd) in image px; may cross the left or right edge.
    void polygon(std::initializer_list<Vec2> pts, const Color& c) { polygon(std::vector<Vec2>(pts), c); }
    void polygon(const std::vector<Vec2>& pts, const Color& c) {
        Vec2 lo = pts.front(), hi = pts.front();
        for (const Vec2& p : pts) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        for (int sy = static_cast<int>(std::floor(lo.y * SS)); sy <= static_cast<int>(hi.y * SS); ++sy) {
            for (int sx = static_cast<int>(std::floor(lo.x * SS)); sx <= static_cast<int>(hi.x * SS); ++sx) {
                // Samples are wholly in or out; soft edges come from the averaging in resolve().
                // The test uses the unwrapped sx, so a shape over the right edge keeps its form
                // and over() moves the excess to the left.
                if (inside(pts, {(sx + 0.5) / SS, (sy + 0.5) / SS})) over(sx, sy, c);
            }
        }
    }

    void disc(Vec2 centre, double r, const Color& c) {
        for (int sy = static_cast<int>(std::floor((centre.y - r) * SS)); sy <= static_cast<int>((centre.y + r) * SS); ++sy) {
            for (int sx = static_cast<int>(std::floor((centre.x - r) * SS)); sx <= static_cast<int>((centre.x + r) * SS); ++sx) {
                const double d = Vec2((sx + 0.5) / SS, (sy + 0.5) / SS).distance_to(centre);
                // Cover falls from 1 to 0 across one sample's width, centred on the rim: a sample
                // at exactly r from the centre gets 0.5.
                const double cover = clampd((r - d) * SS + 0.5, 0.0, 1.0);
                if (cover > 0.0) over(sx, sy, c.with_alpha(c.a * cover));
            }
        }
    }

    void rect(double x, double y, double w, double h, const Color& c) {
        polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, c);
    }

    // Averages each pixel's samples and undoes the premultiplication.
    Image resolve() const {
        Image out(BackdropPainter::WIDTH, BackdropPainter::HEIGHT);
        for (int y = 0; y < out.height(); ++y) {
            for (int x = 0; x < out.width(); ++x) {
                double sum[4] = {0, 0, 0, 0};
                for (int j = 0; j < SS; ++j) {
                    for (int i = 0; i < SS; ++i) {
                        const float* p = &_px[4 * (static_cast<std::size_t>(y * SS + j) * _w + x * SS + i)];
                        for (int k = 0; k < 4; ++k) sum[k] += static_cast<double>(p[k]);
                    }
                }
                // Averaging premultiplied values and then dividing by alpha keeps edges from
                // darkening: one opaque red sample of four sums to red 1 and alpha 1, which gives
                // a = 0.25 and red 0.25 / 0.25 = 1.
                const double a = sum[3] / (SS * SS);
                if (a <= 0.0) continue;
                out.set_pixel(x, y, {sum[0] / (SS * SS) / a, sum[1] / (SS * SS) / a, sum[2] / (SS * SS) / a, a});
            }
        }
        return out;
    }

private:
    static bool inside(const std::vector<Vec2>& pts, Vec2 p) {
        bool in = false;
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Vec2 a = pts[i], b = pts[j];
            // An edge counts if its ends lie on different sides of p.y, and each crossing to the
            // right of p flips the result. The first test also rules out horizontal edges, so the
            // division never sees b.y equal to a.y.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    }

    int _w, _h;
    std::vector<float> _px;
};

// ---- Shading helpers ----

// From top to bottom over span px below the crest, lit along the crest over rim px.
Color layered(double depth, const Color& top, const Color& bottom, double span, const Color& rim, double rim_px) {
    const Color body = top.lerp(bottom, clampd(depth / span, 0.0, 1.0));
    return body.lerp(rim, 1.0 - smoothstep(0.0, rim_px, depth));
}

// The slope of a crest at x, over a span wide enough that fine jags do not stripe the face:
// positive where it falls to the right (lit by a sun on the left).
double slope(const std::function<double(double)>& crest, double x) { return (crest(x + 10.0) - crest(x - 10.0)) / 20.0; }

// Lightened on faces toward the sun, darkened on the others, most near the crest.
Color lit(const Color& c, double s, double k, double depth = 0.0) {
    // With s = 0.5 and k = 0.22 the amount is 0.11 at the crest, 0.055 at a depth of 45 and
    // nothing from 90 down. Callers scale s beforehand, up for gentle dunes and down for the steep
    // walls of the buttes.
    const double amount = clampd(std::fabs(s), 0.0, 1.0) * k * (1.0 - smoothstep(0.0, FACE_DEPTH, depth));
    return s > 0.0 ? c.lightened(amount) : c.darkened(amount);
}

// Horizontal bands of red rock, wavering.
double strata(double x, double y, int seed) { return 0.5 + 0.5 * std::sin(0.21 * y + 3.0 * noise2(x, y, 40, 30.0, seed)); }

// Where decorations stand: about every `spacing` px, jittered, the same on every run.
template <class Fn>
void scatter(double spacing, int seed, Fn&& place) {
    const int n = static_cast<int>(W / spacing);
    // Each thing stands between 0.15 and 0.85 of its own cell, so neighbours stay at least 0.3 of
    // a cell apart. The last argument is a second number, which callers use to choose what to
    // place.
    for (int i = 0; i < n; ++i) place(i, (i + 0.15 + 0.7 * hash(i, seed)) * spacing, hash(i, seed + 1));
}

// ---- Decorations ----

void round_tree(Canvas& c, Vec2 foot, double s, double pick) {
    // foot is the point on the ground and s the scale; up is negative y. The trunk reaches 0.05 s
    // below foot, and the crown discs come after it to cover its upper end.
    const Color trunk{0.3, 0.19, 0.12}, crown{0.25, 0.33, 0.17}, light{0.36, 0.45, 0.22};
    c.rect(foot.x - 0.08 * s, foot.y - 0.7 * s, 0.16 * s, 0.75 * s, trunk);
    c.disc({foot.x - 0.32 * s, foot.y - 0.9 * s}, 0.38 * s, crown);
    c.disc({foot.x + 0.3 * s, foot.y - 0.95 * s}, 0.36 * s, crown);
    c.disc({foot.x, foot.y - 1.25 * s}, 0.46 * s, crown);
    c.disc({foot.x - 0.14 * s, foot.y - 1.38 * s}, 0.24 * s, light.with_alpha(0.55 + 0.3 * pick));
}

void poplar(Canvas& c, Vec2 foot, double s) {
    std::vector<Vec2> pts;
    for (int k = 0; k < 16; ++k) {
        const double a = TAU * k / 16.0;
        pts.push_back({foot.x + 0.22 * s * std::cos(a), foot.y - 1.1 * s - 1.0 * s * std::sin(a)});
    }
    c.rect(foot.x - 0.05 * s, foot.y - 0.3 * s, 0.1 * s, 0.35 * s, {0.3, 0.19, 0.12});
    c.polygon(pts, {0.21, 0.3, 0.16});
}

void palm(Canvas& c, Vec2 foot, double s, double lean) {
    const Color bark{0.45, 0.32, 0.19}, frond{0.2, 0.4, 0.2};
    Vec2 top;
    for (int k = 0; k <= 20; ++k) {
        const double u = k / 20.0;
        // Squaring u bends the trunk: it leaves the ground upright and ends lean * s to the side.
        // The 21 discs must overlap to read as a trunk; near the top they step about 0.087 s and
        // are 0.091 s wide. top keeps the last position, where the fronds start.
        top = {foot.x + lean * s * u * u, foot.y - 1.6 * s * u};
        c.disc(top, 0.07 * s * (1.0 - 0.35 * u), bark);
    }
    for (int f = 0; f < 7; ++f) {
        const double a = -PI + PI * (f + 0.5) / 7.0;  // fanned over the top, drooping
        const Vec2 dir = Vec2::from_angle(a);
        const Vec2 tip = top + Vec2{dir.x * 0.85 * s, dir.y * 0.45 * s + 0.35 * s * std::fabs(dir.x)};
        const Vec2 side = Vec2{-dir.y, dir.x} * (0.08 * s);
        c.polygon({top + side, (top + tip) * 0.5 + side * 1.4 + Vec2{0, -0.06 * s}, tip, (top + tip) * 0.5 - side}, frond);
    }
}

void cactus(Canvas& c, Vec2 foot, double s, double pick) {
    const Color green{0.32, 0.5, 0.28};
    c.rect(foot.x - 0.12 * s, foot.y - 1.2 * s, 0.24 * s, 1.25 * s, green);
    c.disc({foot.x, foot.y - 1.2 * s}, 0.12 * s, green);
    const double arm = pick > 0.5 ? 1.0 : -1.0;
    c.rect(foot.x + arm * 0.1 - (arm < 0 ? 0.3 * s : 0.0), foot.y - 0.65 * s, 0.3 * s, 0.16 * s, green);
    c.rect(foot.x + arm * 0.3 * s - 0.08 * s, foot.y - 1.0 * s, 0.16 * s, 0.42 * s, green);
    c.disc({foot.x + arm * 0.3 * s, foot.y - 1.0 * s}, 0.08 * s, green);
}

void pine(Canvas& c, Vec2 foot, double s) {
    const Color needles{0.12, 0.26, 0.24}, snow{0.92, 0.95, 1.0};
    c.rect(foot.x - 0.06 * s, foot.y - 0.3 * s, 0.12 * s, 0.35 * s, {0.25, 0.17, 0.12});
    // Tiers are drawn from the bottom up so each covers the tip of the one below: bases rise by
    // 0.42 s while a tier is 0.7 s high, an overlap of 0.28 s. Half widths shrink from 0.55 s to
    // 0.22 s.
    for (int k = 0; k < 4; ++k) {
        const double base = foot.y - 0.25 * s - 0.42 * s * k;
        const double half = 0.55 * s * (1.0 - 0.2 * k);
        const double tip = base - 0.7 * s;
        c.polygon({{foot.x - half, base}, {foot.x + half, base}, {foot.x, tip}}, needles);
        c.polygon({{foot.x - 0.45 * half, tip + 0.4 * (base - tip)}, {foot.x + 0.3 * half, tip + 0.45 * (base - tip)},
                   {foot.x, tip}},
                  snow);
    }
}

void building(Canvas& c, double x, double w, double top, double base, int index) {
    const Color wall{0.1, 0.09, 0.18}, edge{0.2, 0.19, 0.32}, lit_window{1.0, 0.82, 0.42}, dark{0.15, 0.14, 0.25};
    c.rect(x, top, w, base - top, wall);
    const double pick = hash(index, 71);
    if (pick < 0.45) {
        c.polygon({{x - 4, top + 1}, {x + w + 4, top + 1}, {x + 0.5 * w, top - 0.45 * w}}, wall);  // pitched roof
    } else if (pick < 0.6) {
        c.rect(x + 0.35 * w, top - 60, 0.3 * w, 62, wall);  // a tower with a spire
        c.polygon({{x + 0.3 * w, top - 58}, {x + 0.7 * w, top - 58}, {x + 0.5 * w, top - 100}}, wall);
    }
    c.rect(x, top, w, 2, edge);
    for (double wy = top + 10; wy + 9 < base - 6; wy += 16) {
        for (double wx = x + 6; wx + 6 < x + w - 4; wx += 13) {
            const bool on = hash(static_cast<int>(wx * 7 + wy * 13) + index, 91) < 0.42;
            c.rect(wx, wy, 6, 9, on ? lit_window : dark);
        }
    }
}

// ---- The eight images ----

Image valle_far() {
    // The four layers must be drawn in this order, as each covers what lies below its crest. Crest
    // functions return image y, where smaller is higher: the range lies between 70 and 190, the
    // last ridge between 333 and 367.
    Canvas c;
    auto range = [](double x) { return 70.0 + 120.0 * fbm(x, 7, 5, 1); };
    c.ridge(range, [](double, double, double d) {
        return layered(d, {0.88, 0.7, 0.66}, {0.84, 0.63, 0.59}, 200, {0.95, 0.8, 0.74}, 4);
    });
    auto hills = [](double x) { return 165.0 + 60.0 * fbm(x, 11, 4, 2) + 18.0 * wave(x, 3, 0.7); };
    c.ridge(hills, [](double x, double y, double d) {
        return layered(d, {0.8, 0.51, 0.44}, {0.7, 0.42, 0.37}, 160, {0.92, 0.66, 0.55}, 5).darkened(0.07 * strata(x, y, 3));
    });
    // smoothstep turns smooth noise into tablelands: below 0.46 the crest stays at 300, above 0.53
    // it stays at 220, and the narrow band between makes the steep sides. The fine noise lifts the
    // edge by up to 8 px.
    auto mesas = [](double x) { return 300.0 - 80.0 * smoothstep(0.46, 0.53, fbm(x, 6, 3, 4)) - 8.0 * noise(x, 90, 5); };
    c.ridge(mesas, [](double x, double y, double d) {
        const double streak = noise2(x, y, 320, 50.0, 6);
        return layered(d, {0.72, 0.42, 0.35}, {0.6, 0.33, 0.28}, 120, {0.86, 0.56, 0.45}, 4)
            .darkened(0.06 * strata(x, y, 7) + 0.08 * streak);
    });
    c.ridge([](double x) { return 345.0 + 12.0 * wave(x, 5) + 10.0 * noise(x, 40, 8); },
            [](double, double, double d) { return layered(d, {0.64, 0.37, 0.31}, {0.56, 0.31, 0.26}, 60, {0.7, 0.45, 0.36}, 3); });
    return c.resolve();
}

Image valle_near() {
    Canvas c;
    auto hill = [](double x) { return 120.0 + 70.0 * fbm(x, 5, 4, 11); };
    c.ridge(hill, [](double x, double y, double d) {
        const double grass = noise2(x, y, 400, 6.0, 12);
        return layered(d, {0.52, 0.47, 0.28}, {0.4, 0.3, 0.2}, 220, {0.66, 0.62, 0.34}, 6).darkened(0.1 * grass);
    });
    scatter(70.0, 13, [&](int i, double x, double pick) {
        const Vec2 foot{x, hill(x) + 8.0};
        if (pick < 0.55) {
            round_tree(c, foot, 34.0 + 24.0 * hash(i, 14), pick);
        } else if (pick < 0.75) {
            poplar(c, foot, 40.0 + 20.0 * hash(i, 15));
        }
    });
    auto bank = [](double x) { return 235.0 + 45.0 * fbm(x, 9, 3, 16); };
    c.ridge(bank, [](double x, double y, double d) {
        return layered(d, {0.62, 0.37, 0.3}, {0.48, 0.28, 0.24}, 140, {0.75, 0.5, 0.38}, 5).darkened(0.08 * strata(x, y, 17));
    });
    scatter(55.0, 18, [&](int, double x, double pick) {
        if (pick < 0.5) c.disc({x, bank(x) + 6.0}, 5.0 + 8.0 * pick, {0.5, 0.34, 0.28});
    });
    return c.resolve();
}

Image desierto_far() {
    Canvas c;
    // Distant dunes, then buttes of different heights standing on slopes of their own scree.
    c.ridge([](double x) { return 200.0 + 50.0 * fbm(x, 5, 3, 20); }, [](double, double, double d) {
        return layered(d, {0.97, 0.88, 0.76}, {0.93, 0.8, 0.66}, 140, {1.0, 0.95, 0.86}, 3);
    });
    auto buttes = [](double x) {
        // v drives both parts: scree starts to rise at 0.38, the wall only at 0.52, so a butte
        // gets a skirt wider than itself. At v = 0.5 scree alone lifts the crest, by about 28 px;
        // from 0.6 on the crest gains 50 plus 52.5 to 150 px.
        const double v = fbm(x, 8, 3, 21);
        const double cap = smoothstep(0.52, 0.6, v) * (0.35 + 0.65 * noise(x, 11, 22));
        const double scree = smoothstep(0.38, 0.6, v);
        return 305.0 - 150.0 * cap - 50.0 * scree - 4.0 * noise(x, 160, 23);
    };
    c.ridge(buttes, [&](double x, double y, double d) {
        return lit(layered(d, {0.93, 0.72, 0.55}, {0.86, 0.64, 0.48}, 160, {1.0, 0.86, 0.68}, 3), slope(buttes, x) * 0.5, 0.22, d)
            .darkened(0.08 * strata(x, y, 25));
    });
    // The phase may vary with x only because fbm() itself repeats after W; a phase that did not
    // would break the seam.
    auto dunes = [](double x) { return 265.0 + 40.0 * wave(x, 5, 1.5 * fbm(x, 4, 2, 25) * TAU) + 10.0 * noise(x, 30, 26); };
    c.ridge(dunes, [&](double x, double, double d) {
        return lit(layered(d, {0.95, 0.8, 0.58}, {0.88, 0.7, 0.5}, 90, {0.98, 0.88, 0.7}, 3), slope(dunes, x) * 2.0, 0.18, d);
    });
    auto near = [](double x) { return 325.0 + 25.0 * wave(x, 8, 0.4) + 8.0 * noise(x, 50, 27); };
    c.ridge(near, [&](double x, double, double d) {
        return lit(layered(d, {0.9, 0.72, 0.5}, {0.84, 0.64, 0.44}, 60, {0.95, 0.82, 0.62}, 3), slope(near, x) * 2.0, 0.16, d);
    });
    return c.resolve();
}

Image desierto_near() {
    Canvas c;
    auto dunes = [](double x) { return 150.0 + 60.0 * (0.5 + 0.5 * wave(x, 3, 2.0 * fbm(x, 3, 2, 31) * TAU)) + 14.0 * noise(x, 40, 32); };
    c.ridge(dunes, [&](double x, double y, double d) {
        const double ripple = 0.5 + 0.5 * std::sin(0.55 * y + TAU * 10.0 * x / W + 4.0 * noise(x, 60, 33));
        return lit(layered(d, {0.92, 0.74, 0.5}, {0.82, 0.62, 0.42}, 200, {0.99, 0.88, 0.66}, 4), slope(dunes, x) * 1.6, 0.2, d)
            .darkened(0.04 * ripple);
    });
    scatter(120.0, 34, [&](int i, double x, double pick) {
        const Vec2 foot{x, dunes(x) + 10.0};
        if (pick < 0.3) {
            palm(c, foot, 60.0 + 30.0 * hash(i, 35), hash(i, 36) > 0.5 ? 0.35 : -0.35);
        } else if (pick < 0.55) {
            cactus(c, foot, 34.0 + 18.0 * hash(i, 37), hash(i, 38));
        } else if (pick < 0.8) {
            c.disc({x, foot.y + 2.0}, 7.0 + 9.0 * hash(i, 39), {0.72, 0.56, 0.4});
        }
    });
    return c.resolve();
}

Image nieve_far() {
    Canvas c;
    // ridged() peaks at 1, and a high summit needs a small y, hence 1 - ridged(). Without the
    // inversion the sharp points would face down as notches.
    auto far = [](double x) { return 60.0 + 140.0 * (1.0 - ridged(x, 11, 4, 41)); };
    c.ridge(far, [](double, double, double d) {
        return layered(d, {0.86, 0.9, 0.97}, {0.74, 0.8, 0.9}, 140, {0.97, 0.98, 1.0}, 6);
    });
    auto main = [](double x) { return 90.0 + 210.0 * (1.0 - (0.75 * ridged(x, 7, 4, 42) + 0.25 * fbm(x, 30, 3, 45))); };
    c.ridge(main, [&](double x, double y, double d) {
        const double s = slope(main, x);
        // The limit is an image row, between 165 and 247, and not a depth. Because noise2() takes
        // y too, the edge breaks into patches instead of following one line.
        const double snow_line = 165.0 + 60.0 * fbm(x, 10, 3, 43) + 22.0 * noise2(x, y, 70, 24.0, 46);
        const Color rock = layered(d, {0.48, 0.54, 0.66}, {0.38, 0.44, 0.56}, 150, {0.6, 0.66, 0.76}, 3)
                               .darkened(0.06 * strata(x, y, 47));
        const Color snowy = s > 0.0 ? Color{0.97, 0.98, 1.0} : Color{0.8, 0.86, 0.96};
        return lit(y < snow_line || d < 6.0 ? snowy : rock, s * 1.2, 0.12, d);
    });
    c.ridge([](double x) { return 290.0 + 30.0 * fbm(x, 8, 3, 44); }, [](double, double, double d) {
        return layered(d, {0.93, 0.95, 0.99}, {0.82, 0.87, 0.95}, 80, {1.0, 1.0, 1.0}, 4);
    });
    return c.resolve();
}

Image nieve_near() {
    Canvas c;
    auto hill = [](double x) { return 150.0 + 70.0 * fbm(x, 5, 4, 51); };
    c.ridge(hill, [&](double x, double, double d) {
        return lit(layered(d, {0.96, 0.97, 1.0}, {0.8, 0.86, 0.95}, 200, {1.0, 1.0, 1.0}, 4), slope(hill, x) * 1.5, 0.14, d);
    });
    scatter(48.0, 52, [&](int i, double x, double pick) {
        if (pick < 0.6) pine(c, {x, hill(x) + 8.0}, 28.0 + 22.0 * hash(i, 53));
    });
    c.ridge([](double x) { return 265.0 + 30.0 * fbm(x, 9, 3, 54); }, [](double, double, double d) {
        return layered(d, {0.94, 0.96, 1.0}, {0.84, 0.89, 0.97}, 100, {1.0, 1.0, 1.0}, 4);
    });
    return c.resolve();
}

Image noche_far() {
    Canvas c;
    c.ridge([](double x) { return 80.0 + 120.0 * fbm(x, 7, 5, 61); }, [](double, double, double d) {
        return layered(d, {0.27, 0.28, 0.47}, {0.2, 0.2, 0.36}, 180, {0.48, 0.5, 0.72}, 3);
    });
    auto crags = [](double x) { return 150.0 + 130.0 * (1.0 - ridged(x, 9, 4, 62)); };
    c.ridge(crags, [&](double x, double, double d) {
        return lit(layered(d, {0.18, 0.18, 0.33}, {0.12, 0.12, 0.24}, 140, {0.32, 0.32, 0.52}, 3), slope(crags, x), 0.1, d);
    });
    c.ridge([](double x) { return 280.0 + 40.0 * fbm(x, 8, 3, 63); }, [](double, double, double d) {
        return layered(d, {0.11, 0.11, 0.21}, {0.07, 0.07, 0.15}, 80, {0.2, 0.2, 0.34}, 3);
    });
    return c.resolve();
}

Image noche_near() {
    Canvas c;
    auto hill = [](double x) { return 200.0 + 45.0 * fbm(x, 4, 3, 71); };
    c.ridge(hill, [](double, double, double d) {
        return layered(d, {0.1, 0.09, 0.18}, {0.06, 0.05, 0.12}, 150, {0.22, 0.22, 0.38}, 3);
    });
    // A town along the hill: gaps, houses, and now and then a tower.
    double x = 10.0;
    // x moves on even for an empty plot, so hash(i, 73) at or below 0.2 leaves a gap. A house
    // starting just short of 1540 can be 84 px wide and end at about 1624; over() carries the part
    // past 1600 to the left edge.
    for (int i = 0; x < W - 60.0; ++i) {
        const double w = 38.0 + 46.0 * hash(i, 72);
        if (hash(i, 73) > 0.2) {
            // The larger y is the lower of the two ends, so neither bottom corner hangs in the
            // air; 14 px more sinks the house into the hill.
            const double base = std::max(hill(x), hill(x + w)) + 14.0;
            const double top = base - 50.0 - 80.0 * hash(i, 74);
            building(c, x, w, top, base + 40.0, i);
        }
        x += w + 6.0 + 30.0 * hash(i, 75);
    }
    c.ridge([](double px) { return 300.0 + 18.0 * fbm(px, 10, 3, 76); }, [](double, double, double d) {
        return layered(d, {0.07, 0.06, 0.13}, {0.05, 0.04, 0.1}, 60, {0.16, 0.15, 0.28}, 2);
    });
    return c.resolve();
}

}  // namespace

std::span<const std::string_view> BackdropPainter::names() { return NAMES; }

Image BackdropPainter::paint(std::string_view name) {
    using Painter = Image (*)();
    // Runs parallel to NAMES: a new image needs an entry at the same index of both arrays.
    static constexpr std::array<Painter, 8> PAINTERS = {valle_far,  valle_near, desierto_far, desierto_near,
                                                        nieve_far,  nieve_near, noche_far,    noche_near};
    for (std::size_t i = 0; i < NAMES.size(); ++i) {
        if (NAMES[i] == name) return PAINTERS[i]();
    }
    return {};
}

}  // namespace zk
