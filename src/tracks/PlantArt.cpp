/*
 * Draws each plant from a few shapes in a frame whose origin is the foot and whose y grows
 * downward, so heights are negative. Later shapes cover earlier ones, which is how crowns hide the
 * ends of trunks. Except in the pine, v shifts colours, lean or heights by fixed formulas, and
 * nothing is kept between calls, so the same v gives the same plant. Points and capsule widths
 * grow with the prop, while line and disc sizes grow only where they are multiplied by
 * pen.scale().
 */
#include "tracks/PlantArt.h"

#include "engine/math/MathUtil.h"
#include "tracks/PropPen.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zk {
namespace {

// Crown and bush outlines drawn once by hand in a unit box (x -1..1 left to right, y 0 at the
// bottom to 1 at the top) and stretched over each figure's extents: a broad cloud of leaves
// behind, a rounder lit mass in front, up and toward the light.
constexpr Vec2 BACK_CROWN[] = {{0.1, 0.0}, {-0.78, 0.14}, {-1.0, 0.56}, {-0.52, 0.94},
                               {0.12, 1.0}, {0.74, 0.84}, {1.0, 0.4}};
constexpr Vec2 FRONT_CROWN[] = {{-0.1, 0.0}, {-1.0, 0.38}, {-0.46, 0.96}, {0.52, 1.0}, {1.0, 0.42}};
constexpr Vec2 BACK_BUSH[] = {{-1.0, 0.0}, {-0.96, 0.48}, {-0.52, 0.86}, {0.1, 0.8}, {0.72, 0.46}, {1.0, 0.0}};
constexpr Vec2 FRONT_BUSH[] = {{-1.0, 0.0}, {-0.8, 0.6}, {0.08, 1.0}, {0.82, 0.66}, {1.0, 0.0}};

// Maps unit x -1..1 to left..right and unit y 0..1 to bottom..top. With the extents of the tree's
// back crown (-44, 46, -100, -38), the point (0.1, 0) lands at (5.5, -38). Top comes before bottom
// in the arguments although it is the smaller number.
template <std::size_t N>
std::array<Vec2, N> stretched(const Vec2 (&unit)[N], double left, double right, double top, double bottom) {
    std::array<Vec2, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        out[i] = {lerp(left, right, 0.5 * (unit[i].x + 1.0)), lerp(bottom, top, unit[i].y)};
    }
    return out;
}

// A trunk under a back and a front crown: the leafy trees differ in colour and extents only.
struct LeafyTree {
    // Must reach above the lower edge of the back crown, or a gap shows: the tree has -52 against
    // -38, the autumn tree -50 against -36.
    double trunk_top;
    double trunk_width;
    Color trunk;
    std::array<double, 4> back;   // left, right, top, bottom
    std::array<double, 4> front;
    Color leaves_a;
    Color leaves_b;
    double back_dark;

    void draw(PropPen& pen, double v) const {
        pen.capsule({0.0, 0.0}, {0.0, trunk_top}, trunk_width, trunk);
        // One mixed colour serves both crowns; the back one is only a darker shade of it, so the
        // two match at any v.
        const Color leaves = leaves_a.lerp(leaves_b, v);
        pen.blob(stretched(BACK_CROWN, back[0], back[1], back[2], back[3]), leaves.darkened(back_dark), 0.25, 0.25,
                 false);
        pen.blob(stretched(FRONT_CROWN, front[0], front[1], front[2], front[3]), leaves, 0.35, 0.2, true);
    }
};

}  // namespace

void PlantArt::cactus(PropPen& pen, double v) {
    constexpr Color GREEN{0.28, 0.62, 0.34};
    pen.capsule({0.0, 0.0}, {0.0, -62.0}, 20.0, GREEN);
    pen.capsule({0.0, -22.0}, {-20.0, -26.0}, 13.0, GREEN);
    pen.capsule({-20.0, -26.0}, {-20.0, -46.0}, 13.0, GREEN);
    pen.capsule({0.0, -34.0}, {19.0, -38.0}, 13.0, GREEN);
    // The arm starts at the end point of the capsule before it, so the elbow stays closed. Only
    // this tip moves with v, from -54 to -62.
    pen.capsule({19.0, -38.0}, {19.0, -54.0 - 8.0 * v}, 13.0, GREEN);
    pen.line({-3.0, -6.0}, {-3.0, -56.0}, GREEN.lightened(0.35), 2.0 * pen.scale());
}

