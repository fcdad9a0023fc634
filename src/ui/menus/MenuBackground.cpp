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
constexpr double STREAK_ALPHA = 0.07;
constexpr double STREAK_W = 2.0;
constexpr double VIGNETTE_CLEAR = 0.55;  // share of the radius
constexpr double VIGNETTE_ALPHA = 0.72;

}  // namespace

MenuBackground::MenuBackground(std::shared_ptr<const TrackData> track)
    : Control("Background"), _track(std::move(track)) {
    set_mouse_filter(MouseFilter::IGNORE);
    UITheme::full_rect(*this);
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
    queue_redraw();
}

void MenuBackground::draw() {
    const Vec2 sz = size();
    if (_track) Backdrop::paint(*this, sz, {SCROLL_SPEED * _t, 0.0}, *_track, false);
    draw_rect(Rect2({}, sz), VEIL);
    for (int i = 0; i < STREAKS; ++i) {
        const double p = frac(_t * (0.25 + 0.08 * (i % 5)) + 0.173 * i);
        const double y = sz.y * (0.1 + 0.8 * frac(0.381 * i));
        const double x = sz.x * (1.2 - 1.6 * p);
        const double len = 90.0 + 60.0 * (i % 4);
        draw_line({x, y}, {x + len, y}, Color{1.0, 1.0, 1.0, STREAK_ALPHA * std::sin(PI * p)}, STREAK_W);
    }
    draw_texture_rect(vignette(), Rect2({}, sz));
}

}  // namespace zk
