/*
 * Builds a row of coin glyph and gold number once, in the constructor, and afterwards changes only
 * the number's text.
 */
#include "ui/menus/CoinBadge.h"

#include "engine/ui/HBoxContainer.h"
#include "ui/CoinIcon.h"
#include "ui/UITheme.h"

#include <string>

namespace zk {

CoinBadge::CoinBadge() : NeonPanel(UITheme::PANEL_LIGHT, "CoinBadge") {
    set_mouse_filter(MouseFilter::IGNORE);
    auto* row = make_child<HBoxContainer>("Row");
    row->set_separation(10.0);
    row->set_mouse_filter(MouseFilter::IGNORE);
    auto* icon = row->make_child<CoinIcon>();
    icon->set_custom_minimum_size({ICON_SIZE, ICON_SIZE});
    icon->set_v_size_flags(SIZE_SHRINK_CENTER);
    // The label starts at "0", so the badge has a value to show before the first set_coins call.
    _count = row->adopt(UITheme::title("0", FONT_PX, UITheme::GOLD));
    _count->set_v_size_flags(SIZE_SHRINK_CENTER);
    _count->set_mouse_filter(MouseFilter::IGNORE);
}

void CoinBadge::set_coins(std::int64_t coins) { _count->set_text(std::to_string(coins)); }

}  // namespace zk