void PlantArt::shrub(PropPen& pen, double v) {
    const Color base = Color{0.55, 0.6, 0.3}.lerp(Color{0.72, 0.62, 0.3}, v);
    pen.blob(stretched(BACK_BUSH, -28.0, 28.0, -30.0, 0.0), base.darkened(0.15), 0.25, 0.25, false);
    // Both outlines get the same height, yet the front one stands taller: it peaks at 1.0 and
    // BACK_BUSH at 0.86, which gives -30 against -25.8.
    pen.blob(stretched(FRONT_BUSH, -16.0, 20.0, -30.0, 0.0), base, 0.35, 0.2, true);
}

void PlantArt::reeds(PropPen& pen, double v) {
    constexpr Color STEM = Color{0.4, 0.5, 0.25}.darkened(0.2);
    constexpr Color CATTAIL{0.42, 0.26, 0.14};
    for (int i = 0; i < 5; ++i) {
        const double bx = -14.0 + 7.0 * i;
        // The stems fan out from the middle one, which is upright, to 8 units of lean at the outer
        // two. At v 0 the heights are 46, 51, 56, 47 and 52; the remainder keeps them all below
        // 60.
        const Vec2 top{bx + 4.0 * (i - 2), -(46.0 + std::fmod(9.0 * v + 5.0 * i, 14.0))};
        // The middle point leans less than a straight line to the top would, so the stems bend
        // outward as they rise.
        const Vec2 stem[] = {{bx, 0.0}, {bx + 1.5 * (i - 2), -24.0}, top};
        pen.polyline(stem, STEM, 2.6 * pen.scale());
        if (i % 2 == 0) pen.capsule(top, top + Vec2{0.0, -12.0}, 6.0, CATTAIL);
    }
}

void PlantArt::tree(PropPen& pen, double v) {
    static constexpr LeafyTree TREE{-52.0, 14.0, {0.42, 0.27, 0.15}, {-44.0, 46.0, -100.0, -38.0},
                                    {-30.0, 30.0, -94.0, -52.0}, {0.28, 0.58, 0.25}, {0.5, 0.65, 0.2}, 0.15};
    TREE.draw(pen, v);
}

void PlantArt::flowers(PropPen& pen, double v) {
    constexpr Color STEM{0.3, 0.55, 0.25};
    constexpr Color HEART{1.0, 0.9, 0.3};
    const double s = pen.scale();
    for (int i = 0; i < 6; ++i) {
        const double bx = -22.0 + 9.0 * i;
        // Steps of 7 wrapped at 14 keep neighbouring flowers 7 units apart in height at any v; at
        // v 0 they alternate between 16 and 23.
        const double h = 16.0 + std::fmod(17.0 * v + 7.0 * i, 14.0);
        // The stem may end 2 units beside the centre of the flower, which the 4.5 unit petals
        // drawn next cover.
        pen.line({bx, 0.0}, {bx + 2.0 * (i % 3 - 1), -h}, STEM, 2.4 * s);
        pen.disc({bx, -h}, 4.5 * s, Color::from_hsv(v + 0.17 * i, 0.55, 1.0));
        pen.disc({bx, -h}, 1.8 * s, HEART);
    }
}

