/*
 * Lets the player look through the levels, with _picked as the state the whole view is made from.
 * on_shown loads it from EnglishData, pick changes it, and refresh rebuilds the cards and the info
 * texts from it; confirm writes it to the save data and asks to go back. The constructor builds
 * the fixed layout, while the cards are replaced at each refresh.
 */
#include "ui/menus/LevelScreen.h"

#include "core/Log.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/VBoxContainer.h"
#include "ingles/EnglishData.h"
#include "save/SaveManager.h"
#include "ui/NeonButton.h"
#include "ui/NeonPanel.h"
#include "ui/UITheme.h"

namespace zk {
namespace {

constexpr int CODE_PX = 56;
constexpr double CARD_HEIGHT = 150.0;
constexpr double CARD_GAP = 16.0;

}  // namespace

LevelScreen::LevelScreen() : MenuScreen("LevelScreen") {
    setup_screen("LEVEL");
    VBoxContainer& column = content();
    column.set_separation(14.0);
    column.adopt(UITheme::title("CHOOSE YOUR ENGLISH LEVEL", 36, UITheme::TEXT, HorizontalAlignment::CENTER));
    column.adopt(UITheme::label("It changes the words and the time to put them in order.", 22, UITheme::TEXT_DIM,
                                HorizontalAlignment::CENTER));
    _cards = column.make_child<HBoxContainer>("Cards");
    _cards->set_separation(CARD_GAP);
    plain(*_cards);
    NeonPanel* info = column.adopt(UITheme::panel(UITheme::PANEL));
    plain(*info);
    auto* lines = info->make_child<VBoxContainer>("Info");
    plain(*lines);
    _info_title = lines->adopt(UITheme::title("", 34, UITheme::ACCENT));
    _info_title->set_name("InfoTitle");
    _info_line = lines->adopt(UITheme::label("", 24, UITheme::TEXT));
    _info_line->set_name("InfoLine");
    // This empty control takes the spare height and so pushes the buttons to the bottom.
    auto* space = column.make_child<Control>("Space");
    space->set_v_size_flags(SIZE_EXPAND_FILL);
    plain(*space);
    auto* buttons = column.make_child<HBoxContainer>("Buttons");
    buttons->set_separation(CARD_GAP);
    plain(*buttons);
    _confirm = buttons->adopt(UITheme::button("CONFIRM", [this] { confirm(); }, true));
    // It only emits the signal: a level that was picked but not confirmed is not stored here.
    _tutorial = buttons->adopt(UITheme::button("WATCH THE TUTORIAL", [this] { tutorial_requested.emit(); }));
    _confirm->set_name("Confirm");
    _tutorial->set_name("Tutorial");
    for (NeonButton* b : {_confirm, _tutorial}) b->set_h_size_flags(SIZE_EXPAND_FILL);
}

void LevelScreen::on_shown() {
    // The stored level is read before the base class does its part, so whatever that part draws
    // cannot use a pick left from the last visit.
    _picked = std::string(EnglishData::level());
    MenuScreen::on_shown();
}

void LevelScreen::refresh() {
    if (_cards == nullptr) return;
    clear(*_cards);
    // A card's highlight is fixed when it is built, so a new pick needs new cards.
    for (const std::string_view code : EnglishData::LEVELS) _cards->adopt(_card(code));
    const std::string name(EnglishData::name(_picked));
    _info_title->set_text(Log::fmt("%s  \u00b7  %s", _picked.c_str(), upper(name).c_str()));
    const auto [shortest, longest] = EnglishData::letter_range(_picked);
    _info_line->set_text(Log::fmt("Words of %d to %d letters   \u00b7   %d s to order them", shortest, longest,
                                  EnglishData::order_seconds(_picked)));
}

std::unique_ptr<Control> LevelScreen::_card(std::string_view code) {
    const bool on_view = code == _picked;
    // pick looks the card up by its code and then the button in it by "Card" to give back the
    // focus, so both names must match what it searches for.
    auto card = std::make_unique<VBoxContainer>(std::string(code));
    card->set_h_size_flags(SIZE_EXPAND_FILL);
    plain(*card);
    // The callback keeps its own copy of the code, since a string_view does not own its text.
    NeonButton* b = card->adopt(
        UITheme::button(std::string(code), [this, c = std::string(code)] { pick(c); }, on_view, CODE_PX));
    b->set_name("Card");
    b->set_custom_minimum_size({0.0, CARD_HEIGHT});
    card->adopt(UITheme::label(std::string(EnglishData::name(code)), 22, on_view ? UITheme::TEXT : UITheme::TEXT_DIM,
                               HorizontalAlignment::CENTER));
    return card;
}

void LevelScreen::pick(const std::string& code) {
    // An unknown code is dropped and the level on view stays.
    if (EnglishData::level_index(code) < 0) return;
    _picked = code;
    refresh();
    // The pressed card was rebuilt: the focus moves to its successor.
    if (auto* card = dynamic_cast<Control*>(_cards->find_child(code, false)); card != nullptr && is_inside_tree()) {
        if (auto* b = dynamic_cast<Control*>(card->find_child("Card", false))) b->grab_focus();
    }
}

void LevelScreen::confirm() {
    // Without a save manager nothing is stored, but the page still asks to go back.
    if (SaveManager* save = SaveManager::instance()) {
        save->data.settings.english_level = _picked;
        save->commit();
    }
    back_requested.emit();
}

}  // namespace zk
