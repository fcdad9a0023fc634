#include "tracks/TrackArt.h"

#include "engine/math/MathUtil.h"
#include "engine/render/Texture.h"
#include "engine/scene/CanvasItem.h"

namespace zk {

void TrackArt::draw_band(CanvasItem& canvas, std::span<const Vec2> upper, std::span<const Vec2> lower,
                         std::span<const Color> upper_colors, std::span<const Color> lower_colors,
                         const std::shared_ptr<const Texture>& texture) {
    const std::size_t n = std::min(upper.size(), lower.size());
    if (n < 2 || upper_colors.empty() || lower_colors.empty()) return;
    const auto color = [](std::span<const Color> colors, std::size_t i) {
        return colors.size() == 1 ? colors[0] : colors[std::min(i, colors.size() - 1)];
    };
    const Vec2 texel = texture ? Vec2{1.0 / texture->width(), 1.0 / texture->height()} : Vec2{};
    PolygonStyle style;
    style.texture = texture;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // Repeated x in the profile (a vertical step) leaves a quad without width.
        if (upper[i + 1].x - upper[i].x <= 0.0 && lower[i + 1].x - lower[i].x <= 0.0) continue;
        const Vec2 quad[] = {upper[i], upper[i + 1], lower[i + 1], lower[i]};
        const Color colors[] = {color(upper_colors, i), color(upper_colors, i + 1), color(lower_colors, i + 1),
                                color(lower_colors, i)};
        Vec2 uvs[4];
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

Color TrackArt::along(const Color& start, const Color& middle, const Color& end, double fade, double share) {
    if (share < fade) return start.lerp(middle, clampd(share / fade, 0.0, 1.0));
    if (share > 1.0 - fade) return middle.lerp(end, clampd((share - (1.0 - fade)) / fade, 0.0, 1.0));
    return middle;
}

}  // namespace zk
