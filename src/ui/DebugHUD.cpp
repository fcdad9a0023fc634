/*
 * Overlays live readings of the bike on the screen, switched with F3. enter_tree creates the label
 * hidden and hooks up the key; process then rewrites the text each frame while the panel is shown
 * and a bike is set.
 */
#include "ui/DebugHUD.h"

#include "core/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneTree.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRouter.h"
#include "ui/UITheme.h"
#include "vehicles/Chassis.h"
#include "vehicles/Motorcycle.h"
#include "vehicles/Wheel.h"

namespace zk {

namespace {

constexpr int PANEL_PX = 18;
constexpr int OUTLINE_PX = 5;
constexpr Color OUTLINE{0.0, 0.0, 0.0, 0.8};

}  // namespace

DebugHUD::DebugHUD() : CanvasLayer("DebugHUD") { set_layer(LAYER); }

void DebugHUD::enter_tree() {
    CanvasLayer::enter_tree();
    // Entering the tree again reuses the label already made.
    if (_panel == nullptr) {
        _panel = adopt(UITheme::label("", PANEL_PX, Color::WHITE));
        _panel->set_position({LEFT, TOP});
        _panel->set_outline(OUTLINE_PX, OUTLINE);
        _panel->set_mouse_filter(Control::MouseFilter::IGNORE);
        _panel->hide();
    }
    UiRouter* router = UiRouter::of(*tree());
    // A live connection is kept, so the key is not hooked up twice. Without a router the panel can
    // still be shown through set_visible_panel.
    if (router == nullptr || _toggle.connected()) return;
    _toggle = router->on_unhandled_input(this, [this](const InputEvent& event) {
        // Key repeats are ignored, so holding F3 switches the panel just once.
        if (event.type != InputEvent::Type::KEY || !event.pressed || event.echo || event.key != Key::F3) return false;
        _panel->set_visible(!_panel->is_visible());
        return true;
    });
}

void DebugHUD::set_visible_panel(bool visible) {
    if (!is_inside_tree() || _panel == nullptr) return;
    _panel->set_visible(visible);
}

bool DebugHUD::is_panel_visible() const { return _panel != nullptr && _panel->is_visible(); }

std::string DebugHUD::panel_text(const Motorcycle& moto, int fps) {
    const Chassis* chassis = moto.chassis();
    const Wheel* rear = moto.rear_wheel();
    const VehiclePhysics* physics = moto.physics();
    // With a part missing the whole text is empty, since the readings below use all three.
    if (chassis == nullptr || rear == nullptr || physics == nullptr) return "";
    const double degrees = chassis->global_rotation() * 180.0 / PI;
    return Log::fmt("%d FPS | speed %4.0f px/s | wheel %5.1f rad/s | angle %4.0f\u00B0 | %s%s\n"
                    "susp F %.2f R %.2f | terrain %s | air=%s",
                    fps, chassis->linear_velocity.length(), rear->angular_velocity, degrees,
                    moto.state() == Motorcycle::State::CRASHED ? "CRASH" : "OK",
                    physics->drive_enabled ? "" : " (motor off)", moto.front_susp().compression,
                    moto.rear_susp().compression, rear->terrain_id.c_str(), physics->airborne ? "true" : "false");
}

void DebugHUD::process(double /*delta*/) {
    const Motorcycle* bike = moto.get();
    // The bike is looked up afresh each frame; without one the last text stays. A hidden panel
    // costs no formatting.
    if (bike == nullptr || _panel == nullptr || !_panel->is_visible()) return;
    _panel->set_text(panel_text(*bike, Engine::frames_per_second()));
}

}  // namespace zk
