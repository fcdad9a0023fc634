/*
 * Shows the profile's selected bike and track and turns button presses into signals. The
 * constructor builds the page with empty captions, and refresh() fills them and the stage from the
 * save, so it has to run again after a selection changes. GO! reads the selection afresh and
 * passes it through the progression rules before it asks for a race; the other buttons emit their
 * signals directly.
 */
#include "ui/menus/PlayScreen.h"

#include "core/RaceResult.h"
#include "data/GameData.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/VBoxContainer.h"
#include "progression/Customization.h"
#include "progression/ProgressionManager.h"
#include "save/SaveManager.h"
#include "ui/NeonButton.h"
#include "ui/NeonPanel.h"
#include "ui/UITheme.h"
#include "ui/menus/GarageStage.h"

#include <cctype>

namespace zk {
namespace {

constexpr double COLUMN_GAP = 36.0;
constexpr double RIGHT_WIDTH = 420.0;  // px of the track and button column
constexpr int BIKE_PX = 46;
constexpr int TRACK_PX = 38;
constexpr int GO_PX = 48;

}  // namespace

PlayScreen::PlayScreen() : MenuScreen("PlayScreen") {
    setup_screen("PLAY");
    auto* columns = content().make_child<HBoxContainer>("Columns");
    columns->set_separation(COLUMN_GAP);
    columns->set_v_size_flags(SIZE_EXPAND_FILL);
    columns->set_mouse_filter(MouseFilter::IGNORE);

    auto* left = columns->make_child<VBoxContainer>("Bike");
    left->set_h_size_flags(SIZE_EXPAND_FILL);
    left->set_mouse_filter(MouseFilter::IGNORE);
    _bike = left->adopt(UITheme::title("", BIKE_PX, UITheme::TEXT));
    _bike->set_name("BikeName");
    _stage = left->make_child<GarageStage>();
    _stage->set_v_size_flags(SIZE_EXPAND_FILL);

    auto* right = columns->make_child<VBoxContainer>("Race");
    right->set_custom_minimum_size({RIGHT_WIDTH, 0.0});
    right->set_separation(14.0);
    right->set_mouse_filter(MouseFilter::IGNORE);
    right->adopt(UITheme::label("TRACK", 22, UITheme::TEXT_DIM));
    NeonPanel* card = right->adopt(UITheme::panel(UITheme::PANEL));
    card->set_mouse_filter(MouseFilter::IGNORE);
    auto* card_column = card->make_child<VBoxContainer>("Card");
    card_column->set_mouse_filter(MouseFilter::IGNORE);
    _track = card_column->adopt(UITheme::title("", TRACK_PX, UITheme::TEXT));
    _track->set_name("TrackName");
    _record = card_column->adopt(UITheme::label("", 22, UITheme::TEXT_DIM));
    _record->set_name("Record");
    right->adopt(UITheme::spacer(6.0));
    // Only this button is checked against the rules, in _on_go(). PRACTICE below emits "training"
    // whatever can_race() would say.
    _go = right->adopt(UITheme::button("GO!", [this] { _on_go(); }, true, GO_PX));
    _go->set_name("Go");
    _go->set_custom_minimum_size({0.0, UITheme::BUTTON_HEIGHT + 16.0});
    right->adopt(UITheme::button("PRACTICE", [this] { start_requested.emit("training"); }))->set_name("Practice");
    right->adopt(UITheme::button("BIKES", [this] { change_vehicle_requested.emit(); }))->set_name("Bikes");
    right->adopt(UITheme::button("TRACKS", [this] { change_track_requested.emit(); }))->set_name("Tracks");
}

// word_start is true at the first character and after each space, so "neon_falcon" becomes "Neon
// Falcon". Other letters are lowered: "RX_one" gives "Rx One".
std::string PlayScreen::capitalized(const std::string& id) {
    std::string out;
    bool word_start = true;
    for (const char c : id) {
        const char ch = c == '_' ? ' ' : c;
        // toupper and tolower are undefined for negative values, which a plain char can hold,
        // hence the unsigned step.
        const auto u = static_cast<unsigned char>(ch);
        out.push_back(static_cast<char>(word_start ? std::toupper(u) : std::tolower(u)));
        word_start = ch == ' ';
    }
    return out;
}

std::string PlayScreen::record_line(const PlayerData& p, const std::string& track_id) {
    const auto it = p.records.find(track_id);
    // An entry whose time is zero or less counts as no record. The bike is named from its stored
    // id, so no lookup in the game data is needed.
    if (it == p.records.end() || it->second.time <= 0.0) return "No record yet";
    return "Your record: " + RaceResult::format_time(it->second.time) + " (" + capitalized(it->second.vehicle) + ")";
}

void PlayScreen::refresh() {
    const SaveManager* save = SaveManager::instance();
    if (_stage == nullptr || save == nullptr) return;
    const PlayerData& p = save->data;
    const auto bike = GameData::vehicle(p.selected_vehicle);
    const auto track = GameData::track(p.selected_track);
    // If either lookup fails the page keeps all it showed before, so a new bike never stands
    // beside an old track.
    if (!bike || !track) return;
    // The stage gets the bike with the player's customization applied, while the caption uses the
    // name from the game data.
    _stage->show_vehicle(Customization::apply(p, bike), false, 0);
    _bike->set_text(upper(bike->display_name));
    _track->set_text(track->display_name);
    _record->set_text(record_line(p, track->id));
}

// Without a save, or with a selection the game data does not know, the press does nothing. A
// refusal by the rules shows its reason as a toast and emits no signal.
void PlayScreen::_on_go() {
    SaveManager* save = SaveManager::instance();
    if (save == nullptr) return;
    const auto bike = GameData::vehicle(save->data.selected_vehicle);
    const auto track = GameData::track(save->data.selected_track);
    if (!bike || !track) return;
    const ProgressionManager::RuleResult allowed = ProgressionManager::can_race(save->data, *track, *bike);
    if (!allowed.ok) {
        toast(allowed.error, UITheme::BAD);
        return;
    }
    start_requested.emit("race");
}

}  // namespace zk
