/*
 * Builds one text line or bar for each hazard the track has, then refreshes them from the bike
 * every frame. The build runs on the first entry into the tree and leaves the pointers of absent
 * hazards null, and process uses those pointers to decide what to update. The static functions
 * work out captions and colours from plain numbers, so they need no overlay.
 */
#include "ui/HazardHUD.h"

#include "engine/math/MathUtil.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Theme.h"
#include "engine/ui/VBoxContainer.h"
#include "ui/UITheme.h"
#include "vehicles/Motorcycle.h"

#include <cmath>

namespace zk {

namespace {

constexpr int CAPTION_PX = 16;
constexpr int LINE_PX = 20;
constexpr Vec2 BAR_SIZE{300.0, 14.0};
constexpr double ARROWS_PER_SECOND = 3.0;  // one, two, three arrows, a third of a second each
constexpr int MAX_ARROWS = 3;
constexpr double FILL_RADIUS = 3.0;

}  // namespace

HazardHUD::HazardHUD() : CanvasLayer("HazardHUD") { set_layer(LAYER); }

bool HazardHUD::has_hazards(const TrackData& t) {
    return t.fuel_drain > 0.0 || t.wind != 0.0 || t.gravity_scale < LOW_GRAVITY;
}

std::string HazardHUD::fuel_caption(double fuel) {
    return fuel <= 0.0 ? "FUEL  -  EMPTY! reach the next checkpoint" : "FUEL  (checkpoints refill)";
}

Color HazardHUD::fuel_tint(double fuel, double t) {
    if (fuel >= LOW_FUEL) return Color::WHITE;
    // With a period of 0.5 s, t = 0.6 wraps to 0.1 and gives red, while t = 0.8 wraps to 0.3 and
    // gives orange.
    return posmod(t, BLINK_PERIOD) < 0.5 * BLINK_PERIOD ? BLINK_RED : BLINK_ORANGE;
}

std::string HazardHUD::wind_text(double t) {
    // The wrapped value stays below 3, so the count runs from 1 to 3: t = 0.5 gives 1.5, cut to 1,
    // hence two arrows; t = 1 wraps to 0 and starts again with one.
    const int arrows = 1 + static_cast<int>(posmod(ARROWS_PER_SECOND * t, MAX_ARROWS));
    // Whichever way it blows, the player meets it as a headwind.
    return "HEADWIND  " + std::string(static_cast<std::size_t>(arrows), '<');
}

void HazardHUD::enter_tree() {
    CanvasLayer::enter_tree();
    if (!_built) _build();
}

void HazardHUD::_build() {
    // Set even when there is no track, so a track assigned after the first entry adds no lines.
    _built = true;
    if (!track) return;
    auto* column = make_child<VBoxContainer>("Lines");
    column->set_position({LEFT, TOP});
    column->set_separation(LINE_GAP);
    column->set_mouse_filter(Control::MouseFilter::IGNORE);
    if (track->fuel_drain > 0.0) {
        _fuel_caption = column->adopt(UITheme::label(fuel_caption(1.0), CAPTION_PX, UITheme::TEXT_DIM));
        _fuel_bar = column->make_child<ProgressBar>("Fuel");
        // The bar takes fuel as a fraction, 1 being a full tank, the same scale as LOW_FUEL.
        _fuel_bar->set_range(0.0, 1.0);
        _fuel_bar->set_custom_minimum_size(BAR_SIZE);
        _fuel_bar->set_h_size_flags(Control::SIZE_SHRINK_BEGIN);
        _fuel_bar->set_value(1.0);
        // A pale fill, so that the low-fuel tint shows in its own colours.
        auto look = std::make_shared<Theme>(_fuel_bar->theme());
        look->progress.fill = StyleBox::flat(UITheme::TEXT, FILL_RADIUS);
        _fuel_bar->set_theme(std::move(look));
    }
    if (track->wind != 0.0) _wind = column->adopt(UITheme::label(wind_text(0.0), LINE_PX, WIND_COLOR));
    if (track->gravity_scale < LOW_GRAVITY) _gravity = column->adopt(UITheme::label("LOW GRAVITY", LINE_PX, GRAVITY_COLOR));
}

void HazardHUD::process(double delta) {
    _t += delta;
    const Motorcycle* bike = moto.get();
    // Without a bike or its physics the lines keep their last state, though the clock has already
    // moved on.
    if (bike == nullptr || bike->physics() == nullptr) return;
    if (_fuel_bar != nullptr) {
        const double fuel = bike->physics()->fuel;
        _fuel_bar->set_value(fuel);
        _fuel_bar->set_self_modulate(fuel_tint(fuel, _t));
        // The caption is created together with the bar, so the bar's null check covers both.
        _fuel_caption->set_text(fuel_caption(fuel));
    }
    if (_wind != nullptr) _wind->set_text(wind_text(_t));
}

}  // namespace zk
