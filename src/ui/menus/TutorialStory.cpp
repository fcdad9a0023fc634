#include "ui/menus/TutorialStory.h"

#include "engine/render/Viewport.h"
#include "engine/ui/CenterContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/VBoxContainer.h"
#include "ui/NeonButton.h"
#include "ui/NeonPanel.h"
#include "ui/ScreenVeil.h"
#include "ui/UITheme.h"

#include <algorithm>

namespace zk {
namespace {

constexpr double PANEL_WIDTH = 760.0;  // px, less on a narrow screen
constexpr double SCREEN_MARGIN = 40.0;

}  // namespace

TutorialStory::TutorialStory() : Control("TutorialStory") {
    UITheme::full_rect(*this);
    set_mouse_filter(MouseFilter::STOP);
    auto* veil = make_child<ScreenVeil>(Color{0.0, 0.0, 0.02, 0.82});
    auto* centre = veil->make_child<CenterContainer>("Centre");
    UITheme::full_rect(*centre);
    centre->set_mouse_filter(MouseFilter::IGNORE);
    NeonPanel* panel = centre->adopt(UITheme::panel(UITheme::PANEL));
    const double width = std::min(PANEL_WIDTH, Viewport::size().x - SCREEN_MARGIN);
    panel->set_custom_minimum_size({width, 0.0});
    auto* column = panel->make_child<VBoxContainer>("Column");
    column->set_separation(16.0);
    column->adopt(UITheme::label("COACH SAM", 24, UITheme::GOLD, HorizontalAlignment::CENTER));
    column->adopt(UITheme::title("WELCOME, RIDER!", 48, UITheme::ACCENT, HorizontalAlignment::CENTER));
    Label* text = column->adopt(UITheme::label(
        "I am Sam, your coach. Here you ride a motorbike and learn English words. "
        "Come with me on a short track and I will show you how.",
        26, UITheme::TEXT, HorizontalAlignment::CENTER));
    text->set_wrap(true);
    column->adopt(UITheme::spacer(8.0));
    _start = column->adopt(UITheme::button("START", [this] { accepted.emit(); }, true));
    _skip = column->adopt(UITheme::button("SKIP", [this] { skipped.emit(); }, false, 24));
    _start->set_name("Start");
    _skip->set_name("Skip");
}

void TutorialStory::ready() {
    Control::ready();
    _start->grab_focus();
}

}  // namespace zk
