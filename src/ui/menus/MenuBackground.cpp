#include "ui/menus/MenuBackground.h"

#include "engine/math/MathUtil.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "race/backdrop/Backdrop.h"
#include "ui/UITheme.h"

#include <cmath>

namespace zk {
namespace {

constexpr Color VEIL{0.03, 0.03, 0.04, 0.34};
// The veil over the opaque backdrop, folded into the backdrop's own colours: they are scaled by
// what the veil lets through, and the veil's own colour, a hundredth, is left out. It saves a
// pass over the whole screen.
constexpr double VEIL_PASS = 1.0 - VEIL.a;
constexpr double STREAK_ALPHA = 0.07;
constexpr double STREAK_W = 2.0;
constexpr double VIGNETTE_CLEAR = 0.55;  // share of the radius
constexpr double VIGNETTE_ALPHA = 0.72;
// The vignette is clear inside the square that its clear circle holds: only the frame around it
// is drawn.
constexpr double VIGNETTE_INNER = 0.5 - VIGNETTE_CLEAR * 0.5 * 0.7071;  // share of the side

}  // namespace

MenuBackground::MenuBackground(std::shared_ptr<const TrackData> track)
    : Control("Background"), _track(std::move(track)) {
    set_mouse_filter(MouseFilter::IGNORE);
    UITheme::full_rect(*this);
    _landscape = make_child<CanvasItem>("Landscape");
    _landscape->set_modulate(Color{VEIL_PASS, VEIL_PASS, VEIL_PASS, 1.0});
    _landscape->set_visible(_track != nullptr);
    _landscape->draw_signal.connect(_landscape, [this] {
        Backdrop::paint(*_landscape, size(), {SCROLL_SPEED * _t, 0.0}, *_track, false);
    });
    // Streaks and vignette lie over the veiled landscape.
    _overlay = make_child<CanvasItem>("Overlay");
    _overlay->draw_signal.connect(_overlay, [this] { _draw_overlay(*_overlay); });
}

std::shared_ptr<const Texture> MenuBackground::vignette() {
    static const std::shared_ptr<const Texture> texture = [] {
        Image image(VIGNETTE_PX, VIGNETTE_PX);
        const double half = VIGNETTE_PX * 0.5;
        for (int y = 0; y < VIGNETTE_PX; ++y) {
            for (int x = 0; x < VIGNETTE_PX; ++x) {
                const double d = std::hypot(x + 0.5 - half, y + 0.5 - half) / half;
                const double a = VIGNETTE_ALPHA * clampd((d - VIGNETTE_CLEAR) / (1.0 - VIGNETTE_CLEAR), 0.0, 1.0);
                image.set_pixel(x, y, {0.0, 0.0, 0.0, a});
            }
        }
        return std::shared_ptr<const Texture>(Texture::create(std::move(image)));
    }();
    return texture;
}

void MenuBackground::process(double delta) {
    _t += delta;
    _landscape->queue_redraw();
    _overlay->queue_redraw();
}

void MenuBackground::draw() {
    // Without a landscape the veil has nothing to fold into.
    if (!_track) draw_rect(Rect2({}, size()), VEIL);
}

void MenuBackground::_draw_overlay(CanvasItem& surface) const {
    const Vec2 sz = size();
    for (int i = 0; i < STREAKS; ++i) {
        const double p = frac(_t * (0.25 + 0.08 * (i % 5)) + 0.173 * i);
        const double y = sz.y * (0.1 + 0.8 * frac(0.381 * i));
        const double x = sz.x * (1.2 - 1.6 * p);
        const double len = 90.0 + 60.0 * (i % 4);
        surface.draw_line({x, y}, {x + len, y}, Color{1.0, 1.0, 1.0, STREAK_ALPHA * std::sin(PI * p)}, STREAK_W);
    }
    const std::shared_ptr<const Texture> texture = vignette();
    const double px = VIGNETTE_PX;
    const double a = VIGNETTE_INNER;
    const double b = 1.0 - VIGNETTE_INNER;
    // Top, bottom, left and right of the clear middle, as shares of the side.
    const Rect2 parts[] = {{{0.0, 0.0}, {1.0, a}}, {{0.0, b}, {1.0, a}}, {{0.0, a}, {a, b - a}}, {{b, a}, {a, b - a}}};
    const auto times = [](Vec2 share, Vec2 side) { return Vec2{share.x * side.x, share.y * side.y}; };
    for (const Rect2& part : parts) {
        surface.draw_texture_rect_region(texture, Rect2(times(part.position, sz), times(part.size, sz)),
                                         Rect2(part.position * px, part.size * px));
    }
}

}  // namespace zk
