/*
 * Draws one prop: a ground shadow, then the figure that the KINDS table gives for its id. Plants
 * come from PlantArt, and the built and mineral figures are defined here. All of them draw through
 * a PropPen placed at the prop's foot, with y growing downward. Line widths and disc radii are
 * canvas pixels, so they grow with the prop only where the code multiplies them by the scale; some
 * outlines and small details keep a fixed size on purpose of the constant given.
 */
#include "tracks/SceneryArt.h"

#include "engine/math/MathUtil.h"
#include "engine/scene/CanvasItem.h"
#include "tracks/PlantArt.h"
#include "tracks/PropPen.h"
#include "vehicles/FXTextures.h"

#include <array>
#include <cmath>

namespace zk {
namespace {

using Figure = void (*)(PropPen&, double v);

constexpr Color EDGE{0.05, 0.03, 0.1};

void rock_image(PropPen& pen, double v, double size) {
    const Color tint = SceneryArt::rock_tint(v);
    // The factor just below 6 keeps the result within 0 to 5 even when v is exactly 1.
    const int variant = static_cast<int>(v * 5.99);
    // The textures are drawn directly on the canvas, so the foot and the sizes have to be
    // converted here and not by the pen.
    const Vec2 foot = pen.at({});
    const double w = SceneryArt::ROCK_WIDTH * size * pen.scale();
    const double h = 0.78 * w;
    // Only 0.88 of the image stands above the foot. At a width of 100 the image is 78 tall and
    // starts 68.6 above the foot, so its lower 9.4 sink below it.
    pen.canvas().draw_texture_rect(FXTextures::rock(variant, tint), Rect2(foot.x - 0.5 * w, foot.y - 0.88 * h, w, h));
    if (size <= 1.4) return;
    // Past this size a second, smaller rock leans on the right. For a width of 100 it spans 38 to
    // 93 from the foot, while the first ends at 50, so the two overlap. Its foot share is the same
    // 0.88, which keeps both on one ground line.
    const double w2 = 0.55 * w, h2 = 0.78 * w2;
    pen.canvas().draw_texture_rect(FXTextures::rock((variant + 3) % FXTextures::ROCK_VARIANTS, tint.darkened(0.08)),
                                   Rect2(foot.x + 0.38 * w, foot.y - 0.88 * h2, w2, h2));
}

void rock(PropPen& pen, double v) { rock_image(pen, v, 1.0); }
void boulder(PropPen& pen, double v) { rock_image(pen, v, SceneryArt::BOULDER); }

void tires(PropPen& pen, double) {
    constexpr Color TYRE{0.14, 0.14, 0.17};
    // From the ground up: the tyres are 24 thick but 18 apart, so each one overlaps the one below.
    for (const double y : {-9.0, -27.0, -45.0}) {
        pen.capsule({-15.0, y}, {15.0, y}, 24.0, TYRE);
        pen.line({-14.0, y - 3.0}, {10.0, y - 3.0}, Color::WHITE.with_alpha(0.16), 2.0 * pen.scale());
    }
    // The pale stripe belongs to the middle tyre but is drawn after the loop, so the top tyre
    // cannot cover it.
    pen.capsule({-12.0, -27.0}, {12.0, -27.0}, 5.0, {0.95, 0.95, 0.95});
}

void hay(PropPen& pen, double) {
    const Vec2 bale[] = {{-35.0, 0.0}, {-36.0, -17.0}, {-32.0, -34.0}, {32.0, -34.0}, {36.0, -17.0}, {35.0, 0.0}};
    pen.blob(bale, {0.92, 0.78, 0.35}, 0.3, 0.25, true);
    for (const double x : {-24.0, -8.0, 8.0, 24.0}) {
        pen.line({x, -4.0}, {x, -28.0}, {0.55, 0.38, 0.12, 0.7}, 2.0 * pen.scale());
    }
}

void sign(PropPen& pen, double v) {
    pen.capsule({0.0, 0.0}, {0.0, -52.0}, 7.0, {0.5, 0.33, 0.18});
    const Vec2 board[] = {{-26.0, -64.0}, {0.0, -68.0}, {28.0, -64.0}, {28.0, -42.0}, {0.0, -38.0}, {-26.0, -42.0}};
    pen.blob(board, {1.0, 0.82, 0.2}, 0.2, 0.25, false);
    // d mirrors only the x values, so one list of points serves both directions.
    const double d = v < 0.5 ? 1.0 : -1.0;  // the chevron points right, or left
    const Vec2 chevron[] = {{-9.0 * d, -62.0}, {9.0 * d, -53.0}, {-9.0 * d, -45.0}};
    pen.polyline(chevron, {0.15, 0.1, 0.05}, 4.0 * pen.scale());
}

void fence(PropPen& pen, double) {
    constexpr Color WOOD{0.58, 0.4, 0.22};
    for (const double x : {-45.0, -15.0, 15.0, 45.0}) pen.capsule({x, 0.0}, {x, -38.0}, 8.0, WOOD);
    // The rails are drawn over the posts and stick out 3 units past the outer ones.
    for (const double y : {-14.0, -28.0}) pen.capsule({-48.0, y}, {48.0, y}, 6.0, WOOD.lightened(0.1));
}

void snowman(PropPen& pen, double) {
    const double s = pen.scale();
    const struct {
        double up, r;
    } balls[] = {{20.0, 22.0}, {52.0, 16.0}, {76.0, 11.0}};
    for (const auto& b : balls) {
        // The dark disc is 2 px larger than the white one at any scale, which gives a rim of
        // constant width. Going from the bottom ball to the top lets each ball cover the rim of
        // the one below where they overlap.
        pen.disc({0.0, -b.up}, b.r * s + 2.0, {0.15, 0.2, 0.3});
        pen.disc({0.0, -b.up}, b.r * s, {0.97, 0.99, 1.0});
    }
    for (const double x : {-4.0, 4.0}) pen.disc({x, -79.0}, 1.8, {0.1, 0.1, 0.1});
    const Vec2 nose[] = {{0.0, -76.0}, {16.0, -74.0}, {0.0, -72.0}};
    pen.polygon(nose, {1.0, 0.5, 0.1});
}

void pumpkin(PropPen& pen, double) {
    const double s = pen.scale();
    // The outer lobes first, each ringed, so that the three read as one ribbed pumpkin.
    constexpr Color SKIN{0.92, 0.42, 0.08};
    for (const double x : {-14.0, 14.0, 0.0}) {
        pen.disc({x, -18.0}, 20.0 * s + 1.8, EDGE);
        pen.disc({x, -18.0}, 20.0 * s, x == 0.0 ? SKIN.lightened(0.08) : SKIN);
    }
    const Vec2 corner = pen.at({-3.0, -42.0});
    // draw_rect takes canvas pixels, so the corner goes through pen.at and the size is scaled by
    // hand. The stalk runs from -42 to -32 and overlaps the top of the lobes at -38.
    pen.canvas().draw_rect(Rect2(corner.x, corner.y, 6.0 * s, 10.0 * s), {0.2, 0.35, 0.1});
    // m mirrors the eye to the other side.
    for (const double m : {1.0, -1.0}) {
        const Vec2 eye[] = {{-12.0 * m, -26.0}, {-4.0 * m, -26.0}, {-8.0 * m, -18.0}};
        pen.polygon(eye, {1.0, 0.85, 0.3});
    }
}

void antenna(PropPen& pen, double) {
    pen.capsule({0.0, 0.0}, {0.0, -78.0}, 6.0, {0.7, 0.72, 0.8});
    std::array<Vec2, 14> dish{};
    for (int i = 0; i < 14; ++i) {
        // The angles run from 198 to 342 degrees, where the sine is negative, so the arc bulges
        // upward. Dividing by 13 makes the 14 points include both ends.
        const double a = PI * (1.1 + 0.8 * i / 13.0);
        dish[i] = Vec2{0.0, -80.0} + Vec2{std::cos(a), std::sin(a)} * 22.0;
    }
    pen.polyline(dish, {0.85, 0.87, 0.95}, 4.0);
    pen.disc({0.0, -82.0}, 4.0, {1.0, 0.3, 0.3});
}

void flag(PropPen& pen, double) {
    pen.capsule({0.0, 0.0}, {0.0, -80.0}, 5.0, {0.85, 0.85, 0.9});
    const Vec2 pennant[] = {{2.0, -78.0}, {40.0, -68.0}, {2.0, -56.0}};
    pen.polygon(pennant, {0.3, 0.5, 1.0});
}

void lamp(PropPen& pen, double) {
    constexpr Color HALO{1.0, 0.85, 0.5};
    const double s = pen.scale();
    pen.capsule({0.0, 0.0}, {0.0, -96.0}, 7.0, {0.25, 0.27, 0.35});
    pen.capsule({0.0, -96.0}, {22.0, -100.0}, 5.0, {0.25, 0.27, 0.35});
    const struct {
        double r, a;
    } halos[] = {{34.0, 0.06}, {24.0, 0.11}, {14.0, 0.16}};
    // The three halos share a centre, so their weak alphas add up and the light grows stronger
    // toward the bulb. The halos grow with the prop, while the bulb keeps its 5 px.
    for (const auto& h : halos) pen.glow({24.0, -96.0}, h.r * s, HALO.with_alpha(h.a));
    pen.disc({24.0, -96.0}, 5.0, {1.0, 0.95, 0.75});
}

void barrel(PropPen& pen, double v) {
    const Color paint = v < 0.5 ? Color{0.8, 0.25, 0.2} : Color{0.2, 0.45, 0.8};
    pen.capsule({0.0, -2.0}, {0.0, -34.0}, 30.0, paint);
    for (const double y : {-12.0, -26.0}) pen.line({-14.0, y}, {14.0, y}, paint.darkened(0.4), 3.0);
}

void umbrella(PropPen& pen, double v) {
    pen.capsule({0.0, 0.0}, {0.0, -74.0}, 5.0, {0.9, 0.9, 0.9});
    const Vec2 canopy[] = {{-48.0, -70.0}, {0.0, -102.0}, {48.0, -70.0}};
    pen.polygon(canopy, v < 0.5 ? Color{1.0, 0.35, 0.3} : Color{0.2, 0.75, 0.85});
    // Shares the peak and the lower edge of the canopy, so it reads as its middle panel.
    const Vec2 panel[] = {{-16.0, -70.0}, {0.0, -102.0}, {16.0, -70.0}};
    pen.polygon(panel, Color::WHITE.with_alpha(0.85));
}

void cone(PropPen& pen, double) {
    const Vec2 body[] = {{-16.0, 0.0}, {16.0, 0.0}, {5.0, -46.0}, {-5.0, -46.0}};
    pen.polygon(body, {1.0, 0.45, 0.1});
    // Slightly narrower than the body at both heights, 10 against 10.7 and 7 against 8.3, so the
    // band never sticks out of the cone.
    const Vec2 band[] = {{-10.0, -22.0}, {10.0, -22.0}, {7.0, -32.0}, {-7.0, -32.0}};
    pen.polygon(band, Color::WHITE);
}

void crystal_patch(PropPen& pen, double v) {
    const Color base = v < 0.5 ? Color{0.75, 0.5, 1.0} : Color{0.45, 0.85, 1.0};
    pen.glow({0.0, -26.0}, 46.0 * pen.scale(), base.with_alpha(0.12));
    for (int k = 0; k < 3; ++k) {
        const double x = 14.0 * (k - 1);
        // k % 2 is 1 only for the middle crystal, which stands 20 units above its neighbours: 46,
        // 66 and 46 at v 0. v raises all three by up to 14.
        const double h = 46.0 + 20.0 * (k % 2) + 14.0 * v;
        const Vec2 tip{x + 4.0 * (k - 1), -h};
        const Vec2 ls{x - 8.0, -0.72 * h}, rs{x + 8.0, -0.72 * h}, lf{x - 8.0, 0.0}, rf{x + 8.0, 0.0};
        const Vec2 m{x, -0.72 * h};
        const Vec2 left[] = {lf, ls, tip, m};
        const Vec2 right[] = {rf, rs, tip, m};
        pen.polygon(left, base.lightened(0.3));
        pen.polygon(right, base.darkened(0.2));
        const Vec2 outline[] = {lf, ls, tip, rs, rf};
        pen.polyline(outline, EDGE, 2.0);
    }
}

void obelisk(PropPen& pen, double) {
    const Vec2 body[] = {{-14.0, 0.0}, {14.0, 0.0}, {9.0, -96.0}, {0.0, -112.0}, {-9.0, -96.0}};
    pen.polygon(body, {0.78, 0.62, 0.38});
    // The same corners as the body, but started at the lower right and left open, so no line is
    // drawn along the ground.
    const Vec2 sides[] = {{14.0, 0.0}, {9.0, -96.0}, {0.0, -112.0}, {-9.0, -96.0}, {-14.0, 0.0}};
    pen.polyline(sides, {0.15, 0.1, 0.05}, 3.0);
    for (const double y : {-24.0, -42.0, -60.0, -78.0}) pen.line({-4.0, y}, {4.0, y}, {0.3, 0.2, 0.1}, 2.0);
}

// The glow is that of the first drawing: cells are recorded once and never redrawn.
void lavarock(PropPen& pen, double v) {
    // Stays between 0.2 and 1.0, so the crack remains visible at any v. It is the alpha of the
    // crack and, cut to a tenth, that of the glow.
    const double g = 0.6 + 0.4 * std::sin(9.0 * v);
    const Vec2 body[] = {{-34.0, 0.0}, {-26.0, -34.0}, {-6.0, -52.0}, {16.0, -40.0}, {34.0, -20.0}, {30.0, 0.0}};
    pen.blob(body, {0.16, 0.13, 0.14}, 0.3, 0.2, false);
    const Vec2 crack[] = {{-14.0, -4.0}, {-6.0, -24.0}, {8.0, -30.0}, {14.0, -14.0}};
    pen.polyline(crack, Color{1.0, 0.45, 0.1, g}, 3.0 * pen.scale());
    pen.glow({0.0, -26.0}, 20.0 * pen.scale(), Color{1.0, 0.4, 0.05, 0.1 * g});
}

void lying_log(PropPen& pen, double) {
    constexpr Color BARK{0.4, 0.26, 0.15};
    const double s = pen.scale();
    pen.capsule({-30.0, -10.0}, {30.0, -10.0}, 22.0, BARK);
    pen.disc({30.0, -10.0}, 10.0 * s, {0.72, 0.55, 0.32});
    std::array<Vec2, 12> ring{};
    // These points are local and grow through the pen, unlike the radius of the disc above, which
    // needs the factor s. At 6 against 10 units, the ring stays inside the cut end at any scale.
    for (int i = 0; i < 12; ++i) ring[i] = Vec2{30.0, -10.0} + Vec2::from_angle(TAU * i / 12.0) * 6.0;
    pen.polyline(ring, BARK, 1.5, true);
}

void lantern(PropPen& pen, double) {
    constexpr Color STONE{0.55, 0.55, 0.52};
    pen.capsule({0.0, 0.0}, {0.0, -34.0}, 10.0, STONE);
    const Vec2 box[] = {{-16.0, -34.0}, {16.0, -34.0}, {14.0, -56.0}, {-14.0, -56.0}};
    pen.blob(box, STONE.darkened(0.1), 0.3, 0.2, false);
    pen.disc({0.0, -45.0}, 5.0 * pen.scale(), {1.0, 0.85, 0.4});
    const Vec2 roof[] = {{-22.0, -56.0}, {22.0, -56.0}, {0.0, -72.0}};
    // Drawn after the box and wider than it, 22 against 14 units on each side at the joint, so the
    // roof overhangs.
    pen.blob(roof, STONE, 0.3, 0.2, true);
}

void termite(PropPen& pen, double) {
    constexpr Color MOUND{0.62, 0.4, 0.24};
    const Vec2 mound[] = {{-30.0, 0.0}, {-24.0, -34.0}, {-8.0, -64.0}, {8.0, -66.0}, {24.0, -34.0}, {30.0, 0.0}};
    pen.blob(mound, MOUND, 0.3, 0.2, false);
    for (int k = 0; k < 3; ++k) {
        // The grooves end at the same height but start higher each time, so they get shorter to
        // the right: they rise 26, 16 and 6 units.
        pen.line({-10.0 + 10.0 * k, -14.0 - 10.0 * k}, {-4.0 + 8.0 * k, -40.0}, MOUND.darkened(0.35), 2.0 * pen.scale());
    }
}

// Ties an id used in the scenery tables to its drawing function. The id is a view, so it must
// refer to text that lives as long as the table, as string literals do.
struct Kind {
    std::string_view id;
    Figure figure;
};

// The order in which the drawing lists them.
constexpr Kind KINDS[] = {
    {"cactus", PlantArt::cactus},   {"shrub", PlantArt::shrub},     {"rock", rock},
    {"boulder", boulder},           {"tires", tires},               {"hay", hay},
    {"sign", sign},                 {"reeds", PlantArt::reeds},     {"tree", PlantArt::tree},
    {"flowers", PlantArt::flowers}, {"fence", fence},               {"palm", PlantArt::palm},
    {"pine", PlantArt::pine},       {"snowman", snowman},           {"deadtree", PlantArt::deadtree},
    {"pumpkin", pumpkin},           {"antenna", antenna},           {"flag", flag},
    {"lamp", lamp},                 {"barrel", barrel},             {"umbrella", umbrella},
    {"cone", cone},                 {"crystalp", crystal_patch},    {"coral", PlantArt::coral},
    {"kelp", PlantArt::kelp},       {"obelisk", obelisk},           {"lavarock", lavarock},
    {"autumntree", PlantArt::autumntree}, {"log", lying_log},             {"cherry", PlantArt::cherry},
    {"lantern", lantern},           {"bamboo", PlantArt::bamboo},   {"acacia", PlantArt::acacia},
    {"termite", termite},
};

// Built from KINDS at compile time, so a new figure needs only its row there. It has static
// storage, which keeps the span returned by kinds() valid.
constexpr auto KIND_IDS = [] {
    std::array<std::string_view, std::size(KINDS)> ids{};
    for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = KINDS[i].id;
    return ids;
}();

void shadow(PropPen& pen) {
    std::array<Vec2, 16> ellipse{};
    for (int i = 0; i < 16; ++i) {
        const double a = TAU * i / 16.0;
        // Centred 10 units left of the foot, the ellipse reaches from -36 to 16 and is 10 units
        // high.
        ellipse[i] = {-10.0 + 26.0 * std::cos(a), 5.0 * std::sin(a)};
    }
    pen.polygon(ellipse, SceneryArt::SHADOW);
}

}  // namespace

std::span<const std::string_view> SceneryArt::kinds() { return KIND_IDS; }

Color SceneryArt::rock_tint(double v) {
    // Rounding each channel to a multiple of ROCK_SNAP gives nearby values of v the same tint,
    // which limits how many different rock textures are requested.
    const auto snap = [](double c) { return std::round(c / ROCK_SNAP) * ROCK_SNAP; };
    const Color c = Color{0.58, 0.54, 0.52}.lerp(Color{0.72, 0.6, 0.5}, v);
    return {snap(c.r), snap(c.g), snap(c.b)};
}

void SceneryArt::draw(CanvasItem& canvas, const SceneryCell::Prop& prop) {
    PropPen pen(canvas, prop.p, prop.s);
    // Comes before the figure so that the figure covers it. An id without a row in KINDS therefore
    // leaves a shadow alone and raises no error.
    shadow(pen);
    for (const Kind& kind : KINDS) {
        if (kind.id == prop.k) {
            kind.figure(pen, prop.v);
            return;
        }
    }
}

}  // namespace zk
