/*
 * Lists the tracks and lets the player inspect, unlock and choose one. _viewed holds the id on
 * display and may differ from the selected track in the save. on_shown sets it from the save, view
 * sets it from a pressed row, and refresh then rebuilds the rows and fills the detail column from
 * the catalogue and the player's data. on_action applies the progression rules to the viewed track
 * and commits the save when they succeed. The constructor only creates empty widgets, which the
 * _update methods fill.
 */
#include "ui/menus/TrackScreen.h"

#include "core/Log.h"
#include "core/RaceResult.h"
#include "data/GameData.h"
#include "engine/os/Files.h"
#include "engine/os/OS.h"
#include "engine/render/Texture.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/VBoxContainer.h"
#include "progression/ProgressionManager.h"
#include "save/SaveManager.h"
#include "ui/NeonButton.h"
#include "ui/NeonPanel.h"
#include "ui/UITheme.h"
#include "ui/menus/TrackPreview.h"

#include <algorithm>
#include <vector>

namespace zk {
namespace {

constexpr double LIST_WIDTH = 400.0;
constexpr double COLUMN_GAP = 30.0;
constexpr double LOW_GRAVITY = 0.95;  // a gravity scale below this is a hazard
constexpr int LIST_PX = 26;

using State = ProgressionManager::TrackState;

// Looks the id up before fetching it and returns null for an id that the catalogue does not have,
// so each caller has to test the result.
std::shared_ptr<const TrackData> track_of(const std::string& id) {
    return GameData::tracks().contains(id) ? GameData::track(id) : nullptr;
}

// The texture stretched over the rectangle with its aspect kept, cut to it at the sides.
void draw_cover(Control& c, const std::shared_ptr<const Texture>& texture) {
    const Vec2 area = c.size();
    const Vec2 image = texture->size();
    // An empty area or image has nothing to show, and its zero sides would end up as divisors
    // below.
    if (area.x <= 0.0 || area.y <= 0.0 || image.x <= 0.0 || image.y <= 0.0) return;
    // The larger ratio covers the area in both directions. An 800 by 400 image in a 400 by 400
    // area has ratios 0.5 and 1, so the scale is 1 and the visible region is 400 by 400, starting
    // at x = 200. An image that is too tall loses its top and bottom in the same way.
    const double scale = std::max(area.x / image.x, area.y / image.y);
    const Vec2 seen{area.x / scale, area.y / scale};
    const Rect2 region({(image.x - seen.x) / 2.0, (image.y - seen.y) / 2.0}, seen);
    c.draw_texture_rect_region(texture, Rect2({}, area), region);
}

}  // namespace

TrackScreen::TrackScreen() : MenuScreen("TrackScreen") {
    setup_screen("TRACKS");
    auto* columns = content().make_child<HBoxContainer>("Columns");
    columns->set_separation(COLUMN_GAP);
    columns->set_v_size_flags(SIZE_EXPAND_FILL);
    plain(*columns);
    auto* scroll = columns->make_child<ScrollArea>("List");
    scroll->set_custom_minimum_size({LIST_WIDTH, 0.0});
    _list = scroll->make_child<VBoxContainer>("Rows");
    _list->set_separation(8.0);
    plain(*_list);

    auto* detail = columns->make_child<VBoxContainer>("Detail");
    detail->set_h_size_flags(SIZE_EXPAND_FILL);
    detail->set_separation(10.0);
    plain(*detail);
    auto* picture = detail->make_child<Control>("Picture");
    picture->set_v_size_flags(SIZE_EXPAND_FILL);
    picture->set_custom_minimum_size({0.0, TrackPreview::DEFAULT_SIZE.y});
    plain(*picture);
    // The preview and the card are both stretched over the same picture area; _update_picture
    // decides which of them is visible.
    _preview = picture->make_child<TrackPreview>();
    UITheme::full_rect(*_preview);
    _card = picture->make_child<Control>("Card");
    UITheme::full_rect(*_card);
    plain(*_card);
    _card->hide();
    // The card is a plain Control without a drawing of its own, so the picture is painted from its
    // draw signal. The lambda reads _card_texture at drawing time and thus follows a change of
    // track without a new connection.
    _card->draw_signal.connect(_card, [this] {
        if (_card_texture) draw_cover(*_card, _card_texture);
    });
    _name = detail->adopt(UITheme::title("", 44, UITheme::TEXT));
    _name->set_name("Name");
    _description = detail->adopt(UITheme::label("", 22, UITheme::TEXT));
    _description->set_name("Description");
    _description->set_wrap(true);
    NeonPanel* panel = detail->adopt(UITheme::panel(UITheme::PANEL));
    plain(*panel);
    _info = panel->adopt(UITheme::label("", 21, UITheme::TEXT));
    _info->set_name("Info");
    _info->set_wrap(true);
    _action = detail->adopt(UITheme::button("", [this] { on_action(); }, true));
    _action->set_name("Action");
}

void TrackScreen::on_shown() {
    // Set before the base call, so that anything the base does on showing already meets the right
    // id. A track that was merely looked at on an earlier visit is forgotten here.
    if (const SaveManager* save = SaveManager::instance()) _viewed = save->data.selected_track;
    MenuScreen::on_shown();
}

void TrackScreen::refresh() {
    // _rebuild_list and _update_detail use the save without a test of their own and rely on this
    // one.
    if (_list == nullptr || SaveManager::instance() == nullptr) return;
    _rebuild_list();
    _update_detail();
}

void TrackScreen::view(const std::string& track_id) {
    _viewed = track_id;
    refresh();
    // The pressed row was rebuilt: the focus moves to its successor.
    if (auto* row = dynamic_cast<Control*>(_list->find_child(track_id, false)); row != nullptr && is_inside_tree()) {
        row->grab_focus();
    }
}

std::string TrackScreen::status(const PlayerData& p, const TrackData& t) {
    // Tested before the state, because the selected track would otherwise be reported by its
    // unlock state, for example as AVAILABLE.
    if (t.id == p.selected_track) return "SELECTED";
    switch (ProgressionManager::track_state(p, t)) {
        case State::UNLOCKED: return "AVAILABLE";
        case State::BUYABLE: return Log::fmt("%d COINS", t.unlock_cost);
        case State::LOCKED: break;
    }
    return "LOCKED";
}

std::string TrackScreen::description(const TrackData& t) {
    std::vector<std::string> hazards;
    if (t.wind != 0.0) hazards.emplace_back("HEADWIND");
    if (t.fuel_drain > 0.0) hazards.emplace_back("FUEL RUNS OUT");
    if (t.gravity_scale < LOW_GRAVITY) hazards.emplace_back("LOW GRAVITY");
    std::string text = t.description;
    // The first hazard brings the heading and the later ones a comma: a fuel drain of 0.5 with a
    // gravity scale of 0.8 adds "HAZARDS: FUEL RUNS OUT, LOW GRAVITY" on a new line.
    for (std::size_t i = 0; i < hazards.size(); ++i) text += (i == 0 ? "\nHAZARDS: " : ", ") + hazards[i];
    return text;
}

std::string TrackScreen::info_line(const PlayerData& p, const TrackData& t) {
    const auto record = p.records.find(t.id);
    const std::string record_text =
        record == p.records.end() ? "No record" : "Best " + RaceResult::format_time(record->second.time);
    std::string line = Log::fmt("DIFFICULTY %d/5   \u00b7   REWARD %d   \u00b7   %s", t.difficulty, t.reward_coins,
                                upper(record_text).c_str());
    // A requirement of 0 means that any engine will do, and the part is left out.
    if (t.required_cc > 0) line += Log::fmt("   |   NEEDS %d CC", t.required_cc);
    return line;
}

void TrackScreen::_rebuild_list() {
    const PlayerData& p = SaveManager::instance()->data;
    // The rows carry status texts and the highlight of the viewed track as built, so they are made
    // anew at each refresh instead of being updated.
    clear(*_list);
    for (const auto& t : GameData::track_list()) {
        const std::string id = t->id;
        NeonButton* row = _list->adopt(
            UITheme::button(t->display_name + "\n" + status(p, *t), [this, id] { view(id); }, id == _viewed, LIST_PX));
        // The row is named after the track id because view finds it by that name.
        row->set_name(id);
    }
}

void TrackScreen::_update_detail() {
    const auto track = track_of(_viewed);
    // With an unknown id the detail column keeps what it showed before.
    if (!track) return;
    const PlayerData& p = SaveManager::instance()->data;
    _update_picture(*track);
    _name->set_text(track->display_name);
    _description->set_text(description(*track));
    _info->set_text(info_line(p, *track));
    _update_action(p, *track);
}

void TrackScreen::_update_picture(const TrackData& t) {
    _preview->set_track(t);
    // refresh runs often, so the file is looked up and decoded only when the path differs from the
    // last one. A missing file is remembered too: it is not looked for again until another path
    // has been shown.
    if (t.card_image != _card_path) {
        _card_path = t.card_image;
        const std::string path = OS::resource_path(t.card_image);
        // A card that is not there is no error: the profile shows instead.
        _card_texture = !t.card_image.empty() && Files::exists(path) ? Texture::load_png(path) : nullptr;
    }
    // Exactly one of the two is visible, depending on whether there is a texture.
    _card->set_visible(_card_texture != nullptr);
    _preview->set_visible(_card_texture == nullptr);
    _card->queue_redraw();
}

void TrackScreen::_update_action(const PlayerData& p, const TrackData& t) {
    switch (ProgressionManager::track_state(p, t)) {
        case State::UNLOCKED: {
            // The button of the selected track stays in place but is disabled, since choosing it
            // again would change nothing.
            const bool chosen = t.id == p.selected_track;
            _action->set_text(chosen ? "TRACK CHOSEN" : "CHOOSE TRACK");
            _action->set_disabled(chosen);
            return;
        }
        case State::BUYABLE:
            _action->set_text(Log::fmt("UNLOCK  %d", t.unlock_cost));
            // The exact price is enough: at a cost of 500 the button works with 500 coins and is
            // disabled with 499.
            _action->set_disabled(p.coins < t.unlock_cost);
            return;
        case State::LOCKED: break;
    }
    // Names the track to finish first when the catalogue knows it; otherwise the text is plain
    // LOCKED.
    const auto required = track_of(t.requires_track);
    _action->set_text(required ? "LOCKED: finish " + required->display_name : "LOCKED");
    _action->set_disabled(true);
}

void TrackScreen::on_action() {
    SaveManager* save = SaveManager::instance();
    const auto track = track_of(_viewed);
    if (save == nullptr || !track) return;
    PlayerData& p = save->data;
    // Determined before the purchase and kept, because the steps below need to know whether this
    // press bought the track or only chose it.
    const bool owned = std::ranges::find(p.unlocked_tracks, track->id) != p.unlocked_tracks.end();
    ProgressionManager::RuleResult result = owned ? ProgressionManager::select_track(p, track->id)
                                                  : ProgressionManager::buy_track(p, *track);
    // A newly bought track is chosen at once, so one press does both. This runs only after a
    // successful purchase, and its result replaces the first one for the check below.
    if (result.ok && !owned) result = ProgressionManager::select_track(p, track->id);
    if (!result.ok) {
        // The rule's own error text is shown, and the return comes before commit.
        toast(result.error, UITheme::BAD);
        return;
    }
    save->commit();
    if (!owned) toast(track->display_name + " unlocked!", UITheme::GOLD);
}

}  // namespace zk
