/*
 * The constructor does all the work: setup_screen lays the frame, then one centred panel with a
 * fixed line of text goes into content(). That panel and its centring container ignore the mouse,
 * and nothing here changes after construction.
 */
#include "ui/menus/StandInScreen.h"

#include "engine/ui/CenterContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/VBoxContainer.h"
#include "ui/NeonPanel.h"
#include "ui/UITheme.h"

namespace zk {

StandInScreen::StandInScreen(const std::string& title, const std::string& back_text) : MenuScreen("StandIn" + title) {
    setup_screen(title, back_text);
    auto* centre = content().make_child<CenterContainer>("Centre");
    centre->set_v_size_flags(SIZE_EXPAND_FILL);
    centre->set_mouse_filter(MouseFilter::IGNORE);
    NeonPanel* plate = centre->adopt(UITheme::panel(UITheme::PANEL));
    plate->set_mouse_filter(MouseFilter::IGNORE);
    plate->adopt(UITheme::label("This page is not ready yet.", 30, UITheme::TEXT, HorizontalAlignment::CENTER));
}

}  // namespace zk
