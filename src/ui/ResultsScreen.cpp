/*
 * Builds the end-of-race panel once, in the constructor, and refills it at each show_result. That
 * call empties the content column and the button row, writes new rows from the result, the
 * standings and the breakdown, then shows the veil, sizes the scroll area and starts the pop-in.
 * Whether the screen is showing is read from the veil itself, and a change in the veil's size fits
 * the scroll area again. Button presses only emit one of the two signals.
 */
#include "ui/ResultsScreen.h"

#include "engine/math/MathUtil.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/MarginContainer.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/VBoxContainer.h"
#include "ui/NeonButton.h"
#include "ui/NeonPanel.h"
#include "ui/PlaceBadge.h"
#include "ui/PopIn.h"
#include "ui/ScreenVeil.h"
#include "ui/UITheme.h"

#include <algorithm>
#include <array>

namespace zk {
namespace {

constexpr double CONTENT_WIDTH = 600.0;
constexpr double CONTENT_GAP = 4.0;
constexpr double ROW_GAP = 14.0;
constexpr double BUTTON_WIDTH = 270.0;
constexpr int TITLE_SIZE = 50;
constexpr int SUBTITLE_SIZE = 22;
constexpr int TRACK_SIZE = 24;
constexpr int ROW_SIZE = 24;
constexpr int CAPTION_SIZE = 22;
constexpr int TIME_SIZE = 58;
constexpr int LINE_SIZE = 24;
constexpr int TOTAL_SIZE = 48;

// Pairs a key of the reward breakdown with the caption of its row. A key not listed in MONEY_LINES
// gets no row, however large its amount.
struct MoneyLine {
    const char* key;
    const char* caption;
};

// In the order the screen lists them.
constexpr std::array<MoneyLine, 6> MONEY_LINES = {{{"finish", "Finish"},
                                                   {"time_bonus", "Time bonus"},
                                                   {"position_bonus", "Position"},
                                                   {"pickups", "Coins collected"},
                                                   {"word", "Word"},
                                                   {"tricks", "Tricks"}}};

// Looks the key up without inserting it. A missing key counts as 0, so its row is left out, and a
// missing total reads "+0".
std::int64_t amount(const RewardBreakdown& breakdown, const char* key) {
    const auto it = breakdown.find(key);
    return it == breakdown.end() ? 0 : it->second;
}

std::string plus(std::int64_t coins) { return "+" + std::to_string(coins); }

// Takes the last child until none is left, so the children still to go keep their indices.
void clear_children(Node& node) {
    while (node.child_count() > 0) node.remove_child(node.child(node.child_count() - 1));
}

void add_centred(Control& column, std::unique_ptr<Label> label) {
    label->set_alignment(HorizontalAlignment::CENTER);
    column.adopt(std::move(label));
}

// A row of a caption taking the free width and a text at its right edge.
void add_split_row(Control& column, std::unique_ptr<Control> lead, std::unique_ptr<Label> caption,
                   std::unique_ptr<Label> right) {
    auto* row = column.make_child<HBoxContainer>("Row");
    row->set_separation(ROW_GAP);
    // Money rows pass no lead, so their captions start at the row's left edge.
    if (lead) row->adopt(std::move(lead));
    caption->set_h_size_flags(Control::SIZE_EXPAND_FILL);
    caption->set_vertical_alignment(VerticalAlignment::CENTER);
    right->set_alignment(HorizontalAlignment::RIGHT);
    right->set_vertical_alignment(VerticalAlignment::CENTER);
    // The moves leave caption and right empty, so everything set on them has to come before this
    // point.
    row->adopt(std::move(caption));
    row->adopt(std::move(right));
}

void add_standings_row(Control& column, const StandingsEntry& entry) {
    // Unfinished racers have no time to show (offline it is infinite).
    const std::string time = entry.finished ? RaceResult::format_time(entry.time) : "LEFT";
    add_split_row(column, std::make_unique<PlaceBadge>(entry.position),
                  UITheme::label(entry.name, ROW_SIZE, entry.is_local ? UITheme::ACCENT : UITheme::TEXT),
                  UITheme::label(time, ROW_SIZE, UITheme::TEXT_DIM));
}

}  // namespace

ResultsScreen::ResultsScreen() : OverlayLayer("ResultsScreen", LAYER) {
    _panel = centre().adopt(UITheme::panel());
    NeonPanel* panel = _panel;
    // The pivot follows the size so that the pop-in grows from the panel's middle: at 600 x 400 px
    // it is (300, 200).
    panel->resized.connect(panel, [panel] { panel->set_pivot(panel->size() * 0.5); });
    auto* column = _panel->make_child<VBoxContainer>("PanelColumn");
    column->set_separation(18.0);
    _scroll = column->make_child<ScrollArea>("Scroll");
    // Keeps the right-aligned times off the scroll bar.
    auto* body = _scroll->make_child<MarginContainer>("ScrollBody");
    body->set_margins(Margins{6.0, 6.0, 14.0, 6.0});
    _scroll_body = body;
    auto* content = body->make_child<VBoxContainer>("Content");
    content->set_separation(CONTENT_GAP);
    // Only the width has a floor; the height comes from the rows, and _fit_scroll reads it through
    // the margins around them.
    content->set_custom_minimum_size({CONTENT_WIDTH, 0.0});
    _content = content;
    _total = column->adopt(UITheme::title("+0", TOTAL_SIZE, UITheme::GOLD));
    _total->set_name("Total");
    _total->set_alignment(HorizontalAlignment::CENTER);
    auto* buttons = column->make_child<HBoxContainer>("Buttons");
    buttons->set_separation(16.0);
    buttons->set_alignment(BoxContainer::Alignment::CENTER);
    _buttons = buttons;
    // A new window height changes the room left for the list, so the scroll area is measured
    // again.
    veil().resized.connect(this, [this] { _fit_scroll(); });
}

bool ResultsScreen::is_showing() const { return veil().is_visible(); }

void ResultsScreen::hide_screen() {
    // _pop is empty until the first show. A pop-in still running is stopped before the veil goes.
    if (_pop) _pop->kill();
    veil().hide();
}

// The order matters: the contents must be in place before _fit_scroll measures them, and the
// buttons must exist before one takes the focus. Scrolling back to 0 keeps a second race from
// opening where the last list was left.
void ResultsScreen::show_result(const RaceResult& result, const RewardBreakdown& breakdown,
                                const std::vector<StandingsEntry>& standings, const std::string& track_name) {
    _fill_content(result, breakdown, standings, track_name);
    _fill_buttons();
    veil().show();
    _scroll->set_scroll(0.0);
    _fit_scroll();
    // Stops the tween of an earlier show, so two never drive the same panel.
    if (_pop) _pop->kill();
    _pop = PopIn::play(*_panel, FADE_TIME, POP_TIME);
    _play_again->grab_focus();
}

void ResultsScreen::_fill_content(const RaceResult& result, const RewardBreakdown& breakdown,
                                  const std::vector<StandingsEntry>& standings, const std::string& track_name) {
    Control& c = *_content;
    clear_children(c);
    add_centred(c, UITheme::title(result.lost ? "DEFEAT" : "RACE FINISHED", TITLE_SIZE,
                                  result.lost ? UITheme::BAD : UITheme::TEXT));
    if (result.lost) {
        add_centred(c, UITheme::label("You crossed the line without every letter", SUBTITLE_SIZE, UITheme::BAD));
    }
    add_centred(c, UITheme::label(track_name, TRACK_SIZE, UITheme::TEXT_DIM));
    c.adopt(UITheme::spacer(6.0));
    // One row per entry in the order given; nothing here sorts or shortens the list, so its length
    // decides whether the area has to scroll.
    for (const StandingsEntry& entry : standings) add_standings_row(c, entry);
    c.adopt(UITheme::spacer(10.0));

    add_centred(c, UITheme::label("Time", CAPTION_SIZE, UITheme::TEXT_DIM));
    add_centred(c, UITheme::title(RaceResult::format_time(result.time), TIME_SIZE, UITheme::ACCENT));
    // At most one record line appears: a new best leaves the old one out, and a previous record of
    // 0 or less counts as none.
    if (result.new_record) {
        add_centred(c, UITheme::label("NEW PERSONAL BEST!", LINE_SIZE, UITheme::GOOD));
    } else if (result.previous_record > 0.0) {
        add_centred(c, UITheme::label("Best: " + RaceResult::format_time(result.previous_record), LINE_SIZE,
                                      UITheme::TEXT_DIM));
    }
    c.adopt(UITheme::spacer(6.0));

    // Rows worth 0 or less are skipped. With finish 100, pickups 25 and word 0, two rows appear,
    // "+100" and "+25".
    for (const MoneyLine& line : MONEY_LINES) {
        const std::int64_t coins = amount(breakdown, line.key);
        if (coins <= 0) continue;
        add_split_row(c, nullptr, UITheme::label(line.caption, LINE_SIZE),
                      UITheme::label(plus(coins), LINE_SIZE, UITheme::GOLD));
    }
    // The sum is taken from the breakdown's own "total" entry and is not added up from the rows
    // above.
    _total->set_text(plus(amount(breakdown, "total")));
}

// The buttons are made anew at each show, which is when online is read: set it before show_result,
// as a later change leaves the label as it is.
void ResultsScreen::_fill_buttons() {
    clear_children(*_buttons);
    // Replaces the pointer to the button just removed, so that show_result focuses the new one.
    _play_again = _buttons->adopt(UITheme::button("PLAY AGAIN", [this] { replay_requested.emit(); }, true));
    _play_again->set_name("PlayAgain");
    NeonButton* leave =
        _buttons->adopt(UITheme::button(online ? "BACK TO LOBBY" : "MENU", [this] { back_requested.emit(); }));
    leave->set_name("Leave");
    for (NeonButton* b : {_play_again, leave}) b->set_custom_minimum_size({BUTTON_WIDTH, UITheme::BUTTON_HEIGHT});
}

// Gives the list its own height, but no more than the window leaves. In a 720 px window the room
// is 480: contents of 300 px get 300, contents of 900 px get 480 and scroll.
void ResultsScreen::_fit_scroll() {
    const double room = veil().size().y - SCROLL_RESERVE;
    // On a window too short for both bounds (under 340 px) the floor wins; clampd is defined
    // there, where std::clamp would not be.
    const double height = clampd(std::min(_scroll_body->minimum_size().y, room), MIN_SCROLL_HEIGHT, room);
    _scroll->set_custom_minimum_size({0.0, height});
}

}  // namespace zk