// Each frond runs from the crown to the tip the layout gives, arching up on its way and narrowing
// to a point: a dark rim round a green leaf.
void PlantArt::palm(PropPen& pen, double v) {
    constexpr Color BARK{0.55, 0.4, 0.22};
    constexpr Color BARK_EDGE{0.1, 0.06, 0.03};
    constexpr Color FROND_DARK{0.08, 0.22, 0.08};
    constexpr Color FROND{0.22, 0.55, 0.22};
    constexpr int SAMPLES = 7;
    // Only the two upper corners move with v, so the trunk leans from a fixed foot.
    const Vec2 trunk[] = {{-6.0, 0.0}, {6.0, 0.0}, {10.0 + 8.0 * v, -86.0}, {-2.0 + 8.0 * v, -88.0}};
    pen.polygon(trunk, BARK);
    pen.polyline(trunk, BARK_EDGE, 2.0, true);
    for (const double y : {-22.0, -44.0, -66.0}) {
        // The rings take the share of the lean that belongs to their height: halfway up, at -44,
        // it is 4 * v.
        const double lean = 8.0 * v * (-y / 88.0);
        pen.line({-5.0 + lean, y}, {6.0 + lean, y + 3.0}, BARK_EDGE.with_alpha(0.6), 1.5);
    }
    // The middle of the trunk's upper edge. It has to move with the same 8 * v as the corners, or
    // the fronds come loose from the trunk.
    const Vec2 top{4.0 + 8.0 * v, -88.0};
    for (int i = 0; i < 6; ++i) {
        // The six angles run from -PI to 0 in steps of 36 degrees, where the sine is zero or
        // negative, so no tip hangs below the crown. The first tip lies 62 units to the left and
        // 12.4 up.
        const double a = -PI + i * PI / 5.0;
        const Vec2 tip = top + Vec2{std::cos(a), 0.45 * std::sin(a) - 0.2} * 62.0;
        const Vec2 along = tip - top;
        const Vec2 side = along.normalized().orthogonal();
        // Out along one edge from the crown to the tip, back along the other: the two ends once.
        std::array<Vec2, 2 * SAMPLES - 2> leaf{};
        std::array<Vec2, SAMPLES - 1> rib{};
        for (int k = 0; k < SAMPLES; ++k) {
            const double u = static_cast<double>(k) / (SAMPLES - 1);
            // The sine is zero at both ends, so the arch lifts the middle by 14 units without
            // moving the crown or the tip.
            const Vec2 mid = top + along * u + Vec2{0.0, -14.0 * std::sin(PI * u)};
            // The exponent puts the widest point at u = 0.5^1.25, about 0.42. The width falls to
            // zero at both ends, which closes the leaf in points.
            const double half = 9.0 * std::sin(PI * std::pow(u, 0.8));  // widest before the middle
            leaf[k] = mid + side * half;
            // With 7 samples the way out fills 0 to 6 and the way back 11 down to 7, so k = 1 goes
            // to 11 and k = 5 to 7. The points thus follow the rim in order, as a polygon needs.
            if (k > 0 && k + 1 < SAMPLES) leaf[2 * SAMPLES - 2 - k] = mid - side * half;
            if (k + 1 < SAMPLES) rib[k] = mid;
        }
        pen.polygon(leaf, FROND);
        pen.polyline(leaf, FROND_DARK, 1.6, true);
        pen.polyline(rib, FROND_DARK.with_alpha(0.7), 1.4);
    }
    // Drawn last to cover the place where all the fronds meet.
    pen.disc(top, 4.0 * pen.scale(), BARK.darkened(0.3));
}

// v is not used, but the parameter stays because the dispatch table holds functions of one
// signature.
void PlantArt::pine(PropPen& pen, double) {
    constexpr Color TRUNK{0.38, 0.25, 0.15};
    constexpr Color NEEDLES{0.14, 0.38, 0.28};
    constexpr Color NEEDLE_EDGE{0.04, 0.12, 0.1};
    constexpr Color SNOW{0.95, 0.98, 1.0};
    pen.capsule({0.0, 0.0}, {0.0, -26.0}, 12.0, TRUNK);
    for (int i = 0; i < 4; ++i) {
        // Tiers are 46 tall but only 30 apart, and they are drawn from the bottom up, so each one
        // covers the peak of the tier below. The highest peak is at -160.
        const double y = -(24.0 + 30.0 * i);
        const double w = 46.0 - 9.0 * i;
        const Vec2 tier[] = {{-w, y}, {w, y}, {0.0, y - 46.0}};
        pen.polygon(tier, NEEDLES);
        pen.polyline(tier, NEEDLE_EDGE, 2.0, true);
        // At 16 units up the tier is still 0.65 * w wide on each side; the cap takes 0.62 * w,
        // which leaves a thin green edge beside the snow.
        const Vec2 cap[] = {{-0.62 * w, y - 16.0}, {0.62 * w, y - 16.0}, {0.0, y - 46.0}};
        pen.polygon(cap, SNOW);
    }
}

void PlantArt::deadtree(PropPen& pen, double v) {
    constexpr Color WOOD{0.16, 0.12, 0.16};
    pen.capsule({0.0, 0.0}, {2.0, -70.0}, 13.0, WOOD);
    pen.capsule({1.0, -38.0}, {-30.0, -66.0}, 8.0, WOOD);
    pen.capsule({-30.0, -66.0}, {-38.0, -88.0}, 5.0, WOOD);
    pen.capsule({2.0, -52.0}, {30.0, -78.0 - 10.0 * v}, 8.0, WOOD);
    pen.capsule({30.0, -78.0}, {42.0, -96.0}, 5.0, WOOD);
}

