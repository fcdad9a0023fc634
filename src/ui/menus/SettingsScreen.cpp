/*
 * Builds one row per entry of the SLIDERS and SWITCHES tables and ties each to a field of
 * PlayerSettings through a pointer to member, so a new setting of either kind needs only a table
 * entry. Changes go straight into the live profile. Writing it out differs by control: a slider
 * marks the save dirty while it moves and commits when the drag ends, whereas switches, the name
 * and the reset commit at once. The reset takes two presses, tracked by _reset_armed, and showing
 * the page again disarms it.
 */
#include "ui/menus/SettingsScreen.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/HSlider.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Theme.h"
#include "engine/ui/VBoxContainer.h"
#include "multiplayer/protocol/NetProtocol.h"
#include "save/SaveManager.h"
#include "ui/NeonButton.h"
#include "ui/UITheme.h"

#include <cmath>
#include <memory>

namespace zk {
namespace {

constexpr double CAPTION_WIDTH = 380.0;
constexpr double VALUE_WIDTH = 90.0;
constexpr double ROW_HEIGHT = 56.0;
constexpr int ROW_PX = 26;

// Points into the live profile, so writing through it changes the save data at once; the caller
// still has to call mark_dirty() or commit(). Null without a save manager.
PlayerSettings* settings() {
    SaveManager* save = SaveManager::instance();
    return save != nullptr ? &save->data.settings : nullptr;
}

}  // namespace

SettingsScreen::SettingsScreen() : MenuScreen("SettingsScreen") {
    setup_screen("SETTINGS");
    auto* scroll = content().make_child<ScrollArea>("Scroll");
    scroll->set_v_size_flags(SIZE_EXPAND_FILL);
    auto* column = scroll->make_child<VBoxContainer>("Column");
    column->set_separation(10.0);
    plain(*column);

    auto* name_row = column->make_child<HBoxContainer>("NameRow");
    plain(*name_row);
    Label* caption = name_row->adopt(UITheme::label("Player name", ROW_PX));
    caption->set_custom_minimum_size({CAPTION_WIDTH, 0.0});
    caption->set_v_size_flags(SIZE_SHRINK_CENTER);
    _name = name_row->make_child<TextField>("Name");
    _name->set_max_length(NetProtocol::NAME_MAX_CHARS);
    _name->set_font_size(ROW_PX);
    _name->set_h_size_flags(SIZE_EXPAND_FILL);
    _name->set_custom_minimum_size({0.0, ROW_HEIGHT});
    _name->text_submitted.connect(this, [this](const std::string&) { _store_name(); });
    _name->focus_exited.connect(this, [this] { _store_name(); });

    // The reserve is required: each slider's handler holds a reference to its element of _sliders,
    // and a reallocation during the loop would leave the earlier ones dangling.
    _sliders.reserve(std::size(SLIDERS));
    for (const SliderDef& def : SLIDERS) _add_slider(*column, def);
    for (const SwitchDef& def : SWITCHES) _add_switch(*column, def);
    column->adopt(UITheme::spacer(8.0));
    _reset = column->adopt(UITheme::button(RESET_CAPTION, [this] { press_reset(); }, false, 26));
    _reset->set_name("Reset");
}

void SettingsScreen::_add_slider(Control& column, const SliderDef& def) {
    auto* row = column.make_child<HBoxContainer>(std::string(def.key));
    row->set_separation(16.0);
    plain(*row);
    Label* caption = row->adopt(UITheme::label(def.caption, ROW_PX));
    caption->set_custom_minimum_size({CAPTION_WIDTH, 0.0});
    caption->set_v_size_flags(SIZE_SHRINK_CENTER);
    auto* slider = row->make_child<HSlider>("Slider");
    slider->set_range(def.min, def.max);
    slider->set_step(SLIDER_STEP);
    slider->set_h_size_flags(SIZE_EXPAND_FILL);
    slider->set_custom_minimum_size({0.0, ROW_HEIGHT});
    const PlayerSettings* s = settings();
    // Set without a signal, so building the page does not count as a change. The caption is then
    // read back from the slider and shows the value it really holds.
    slider->set_value_no_signal(s != nullptr ? s->*def.value : 1.0);
    Label* value = row->adopt(UITheme::title(percent(slider->value()), ROW_PX, UITheme::ACCENT, HorizontalAlignment::RIGHT));
    value->set_custom_minimum_size({VALUE_WIDTH, 0.0});
    value->set_v_size_flags(SIZE_SHRINK_CENTER);
    _sliders.push_back({&def, slider, value});
    const SliderRow& made = _sliders.back();
    slider->value_changed.connect(this, [this, &made](double v) { _on_slider(made, v); });
    // A drag passes through many values; writing the profile only at its end avoids a commit for
    // each of them.
    slider->drag_ended.connect(this, [] {
        if (SaveManager* save = SaveManager::instance()) save->commit();
    });
}

void SettingsScreen::_add_switch(Control& column, const SwitchDef& def) {
    auto* box = column.make_child<CheckBox>(def.caption, CheckBox::Look::SWITCH, def.key);
    box->set_custom_minimum_size({0.0, ROW_HEIGHT});
    // The captions read like those of the sliders.
    auto look = std::make_shared<Theme>(box->theme());
    look->button.font_size = ROW_PX;
    look->font_color = UITheme::TEXT;
    box->set_theme(std::move(look));
    const PlayerSettings* s = settings();
    // The state is set before the handler is connected, so the initial value cannot trigger
    // _on_switch() and its commit. Without a save the defaults of PlayerSettings are shown.
    box->set_toggled_on(s != nullptr ? s->*def.value : PlayerSettings{}.*def.value);
    // Keeping a reference to def is fine because it refers to an entry of the static SWITCHES
    // table, which outlives the page.
    box->toggled.connect(this, [this, &def](bool on) { _on_switch(def, on); });
    _switches.push_back({&def, box});
}

void SettingsScreen::on_shown() {
    _disarm();
    if (const SaveManager* save = SaveManager::instance()) _name->set_text(save->data.player_name);
    MenuScreen::on_shown();
}

void SettingsScreen::back_pressed_commit() {
    _store_name();
    // _store_name() commits only when the name changed, so this second call is what writes slider
    // changes that are merely marked dirty.
    if (SaveManager* save = SaveManager::instance()) save->commit();
}

// Rounding matters because 0.29 * 100.0 falls just below 29 in a double: lround gives 29, where a
// plain cast would give 28.
std::string SettingsScreen::percent(double value) { return std::to_string(std::lround(value * 100.0)) + "%"; }

void SettingsScreen::_on_slider(const SliderRow& row, double value) {
    PlayerSettings* s = settings();
    if (s == nullptr) return;
    // The arrow binds tighter than ->*, so row.def->value is read first and then selects the field
    // of the settings to write.
    s->*row.def->value = value;
    row.value->set_text(percent(value));
    SaveManager::instance()->mark_dirty();
    // Heard while the slider moves; the touch opacity waits for the next race.
    if (AudioManager* audio = AudioManager::instance()) audio->apply_settings();
}

void SettingsScreen::_on_switch(const SwitchDef& def, bool on) {
    PlayerSettings* s = settings();
    if (s == nullptr) return;
    s->*def.value = on;
    // Comparing the pointers to member tells which switch this is. Performance mode is the one
    // that must also be passed on to the running game.
    if (def.value == &PlayerSettings::performance_mode) {
        if (GameManager* game = GameManager::instance()) game->apply_performance_mode(on);
    }
    SaveManager::instance()->commit();
}

void SettingsScreen::_store_name() {
    SaveManager* save = SaveManager::instance();
    if (save == nullptr) return;
    std::string name = trimmed(_name->text());
    // A name of nothing but blanks is stored as the default name. The field keeps what was typed
    // until the page is shown again.
    if (name.empty()) name = NetProtocol::DEFAULT_NAME;
    if (name == save->data.player_name) return;
    save->data.player_name = name;
    save->commit();
}

void SettingsScreen::press_reset() {
    SaveManager* save = SaveManager::instance();
    if (save == nullptr) return;
    // The first press only arms the button and changes its caption; the data is untouched until
    // the second.
    if (!_reset_armed) {
        _reset_armed = true;
        _reset->set_text(RESET_ARMED_CAPTION);
        return;
    }
    // These must be copies, since the next step replaces the whole profile they come from. Keeping
    // the settings also means the sliders and switches on the page still match the profile
    // afterwards.
    const PlayerSettings kept = save->data.settings;
    const std::string name = save->data.player_name;
    save->data = PlayerData::new_profile();
    save->data.settings = kept;
    save->data.player_name = name;
    save->ensure_defaults();
    save->commit();
    _disarm();
    toast("Progress reset", UITheme::BAD);
}

void SettingsScreen::_disarm() {
    _reset_armed = false;
    _reset->set_text(RESET_CAPTION);
}

const SettingsScreen::SliderRow& SettingsScreen::_slider_row(const char* key) const {
    for (const SliderRow& row : _sliders) {
        // The string_view compares the characters; comparing two const char pointers would compare
        // addresses. The fallback below has a row to return because the constructor fills the list
        // from SLIDERS.
        if (std::string_view(row.def->key) == key) return row;
    }
    return _sliders.front();
}

// Works like _slider_row(): an unknown key gives the first switch, so a misspelt key goes
// unnoticed.
CheckBox& SettingsScreen::toggle(const char* key) const {
    for (const SwitchRow& row : _switches) {
        if (std::string_view(row.def->key) == key) return *row.box;
    }
    return *_switches.front().box;
}

}  // namespace zk
