/*
 * Runs a fixed sequence of text pages in a single panel. The widgets are built once and _page is
 * the only state: advance raises it and _show_page rewrites the title, text, button caption and
 * dots from PAGES. Leaving is up to the owner: the last page emits accepted and SKIP emits
 * skipped, while nothing here hides or removes the control.
 */
#include "ui/menus/TutorialStory.h"

#include "engine/render/Viewport.h"
#include "engine/ui/CenterContainer.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/VBoxContainer.h"
#include "ui/NeonButton.h"
#include "ui/NeonPanel.h"
#include "ui/ScreenVeil.h"
#include "ui/UITheme.h"

#include <algorithm>

namespace zk {
namespace {

constexpr Vec2 DOT_SIZE{28.0, 6.0};
constexpr double TEXT_HEIGHT = 130.0;  // px, room for four lines so the panel keeps its height
constexpr double TITLE_HEIGHT = 60.0;

}  // namespace

TutorialStory::TutorialStory() : Control("TutorialStory") {
    UITheme::full_rect(*this);
    set_mouse_filter(MouseFilter::STOP);
    auto* veil = make_child<ScreenVeil>(Color{0.0, 0.0, 0.02, 0.82});
    auto* centre = veil->make_child<CenterContainer>("Centre");
    UITheme::full_rect(*centre);
    centre->set_mouse_filter(MouseFilter::IGNORE);
    NeonPanel* panel = centre->adopt(UITheme::panel(UITheme::PANEL));
    // The width is taken from the viewport once, at construction: a screen 720 px wide gives a
    // panel of 680, and from 800 px on it stays at 760.
    panel->set_custom_minimum_size({std::min(PANEL_WIDTH, Viewport::size().x - SCREEN_MARGIN), 0.0});
    auto* column = panel->make_child<VBoxContainer>("Column");
    column->set_separation(16.0);
    column->adopt(UITheme::label("COACH SAM", 24, UITheme::GOLD, HorizontalAlignment::CENTER));
    _title = column->adopt(UITheme::title("", 48, UITheme::ACCENT, HorizontalAlignment::CENTER));
    _title->set_name("PageTitle");
    _title->set_wrap(true);
    // Reserves the height of the title, so that the empty label made here and the later texts
    // start from the same minimum.
    _title->set_custom_minimum_size({0.0, TITLE_HEIGHT});
    _text = column->adopt(UITheme::label("", 26, UITheme::TEXT, HorizontalAlignment::CENTER));
    _text->set_name("PageText");
    _text->set_wrap(true);
    _text->set_custom_minimum_size({0.0, TEXT_HEIGHT});
    _dots = column->make_child<HBoxContainer>("Dots");
    _dots->set_separation(8.0);
    _dots->set_alignment(BoxContainer::Alignment::CENTER);
    _dots->set_mouse_filter(MouseFilter::IGNORE);
    _forward = column->adopt(UITheme::button("NEXT", [this] { advance(); }, true));
    _skip = column->adopt(UITheme::button("SKIP", [this] { skipped.emit(); }, false, 24));
    _forward->set_name("Forward");
    _skip->set_name("Skip");
    // Has to come last, as it writes to the title, text, dots and forward button created above.
    _show_page();
}

void TutorialStory::ready() {
    Control::ready();
    // Focus is taken here and not in the constructor, where the control is not yet in the tree. It
    // lets keyboard or gamepad users go forward at once.
    _forward->grab_focus();
}

void TutorialStory::advance() {
    // _page stops at the last index, 5 for six pages, which keeps the lookup in _show_page within
    // the array. Each further call on that page emits accepted again.
    if (_page == static_cast<int>(PAGES.size()) - 1) {
        accepted.emit();
        return;
    }
    ++_page;
    _show_page();
}

void TutorialStory::_show_page() {
    const Page& p = PAGES[static_cast<std::size_t>(_page)];
    _title->set_text(p.title);
    _text->set_text(p.text);
    const bool last = _page == static_cast<int>(PAGES.size()) - 1;
    _forward->set_text(last ? "START" : "NEXT");
    while (!_dots->children().empty()) _dots->remove_child(_dots->children().back().get());
    // The dots are made anew for each page because the colour of each one is fixed in its draw
    // handler.
    for (int i = 0; i < static_cast<int>(PAGES.size()); ++i) {
        auto* dot = _dots->make_child<Control>("Dot");
        dot->set_custom_minimum_size(DOT_SIZE);
        dot->set_mouse_filter(MouseFilter::IGNORE);
        const Color color = i == _page ? UITheme::ACCENT : UITheme::TEXT_DIM;
        // Both captures are by value: the handler runs at a later drawing, when the loop variables
        // are gone.
        dot->draw_signal.connect(dot, [dot, color] { dot->draw_rect(Rect2({}, dot->size()), color); });
    }
}

}  // namespace zk