void PlantArt::coral(PropPen& pen, double v) {
    const Color base = Color{1.0, 0.45, 0.4}.lerp(Color{0.85, 0.4, 0.9}, v);
    for (int k = 0; k < 4; ++k) {
        const double x = 12.0 * (k - 1.5);
        // The remainder mixes the heights without using v: 30, 44, 58 and 37 from left to right.
        const double h = 30.0 + 7.0 * ((7 * k) % 5);
        const double lean = 6.0 * (k % 2) - 3.0;
        pen.capsule({x, 0.0}, {x + lean, -h}, 9.0, base);
        pen.capsule({x + lean, -0.6 * h}, {x + 12.0, -0.9 * h}, 6.0, base.lightened(0.15));
    }
}

void PlantArt::kelp(PropPen& pen, double v) {
    constexpr Color GREEN{0.2, 0.55, 0.3};
    const double s = pen.scale();
    for (int k = 0; k < 3; ++k) {
        std::array<Vec2, 9> frond{};
        // v shifts the wave along the frond and k shifts it again, so the three fronds do not sway
        // in step.
        for (int j = 0; j < 9; ++j) frond[j] = {12.0 * (k - 1) + 7.0 * std::sin(0.9 * j + 6.0 * v + k), -14.0 * j};
        pen.polyline(frond, GREEN.darkened(0.3), 7.0 * s);
        // The narrower light stroke over the dark one leaves a rim of 1.5 * s on each side.
        pen.polyline(frond, GREEN.lightened(0.1), 4.0 * s);
    }
}

void PlantArt::autumntree(PropPen& pen, double v) {
    static constexpr LeafyTree AUTUMN{-50.0, 14.0, {0.32, 0.2, 0.12}, {-48.0, 50.0, -104.0, -36.0},
                                      {-32.0, 32.0, -96.0, -50.0}, {0.85, 0.35, 0.1}, {0.95, 0.65, 0.15}, 0.2};
    AUTUMN.draw(pen, v);
}

void PlantArt::cherry(PropPen& pen, double v) {
    constexpr Color WOOD{0.34, 0.22, 0.2};
    const Color blossom = Color{1.0, 0.72, 0.82}.lerp(Color{1.0, 0.85, 0.9}, v);
    pen.capsule({0.0, 0.0}, {-6.0, -46.0}, 12.0, WOOD);
    pen.capsule({-6.0, -40.0}, {24.0, -64.0}, 8.0, WOOD);
    pen.blob(stretched(BACK_CROWN, -52.0, 54.0, -106.0, -38.0), blossom.darkened(0.12), 0.25, 0.25, false);
    pen.blob(stretched(FRONT_CROWN, -34.0, 34.0, -98.0, -54.0), blossom, 0.35, 0.2, true);
}

void PlantArt::bamboo(PropPen& pen, double v) {
    constexpr Color CANE{0.35, 0.65, 0.3};
    const double s = pen.scale();
    for (int k = 0; k < 3; ++k) {
        const double x = 14.0 * (k - 1);
        // The remainder keeps the canes between 70 and 96; at v 0 they are 70, 79.6 and 89.2 tall.
        const double h = 70.0 + 26.0 * std::fmod(7.0 * v + 0.37 * k, 1.0);
        const double lean = 4.0 * (k - 1);
        pen.capsule({x, 0.0}, {x + lean, -h}, 8.0, CANE);
        // The nodes follow the cane's lean.
        for (const double f : {0.3, 0.55, 0.8}) {
            const double nx = x + lean * f;
            pen.line({nx - 5.0, -f * h}, {nx + 5.0, -f * h}, CANE.darkened(0.35), 2.0 * s);
        }
    }
}

void PlantArt::acacia(PropPen& pen, double v) {
    constexpr Color BARK{0.35, 0.24, 0.14};
    const Color crown = Color{0.42, 0.55, 0.2}.lerp(Color{0.55, 0.6, 0.22}, v);
    pen.capsule({0.0, 0.0}, {4.0, -62.0}, 10.0, BARK);
    pen.capsule({4.0, -50.0}, {-26.0, -76.0}, 7.0, BARK);
    pen.capsule({4.0, -52.0}, {34.0, -78.0}, 7.0, BARK);
    // 134 units wide and 32 tall: the same outline as the round crowns, stretched flat. It is
    // drawn after the boughs to cover their ends.
    pen.blob(stretched(BACK_CROWN, -64.0, 70.0, -102.0, -70.0), crown.darkened(0.15), 0.25, 0.25, false);
    const Vec2 front[] = {{-46.0, -80.0}, {-20.0, -94.0}, {24.0, -94.0}, {50.0, -80.0}};
    pen.blob(front, crown, 0.35, 0.2, true);
}

}  // namespace zk
