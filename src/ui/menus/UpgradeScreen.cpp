/*
 * Shows one owned bike at a time and sells upgrades for it. _vehicle_id is the bike on view, taken
 * from the save on showing and changed by the arrows; browsing does not change the selected bike.
 * The constructor builds one row per catalogue upgrade and the bike column once, and refresh then
 * writes the current name, stage, bars and row texts into them. A purchase goes through
 * ProgressionManager, which decides whether it is allowed, and is committed only on success.
 */
#include "ui/menus/UpgradeScreen.h"

#include "core/Log.h"
#include "data/GameData.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/VBoxContainer.h"
#include "progression/Customization.h"
#include "progression/ProgressionManager.h"
#include "progression/UpgradeManager.h"
#include "save/SaveManager.h"
#include "ui/NeonButton.h"
#include "ui/NeonPanel.h"
#include "ui/UITheme.h"
#include "ui/menus/GarageStage.h"
#include "ui/menus/LevelPips.h"
#include "ui/menus/StatBars.h"
#include "vehicles/VehicleStats.h"

#include <cmath>

namespace zk {
namespace {

constexpr double SIDE_WIDTH = 470.0;  // px, the least width of the bike column
constexpr double LIST_SHARE = 1.6;    // of the spare width, against 1 for the bike column
constexpr double PIPS_WIDTH = 270.0;  // five pips at their widest
constexpr double BUY_WIDTH = 230.0;
constexpr double ROW_GAP = 10.0;
constexpr double BARS_GAP = 3.0;
constexpr double ARROW_WIDTH = 64.0;

// Uses the bar's caption, so that a gain line and the bars call a rating by the same name. A key
// without a bar falls back to the key itself, passed through upper.
std::string caption_of(const std::string& key) {
    for (const StatBars::Row& row : StatBars::LABELS) {
        if (row.key == key) return std::string(row.caption);
    }
    return MenuScreen::upper(key);
}

// The owned bikes in browsing order.
std::vector<std::string> owned_bikes(const PlayerData& p) {
    std::vector<std::string> out;
    // Walks the catalogue and not the player's list, so the arrows follow catalogue order whatever
    // order the bikes were bought in.
    for (const auto& v : GameData::vehicle_list()) {
        if (ProgressionManager::owns_vehicle(p, v->id)) out.push_back(v->id);
    }
    return out;
}

}  // namespace

UpgradeScreen::UpgradeScreen() : MenuScreen("UpgradeScreen") {
    setup_screen("UPGRADES");
    auto* columns = content().make_child<HBoxContainer>("Columns");
    columns->set_separation(30.0);
    columns->set_v_size_flags(SIZE_EXPAND_FILL);
    plain(*columns);
    auto* scroll = columns->make_child<ScrollArea>("List");
    scroll->set_h_size_flags(SIZE_EXPAND_FILL);
    scroll->set_stretch_ratio(LIST_SHARE);
    _list = scroll->make_child<VBoxContainer>("Rows");
    _list->set_separation(ROW_GAP);
    plain(*_list);
    _build_list();
    // Sets _stage, which refresh tests first; until then a refresh does nothing.
    _build_side(*columns);
}

void UpgradeScreen::_build_list() {
    for (const auto& u : GameData::upgrade_list()) _build_row(u);
}

// Name and description depend on the upgrade alone and are written here once. The labels left
// empty, the pips and the button depend on the bike and the player, so their pointers go into a
// Row for _update_row to fill.
void UpgradeScreen::_build_row(const std::shared_ptr<const UpgradeData>& u) {
    Row row;
    row.upgrade = u;
    NeonPanel* panel = _list->adopt(UITheme::panel(UITheme::PANEL));
    panel->set_name("Row_" + u->id);
    plain(*panel);
    auto* line = panel->make_child<HBoxContainer>("Line");
    line->set_separation(18.0);
    plain(*line);
    auto* words = line->make_child<VBoxContainer>("Words");
    words->set_separation(2.0);
    words->set_h_size_flags(SIZE_EXPAND_FILL);
    plain(*words);
    auto* heading = words->make_child<HBoxContainer>("Heading");
    plain(*heading);
    row.name = heading->adopt(UITheme::title(upper(u->display_name), 28, UITheme::TEXT));
    row.name->set_h_size_flags(SIZE_EXPAND_FILL);
    row.level = heading->adopt(UITheme::label("", 18, UITheme::TEXT_DIM, HorizontalAlignment::RIGHT));
    row.level->set_v_size_flags(SIZE_SHRINK_CENTER);
    words->adopt(UITheme::label(u->description, 18, UITheme::TEXT_DIM))->set_wrap(true);
    row.gain = words->adopt(UITheme::label("", 18, UITheme::GOOD));
    row.pips = words->make_child<LevelPips>();
    row.pips->set_custom_minimum_size({PIPS_WIDTH, LevelPips::HEIGHT});
    row.pips->set_h_size_flags(SIZE_SHRINK_BEGIN);
    // The lambda holds a raw pointer; the shared pointer in row.upgrade, kept in _rows, is what
    // keeps that upgrade alive for as long as the button can be pressed.
    row.buy = line->adopt(UITheme::button("", [this, up = u.get()] { buy(*up); }, true, 26));
    row.buy->set_name("Buy_" + u->id);
    row.buy->set_custom_minimum_size({BUY_WIDTH, UITheme::BUTTON_HEIGHT});
    row.buy->set_v_size_flags(SIZE_SHRINK_CENTER);
    _rows.push_back(row);
}

void UpgradeScreen::_build_side(Control& parent) {
    auto* side = parent.make_child<VBoxContainer>("Bike");
    side->set_custom_minimum_size({SIDE_WIDTH, 0.0});
    side->set_h_size_flags(SIZE_EXPAND_FILL);
    side->set_separation(8.0);
    plain(*side);
    auto* switcher = side->make_child<HBoxContainer>("Switcher");
    plain(*switcher);
    NeonButton* prev = switcher->adopt(UITheme::button("<", [this] { switch_vehicle(-1); }));
    _name = switcher->adopt(UITheme::title("", 34, UITheme::TEXT, HorizontalAlignment::CENTER));
    _name->set_h_size_flags(SIZE_EXPAND_FILL);
    _name->set_v_size_flags(SIZE_SHRINK_CENTER);
    NeonButton* next = switcher->adopt(UITheme::button(">", [this] { switch_vehicle(1); }));
    prev->set_name("Prev");
    next->set_name("Next");
    for (NeonButton* b : {prev, next}) b->set_custom_minimum_size({ARROW_WIDTH, UITheme::BUTTON_HEIGHT});
    _stage = side->make_child<GarageStage>();
    _stage->set_v_size_flags(SIZE_EXPAND_FILL);
    _bars = side->make_child<StatBars>();
    _bars->gap = BARS_GAP;
    side->adopt(UITheme::label("Green = better than the base bike", 18, UITheme::TEXT_DIM));
}

void UpgradeScreen::on_shown() {
    // Comes before the base call, so that the page opens on the bike the player rides and not on
    // the one browsed last.
    if (const SaveManager* save = SaveManager::instance()) _vehicle_id = save->data.selected_vehicle;
    MenuScreen::on_shown();
}

void UpgradeScreen::switch_vehicle(int dir) {
    const SaveManager* save = SaveManager::instance();
    if (save == nullptr) return;
    const std::vector<std::string> owned = owned_bikes(save->data);
    if (owned.empty()) return;
    // A bike that is not among the owned ones counts as the first, so a step still leads to a
    // valid entry.
    std::size_t at = 0;
    for (std::size_t i = 0; i < owned.size(); ++i) {
        if (owned[i] == _vehicle_id) at = i;
    }
    const auto n = static_cast<long>(owned.size());
    // Wraps at both ends. With three bikes, going back from index 0 gives -1 % 3 = -1 in C++, and
    // adding 3 before the second remainder turns it into 2. The signed type matters, as an
    // unsigned -1 would become a huge number.
    _vehicle_id = owned[static_cast<std::size_t>(((static_cast<long>(at) + dir) % n + n) % n)];
    refresh();
}

void UpgradeScreen::refresh() {
    const SaveManager* save = SaveManager::instance();
    if (_stage == nullptr || save == nullptr) return;
    const PlayerData& p = save->data;
    // The viewed bike has to be both in the catalogue and owned; otherwise the view returns to the
    // selected one.
    if (!GameData::vehicles().contains(_vehicle_id) || !ProgressionManager::owns_vehicle(p, _vehicle_id)) {
        _vehicle_id = p.selected_vehicle;
    }
    // The selected id may be missing from the catalogue as well, and then the page keeps its
    // previous contents.
    if (!GameData::vehicles().contains(_vehicle_id)) return;
    const auto bike = GameData::vehicle(_vehicle_id);
    _name->set_text(upper(bike->display_name));
    _stage->show_vehicle(Customization::apply(p, bike), false, 0);
    // The first list includes the player's upgrades and the second is the bare bike, so the green
    // parts show what the upgrades add.
    _bars->set_ratings(ProgressionManager::build_stats(p, *bike).ratings(), VehicleStats::from_data(*bike).ratings());
    // Prices, levels and gains belong to the bike, and coins may have changed, so every row is
    // written again.
    for (Row& row : _rows) _update_row(row, *bike);
}

// Relies on refresh having checked that there is a save.
void UpgradeScreen::_update_row(Row& row, const VehicleData& v) {
    const PlayerData& p = SaveManager::instance()->data;
    const UpgradeData& u = *row.upgrade;
    const int level = ProgressionManager::upgrade_level(p, v.id, u.id);
    row.gain->set_text(gain_line(v, ProgressionManager::upgrade_levels(p, v.id), u));
    // The gain line is empty at the top level or when no rating would change; the label is hidden
    // then.
    row.gain->set_visible(!row.gain->text().empty());
    row.pips->set_levels(level, u.max_level);
    row.level->set_text(Log::fmt("LV %d/%d", level, u.max_level));
    // A negative cost means that there is no further level to buy.
    const int cost = u.cost_for(level);
    row.buy->set_text(cost >= 0 ? Log::fmt("UPGRADE  %d", cost) : "MAX");
    UITheme::style_button(*row.buy, cost >= 0, 26);
    // Both tests are needed: with a cost of -1 the coin test alone would be false even at 0 coins
    // and would leave the MAX button enabled.
    row.buy->set_disabled(cost < 0 || p.coins < cost);
}

// Computes the ratings at the present level and one level higher, then reports the one that moves
// most. If speed goes from 0.52 to 0.57 and grip from 0.40 to 0.42, the line reads "SPEED  52 →
// 57".
std::string UpgradeScreen::gain_line(const VehicleData& v, const std::map<std::string, int>& levels,
                                     const UpgradeData& u) {
    const int level = UpgradeManager::level_of(u, levels);
    if (level >= u.max_level) return {};
    // The level is raised in a copy: this is a forecast and must not touch the player's levels.
    std::map<std::string, int> raised = levels;
    const StatBars::Ratings now = UpgradeManager::build_stats(v, levels).ratings();
    raised[u.id] = level + 1;
    const StatBars::Ratings next = UpgradeManager::build_stats(v, raised).ratings();
    // An index past the end stands for "no change found" and is tested after the loop.
    std::size_t best = now.size();
    double largest = 0.0;
    for (std::size_t i = 0; i < now.size() && i < next.size(); ++i) {
        // The two lists are compared by position, which relies on both builds giving their ratings
        // in the same order. The absolute value lets a rating that falls win as well, and on a tie
        // the earlier one stays because the test below is strict.
        const double change = std::fabs(next[i].second - now[i].second);
        if (change > largest) {
            largest = change;
            best = i;
        }
    }
    if (best == now.size()) return {};
    return Log::fmt("%s  %ld \u2192 %ld", caption_of(now[best].first).c_str(), std::lround(now[best].second * 100.0),
                    std::lround(next[best].second * 100.0));
}

void UpgradeScreen::buy(const UpgradeData& u) {
    SaveManager* save = SaveManager::instance();
    if (save == nullptr) return;
    // Buys for the bike on view, which need not be the selected one.
    const ProgressionManager::RuleResult result = ProgressionManager::buy_upgrade(save->data, _vehicle_id, u);
    if (!result.ok) {
        // A refused purchase shows the reason given by the rule and returns before commit.
        toast(result.error, UITheme::BAD);
        return;
    }
    save->commit();
    toast(u.display_name + " upgraded", UITheme::GOOD);
}

}  // namespace zk
