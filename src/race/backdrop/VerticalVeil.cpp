#include "race/backdrop/VerticalVeil.h"

#include "engine/math/MathUtil.h"
#include "engine/scene/CanvasItem.h"
#include "race/backdrop/HiddenRows.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zk {

void VerticalVeil::add(double y0, double y1, const Color& c, double a0, double a1) {
    if (y1 > y0) _bands.push_back({y0, y1, c, a0, a1});
}

Color VerticalVeil::at(double y) const {
    // Premultiplied, each band over what the ones before it made.
    double r = 0.0, g = 0.0, b = 0.0, a = 0.0;
    for (const Band& band : _bands) {
        if (y < band.y0 || y > band.y1) continue;
        const double k = clampd(lerp(band.a0, band.a1, (y - band.y0) / (band.y1 - band.y0)), 0.0, 1.0);
        r = band.color.r * k + r * (1.0 - k);
        g = band.color.g * k + g * (1.0 - k);
        b = band.color.b * k + b * (1.0 - k);
        a = k + a * (1.0 - k);
    }
    if (a <= 0.0) return {0.0, 0.0, 0.0, 0.0};
    return {r / a, g / a, b / a, a};
}

void VerticalVeil::draw(CanvasItem& surface, double width, double bottom_edge, const HiddenRows* hidden) const {
    if (_bands.empty()) return;
    // Row edges: every band's edges, and enough between them that no row is taller than ROW.
    std::vector<double>& edges = _edges;
    edges.clear();
    for (const Band& band : _bands) {
        edges.push_back(std::min(band.y0, bottom_edge));
        edges.push_back(std::min(band.y1, bottom_edge));
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    for (std::size_t e = 0; e + 1 < edges.size(); ++e) {
        const double top = edges[e], bottom = edges[e + 1];
        const int rows = std::max(1, static_cast<int>(std::ceil((bottom - top) / ROW)));
        // Just inside the edges, where a band starts or ends within the row.
        Color upper = at(top + 1e-9);
        for (int k = 1; k <= rows; ++k) {
            const double y0 = top + (bottom - top) * (k - 1) / rows, y1 = top + (bottom - top) * k / rows;
            Color lower = at(k == rows ? y1 - 1e-9 : y1);
            // A clear end takes the other end's colour, so the fade does not pass through black.
            if (upper.a <= 0.0) upper = lower.with_alpha(0.0);
            if (lower.a <= 0.0) lower = upper.with_alpha(0.0);
            if (upper.a > 0.0 || lower.a > 0.0) shade(surface, width, y0, y1, upper, lower, hidden);
            upper = lower;
        }
    }
}

void VerticalVeil::shade(CanvasItem& surface, double width, double y0, double y1, const Color& c0, const Color& c1,
                         const HiddenRows* hidden) {
    if (y1 <= y0) return;
    const auto quad = [&](double x0, double x1, double end) {
        const Color lower = end >= y1 ? c1 : c0.lerp(c1, (end - y0) / (y1 - y0));
        const std::array<Vec2, 4> points = {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x1, end}, Vec2{x0, end}};
        const std::array<Color, 4> colors = {c0, c0, lower, lower};
        surface.draw_polygon(points, colors);
    };
    if (hidden == nullptr || hidden->highest() >= y1) {
        quad(0.0, width, y1);
        return;
    }
    // Neighbouring bands that end on the same row make one quad.
    const std::size_t bands = hidden->bands();
    const auto end_of = [&](std::size_t b) { return std::min(hidden->from(b), y1); };
    for (std::size_t b = 0; b < bands && b * HiddenRows::BAND < width;) {
        const double end = end_of(b);
        std::size_t next = b + 1;
        while (next < bands && next * HiddenRows::BAND < width && end_of(next) == end) ++next;
        if (end > y0) quad(b * HiddenRows::BAND, std::min(next * HiddenRows::BAND, width), end);
        b = next;
    }
}

}  // namespace zk
