/*
 * Turns lines of track points into filled shapes on a canvas. An overload with two plain colours
 * wraps them as one-element spans for the per-point band, and the ribbon first works out its own
 * upper and lower lines and then draws them as such a band, so strips end in one quad per step.
 * The other helpers stand alone: they lengthen a stroke, pick a colour along it, draw a soft disc
 * or test visibility. Nothing is kept between calls except the disc texture. Smaller y is higher
 * on the screen.
 */
#include "tracks/TrackArt.h"

#include "engine/math/MathUtil.h"
#include "engine/physics/OnScreenNotifier2D.h"
#include "engine/render/Gradient.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/CanvasItem.h"

namespace zk {

void TrackArt::draw_band(CanvasItem& canvas, std::span<const Vec2> upper, std::span<const Vec2> lower,
                         std::span<const Color> upper_colors, std::span<const Color> lower_colors,
                         const std::shared_ptr<const Texture>& texture) {
    // Surplus points of the longer line are ignored, and fewer than two pairs make no quad.
    const std::size_t n = std::min(upper.size(), lower.size());
    if (n < 2 || upper_colors.empty() || lower_colors.empty()) return;
    // One colour serves the whole line, and a short list repeats its last entry: with 3 colours
    // for 5 points, points 3 and 4 take colours[2].
    const auto color = [](std::span<const Color> colors, std::size_t i) {
        return colors.size() == 1 ? colors[0] : colors[std::min(i, colors.size() - 1)];
    };
    const Vec2 texel = texture ? Vec2{1.0 / texture->width(), 1.0 / texture->height()} : Vec2{};
    PolygonStyle style;
    style.texture = texture;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // Repeated x in the profile (a vertical step) leaves a quad without width.
        if (upper[i + 1].x - upper[i].x <= 0.0 && lower[i + 1].x - lower[i].x <= 0.0) continue;
        // The corners run round the outline, so the colours and uvs below must keep the same
        // order.
        const Vec2 quad[] = {upper[i], upper[i + 1], lower[i + 1], lower[i]};
        const Color colors[] = {color(upper_colors, i), color(upper_colors, i + 1), color(lower_colors, i + 1),
                                color(lower_colors, i)};
        Vec2 uvs[4];
        // Uvs come from position, not from the quad, so neighbouring quads continue the pattern:
        // with a 256 px wide texture, x = 512 gives u = 2.
        for (int k = 0; k < 4; ++k) uvs[k] = {quad[k].x * texel.x, quad[k].y * texel.y};
        style.uvs = texture ? std::span<const Vec2>(uvs) : std::span<const Vec2>();
        canvas.draw_polygon(quad, colors, style);
    }
}

void TrackArt::draw_band(CanvasItem& canvas, std::span<const Vec2> upper, std::span<const Vec2> lower,
                         const Color& upper_color, const Color& lower_color,
                         const std::shared_ptr<const Texture>& texture) {
    draw_band(canvas, upper, lower, std::span<const Color>(&upper_color, 1), std::span<const Color>(&lower_color, 1),
              texture);
}

void TrackArt::draw_ribbon(CanvasItem& canvas, std::span<const Vec2> points, std::span<const Color> colors,
                           double width, std::optional<Vec2> before, std::optional<Vec2> after) {
    constexpr double MIN_UPRIGHT = 0.25;  // near-vertical ground gets at most twice the width
    const std::size_t n = points.size();
    if (n < 2 || colors.empty()) return;
    const auto normal = [](std::optional<Vec2> from, std::optional<Vec2> to) -> std::optional<Vec2> {
        // A missing or coincident neighbour has no direction to give.
        if (!from || !to || (*to - *from).length_squared() < 1e-12) return std::nullopt;
        return (*to - *from).normalized().orthogonal();
    };
    std::vector<Vec2> upper(n), lower(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::optional<Vec2> prev = i > 0 ? std::optional<Vec2>(points[i - 1]) : before;
        const std::optional<Vec2> next = i + 1 < n ? std::optional<Vec2>(points[i + 1]) : after;
        const std::optional<Vec2> n_in = normal(prev, points[i]);
        const std::optional<Vec2> n_out = normal(points[i], next);
        // A side without a normal borrows the other's, so an open end is shaped by its single
        // segment; with neither, the corner counts as level.
        Vec2 m = n_in.value_or(n_out.value_or(Vec2{0.0, -1.0})) + n_out.value_or(n_in.value_or(Vec2{0.0, -1.0}));
        // Opposite normals cancel where the line doubles back, and the zero sum can't be
        // normalised.
        m = m.length_squared() < 1e-12 ? Vec2{0.0, -1.0} : m.normalized();
        // A stroke's vertical thickness where the line leans by the corner's mean angle.
        const double half = 0.5 * width / std::max(std::abs(m.y), MIN_UPRIGHT);
        // At width 8 a level line gets 4 px each way, and a 45 degree one about 5.7.
        upper[i] = points[i] - Vec2{0.0, half};
        lower[i] = points[i] + Vec2{0.0, half};
    }
    draw_band(canvas, upper, lower, colors, colors);
}

void TrackArt::continue_into(std::vector<Vec2>& line, Vec2 next) {
    constexpr double HAIR_STEP = 0.01;  // px: well over the stroker's merge distance, far under a pixel
    // Equal points give no direction to step in.
    if (line.empty() || next == line.back()) return;
    line.push_back(line.back() + (next - line.back()).normalized() * HAIR_STEP);
}

Color TrackArt::along(const Color& start, const Color& middle, const Color& end, double fade, double share) {
    // With fade 0.2, a share of 0.1 is halfway from start to middle, 0.9 halfway from middle to
    // end, and 0.2 to 0.8 is plain middle.
    if (share < fade) return start.lerp(middle, clampd(share / fade, 0.0, 1.0));
    if (share > 1.0 - fade) return middle.lerp(end, clampd((share - (1.0 - fade)) / fade, 0.0, 1.0));
    return middle;
}

void TrackArt::glow(CanvasItem& canvas, Vec2 centre, double radius, const Color& color) {
    // Even inside, fading over the outer quarter of the radius.
    static const std::shared_ptr<const Texture> disc = [] {
        constexpr int SIDE = 64;
        const Gradient rim{{0.0, Color::WHITE}, {0.72, Color::WHITE}, {1.0, Color::WHITE.with_alpha(0.0)}};
        return Texture::create(Image::radial_gradient(SIDE, SIDE, rim, {0.5 * SIDE, 0.5 * SIDE}, 0.5 * SIDE));
    }();
    if (radius <= 0.0) return;
    canvas.draw_texture_rect(disc, Rect2(centre - Vec2{radius, radius}, {2.0 * radius, 2.0 * radius}), color);
}

bool TrackArt::on_screen(const CanvasItem& item, const Rect2& local) {
    const std::optional<Rect2> screen = OnScreenNotifier2D::visible_world_rect();
    if (!screen) return true;
    const Transform2D xf = item.global_transform();
    // A rotated rectangle is tested by the upright box round its four corners, which may touch the
    // screen when the rectangle itself does not.
    Vec2 lo = xf.xform(local.position), hi = lo;
    for (const Vec2 corner : {Vec2{local.end().x, local.position.y}, local.end(), Vec2{local.position.x, local.end().y}}) {
        const Vec2 p = xf.xform(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return screen->intersects(Rect2(lo, hi - lo));
}

}  // namespace zk
