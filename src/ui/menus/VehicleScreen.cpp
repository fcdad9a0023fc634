/*
 * Builds the garage page once in the constructor, then mostly rewrites texts, flags and visibility
 * from the save data. The id in _viewed ties the page together: opening the page sets it to the
 * selected bike, browsing moves it, and the button handlers act on it. _update_detail fills the
 * texts and buttons, while _show_viewed hands the stage a bike wearing its chosen look, so a
 * change of bike needs both. Handlers that change the save go through ProgressionManager or
 * Customization first and commit afterwards.
 */
#include "ui/menus/VehicleScreen.h"

#include "core/AudioManager.h"
#include "core/Log.h"
#include "data/GameData.h"
#include "engine/core/SceneTree.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRouter.h"
#include "engine/ui/VBoxContainer.h"
#include "progression/Customization.h"
#include "progression/ProgressionManager.h"
#include "save/SaveManager.h"
#include "ui/NeonButton.h"
#include "ui/NeonPanel.h"
#include "ui/UITheme.h"
#include "ui/menus/GarageStage.h"
#include "ui/menus/StatBars.h"
#include "ui/menus/Swatch.h"
#include "vehicles/VehicleStats.h"

#include <algorithm>
#include <memory>

namespace zk {
namespace {

constexpr double GAP = 12.0;
constexpr double SIDE_WIDTH = 600.0;   // px of the stats and customisation column
constexpr double ARROW_WIDTH = 64.0;
constexpr Vec2 DOT_ON{26.0, 6.0};
constexpr Vec2 DOT_OFF{10.0, 6.0};
constexpr double SWATCH_GAP = 6.0;
constexpr int NAME_PX = 44;
constexpr int SMALL_PX = 22;

// A dot of the page row: a small bar of a fixed size.
std::unique_ptr<Control> page_dot(bool on) {
    auto dot = std::make_unique<Control>("Dot");
    dot->set_custom_minimum_size(on ? DOT_ON : DOT_OFF);
    dot->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
    dot->set_mouse_filter(Control::MouseFilter::IGNORE);
    const Color color = on ? UITheme::ACCENT : Color{1.0, 1.0, 1.0, 0.25};
    // The draw callback keeps a raw pointer because the unique_ptr moves out to the caller. The
    // signal belongs to the same control, so the callback lives no longer than what it points to.
    Control* raw = dot.get();
    dot->draw_signal.connect(raw, [raw, color] { raw->draw_rect(Rect2({}, raw->size()), color); });
    return dot;
}

}  // namespace

VehicleScreen::VehicleScreen() : MenuScreen("VehicleScreen") {
    setup_screen("GARAGE");
    content().set_separation(GAP);
    auto* main = content().make_child<HBoxContainer>("Main");
    main->set_separation(30.0);
    main->set_v_size_flags(SIZE_EXPAND_FILL);
    plain(*main);
    _build_view(*main);
    // Both panels are stretched over this one control, and _update_detail shows one of them at a
    // time. Its width is fixed, so the bike view takes up the rest of the row.
    auto* side = main->make_child<Control>("Side");
    side->set_custom_minimum_size({SIDE_WIDTH, 0.0});
    plain(*side);
    _build_stats(*side);
    _build_looks(*side);

    auto* buttons = content().make_child<HBoxContainer>("Buttons");
    buttons->set_separation(GAP);
    plain(*buttons);
    // The caption starts empty because it depends on the bike; _update_action writes it together
    // with the disabled state.
    _action = buttons->adopt(UITheme::button("", [this] { on_action(); }, true));
    _upgrade = buttons->adopt(UITheme::button("UPGRADE", [this] { on_upgrade(); }));
    _customize = buttons->adopt(UITheme::button("CUSTOMIZE", [this] { on_customize(); }));
    _action->set_name("Action");
    _upgrade->set_name("Upgrade");
    _customize->set_name("Customize");
    for (NeonButton* b : {_action, _upgrade, _customize}) b->set_h_size_flags(SIZE_EXPAND_FILL);
}

// Stacks name, tag, stage and page dots. Name and tag start empty and are filled by
// _update_detail; only the stage row expands, so it absorbs the spare height.
void VehicleScreen::_build_view(HBoxContainer& row) {
    auto* view = row.make_child<VBoxContainer>("View");
    view->set_h_size_flags(SIZE_EXPAND_FILL);
    plain(*view);
    _name = view->adopt(UITheme::title("", NAME_PX, UITheme::TEXT));
    _name->set_name("Name");
    _tag = view->adopt(UITheme::label("", SMALL_PX, UITheme::GOLD));
    _tag->set_name("Tag");
    auto* stage_row = view->make_child<HBoxContainer>("StageRow");
    stage_row->set_v_size_flags(SIZE_EXPAND_FILL);
    plain(*stage_row);
    NeonButton* prev = stage_row->adopt(UITheme::button("<", [this] { cycle(-1); }));
    _stage = stage_row->make_child<GarageStage>();
    _stage->set_h_size_flags(SIZE_EXPAND_FILL);
    NeonButton* next = stage_row->adopt(UITheme::button(">", [this] { cycle(1); }));
    prev->set_name("Prev");
    next->set_name("Next");
    for (NeonButton* b : {prev, next}) {
        b->set_custom_minimum_size({ARROW_WIDTH, UITheme::BUTTON_HEIGHT});
        b->set_v_size_flags(SIZE_SHRINK_CENTER);
    }
    _dots = view->make_child<HBoxContainer>("Dots");
    _dots->set_separation(8.0);
    _dots->set_alignment(BoxContainer::Alignment::CENTER);
    // The minimum height is larger than the 6 px dots and keeps the row's space reserved while
    // _update_dots empties and refills it.
    _dots->set_custom_minimum_size({0.0, 18.0});
    plain(*_dots);
}

void VehicleScreen::_build_stats(Control& parent) {
    _stats_panel = parent.adopt(UITheme::panel(UITheme::PANEL));
    _stats_panel->set_name("Stats");
    UITheme::full_rect(*_stats_panel);
    plain(*_stats_panel);
    auto* column = _stats_panel->make_child<VBoxContainer>("Column");
    column->set_separation(10.0);
    plain(*column);
    _level = column->adopt(UITheme::title("", 28, UITheme::ACCENT));
    _level->set_name("Level");
    _description = column->adopt(UITheme::label("", 20, UITheme::TEXT));
    _description->set_name("Description");
    _description->set_wrap(true);
    _bars = column->make_child<StatBars>();
}

void VehicleScreen::_build_looks(Control& parent) {
    _looks_panel = parent.adopt(UITheme::panel(UITheme::PANEL));
    _looks_panel->set_name("Looks");
    UITheme::full_rect(*_looks_panel);
    plain(*_looks_panel);
    // Hidden from the start to agree with _customizing being false; from then on _update_detail
    // keeps the flag and the two panels in step.
    _looks_panel->hide();
    auto* column = _looks_panel->make_child<VBoxContainer>("Column");
    column->set_separation(10.0);
    plain(*column);
    column->adopt(UITheme::title("CUSTOMIZE", 34, UITheme::ACCENT));
    // Serves both palettes. The position of a swatch in out equals its palette index, which is
    // also the number pick stores and _update_looks compares, so swatches must be added in palette
    // order.
    const auto swatch_row = [&](const char* caption, const auto& palette, bool paint, std::vector<Swatch*>& out) {
        column->adopt(UITheme::label(caption, 20, UITheme::TEXT_DIM));
        auto* row = column->make_child<HBoxContainer>(paint ? "Paints" : "Suits");
        row->set_separation(SWATCH_GAP);
        plain(*row);
        for (std::size_t i = 0; i < palette.size(); ++i) {
            Swatch* s = row->make_child<Swatch>(palette[i].color, std::string(palette[i].name));
            // paint and i are captured by value because the callback runs long after this loop has
            // ended: the fourth suit swatch calls pick(false, 3).
            s->pressed.connect(s, [this, paint, i] { pick(paint, static_cast<int>(i)); });
            out.push_back(s);
        }
    };
    swatch_row("PAINT", Customization::PAINTS, true, _paints);
    swatch_row("RIDER SUIT", Customization::SUITS, false, _suits);
    column->adopt(UITheme::spacer(4.0));
    _hint = column->adopt(UITheme::label("", 19, UITheme::TEXT_DIM));
    _hint->set_name("Hint");
    _hint->set_wrap(true);
}

void VehicleScreen::enter_tree() {
    MenuScreen::enter_tree();
    // Without a router the page still works through its buttons; only the arrow keys are missing.
    UiRouter* router = UiRouter::of(*tree());
    if (router == nullptr) return;
    _arrows = router->on_unhandled_input(this, [this](const InputEvent& e) {
        // Echo events are dropped so that a held key moves one bike, not a stream of them. The
        // visibility test matters because the handler stays registered while the page is in the
        // tree but hidden.
        if (!is_visible_in_tree() || e.type != InputEvent::Type::KEY || !e.pressed || e.echo) return false;
        if (e.key != Key::LEFT && e.key != Key::RIGHT) return false;
        cycle(e.key == Key::LEFT ? -1 : 1);
        return true;
    });
}

void VehicleScreen::exit_tree() {
    // Registration is paired with enter_tree, so the handler is gone while the page is outside the
    // tree and is made anew when it returns.
    _arrows.disconnect();
    MenuScreen::exit_tree();
}

void VehicleScreen::on_shown() {
    // The bike and the closed customisation are set before the base call, so whatever that call
    // updates already sees the new state. Without a save manager the previous bike id stays.
    if (const SaveManager* save = SaveManager::instance()) _viewed = save->data.selected_vehicle;
    _customizing = false;
    MenuScreen::on_shown();
    _show_viewed(1);
}

void VehicleScreen::refresh() {
    // The stage pointer stands for the built view: a refresh arriving before _build_view has made
    // the stage does nothing.
    if (_stage == nullptr) return;
    _update_detail();
}

void VehicleScreen::cycle(int dir) {
    const std::string next = cycled_vehicle(_viewed, dir);
    // An empty id means there is no bike to move to, so the page stays as it is, without a click
    // sound.
    if (next.empty()) return;
    _viewed = next;
    // The details come first because they set the stage's locked flag and close the customisation
    // if the new bike is not owned. Between owned bikes the customisation stays open.
    refresh();
    _show_viewed(dir);
    if (AudioManager* audio = AudioManager::instance()) audio->play_ui("click");
}

void VehicleScreen::_show_viewed(int dir) {
    const SaveManager* save = SaveManager::instance();
    // The catalogue is asked whether it has the id before the bike is fetched, so an empty or
    // unknown id leaves the stage unchanged.
    const auto bike = GameData::vehicles().contains(_viewed) ? GameData::vehicle(_viewed) : nullptr;
    if (save == nullptr || !bike) return;
    _stage->show_vehicle(Customization::apply(save->data, bike), !ProgressionManager::owns_vehicle(save->data, _viewed),
                         dir);
}

void VehicleScreen::_update_detail() {
    const SaveManager* save = SaveManager::instance();
    if (save == nullptr || !GameData::vehicles().contains(_viewed)) return;
    const PlayerData& p = save->data;
    const auto bike = GameData::vehicle(_viewed);
    const bool owned = ProgressionManager::owns_vehicle(p, bike->id);
    const bool selected = bike->id == p.selected_vehicle;
    _name->set_text(upper(bike->display_name));
    _description->set_text(bike->description);
    const VehicleStats bare = VehicleStats::from_data(*bike);
    // The bars get the current ratings and the bare ones to compare with. For a bike not owned
    // both are the same, so no upgrade gain appears.
    _bars->set_ratings(owned ? ProgressionManager::build_stats(p, *bike).ratings() : bare.ratings(), bare.ratings());
    _stage->locked = !owned;
    // This must precede the panel and caption updates below, which read the flag; otherwise the
    // looks panel could stay open over a locked bike.
    if (!owned) _customizing = false;
    _stats_panel->set_visible(!_customizing);
    _looks_panel->set_visible(_customizing);
    _customize->set_text(_customizing ? "DONE" : "CUSTOMIZE");
    UITheme::style_button(*_customize, _customizing);
    if (_customizing) _update_looks(*bike);
    if (owned) {
        // Sums over the whole upgrade list: three upgrades of at most 5 levels each, held at 2, 0
        // and 1, read "LEVEL 3 / 15".
        int levels = 0;
        int top = 0;
        for (const auto& u : GameData::upgrade_list()) {
            levels += ProgressionManager::upgrade_level(p, bike->id, u->id);
            top += u->max_level;
        }
        _level->set_text(Log::fmt("LEVEL %d / %d", levels, top));
    } else {
        _level->set_text("LOCKED");
    }
    // Selected is tested before owned because the bike in use would otherwise read as merely being
    // in the garage.
    if (selected) {
        _tag->set_text("IN USE");
    } else if (owned) {
        _tag->set_text("IN YOUR GARAGE");
    } else {
        _tag->set_text(Log::fmt("%d CC  \u00b7  %d COINS  \u00b7  PODIUMS %lld/%d", bike->displacement_cc, bike->price,
                                static_cast<long long>(p.stats.podiums), bike->podiums_needed));
    }
    _upgrade->set_disabled(!owned);
    _update_action(*bike, owned, selected);
    _update_dots();
}

void VehicleScreen::_update_action(const VehicleData& v, bool owned, bool selected) {
    // Relies on the caller having checked that the save manager exists, as _update_detail does.
    const PlayerData& p = SaveManager::instance()->data;
    if (owned) {
        _action->set_text(selected ? "SELECTED" : "SELECT");
        _action->set_disabled(selected);
        return;
    }
    // Podiums are tested before coins. For a bike costing 500 coins and needing 3 podiums, 2
    // podiums show "NEED 3 PODIUMS", disabled; 3 podiums with 400 coins show "BUY  500", still
    // disabled; exactly 500 coins enable it.
    const bool podiums_met = p.stats.podiums >= v.podiums_needed;
    _action->set_text(podiums_met ? Log::fmt("BUY  %d", v.price) : Log::fmt("NEED %d PODIUMS", v.podiums_needed));
    _action->set_disabled(!podiums_met || p.coins < v.price);
}

void VehicleScreen::_update_looks(const VehicleData& v) {
    const PlayerData::Look look = Customization::choice(SaveManager::instance()->data, v.id);
    for (std::size_t i = 0; i < _paints.size(); ++i) {
        _paints[i]->selected = static_cast<int>(i) == look.paint;
        _paints[i]->queue_redraw();
    }
    for (std::size_t i = 0; i < _suits.size(); ++i) {
        _suits[i]->selected = static_cast<int>(i) == look.suit;
        _suits[i]->queue_redraw();
    }
    // The look's indices must lie within the palettes, since they are used directly as subscripts.
    // The names are copied into strings to give %s a null-terminated pointer, in the order
    // HINT_FORMAT expects: paint, then suit.
    const std::string paint(Customization::PAINTS[static_cast<std::size_t>(look.paint)].name);
    const std::string suit(Customization::SUITS[static_cast<std::size_t>(look.suit)].name);
    _hint->set_text(Log::fmt(HINT_FORMAT, paint.c_str(), suit.c_str()));
}

void VehicleScreen::_update_dots() {
    // The old dots are removed first, so repeated updates do not pile up; the list is rebuilt with
    // the viewed bike as the one wide dot.
    clear(*_dots);
    for (const auto& v : GameData::vehicle_list()) _dots->adopt(page_dot(v->id == _viewed));
}

void VehicleScreen::on_action() {
    SaveManager* save = SaveManager::instance();
    if (save == nullptr || !GameData::vehicles().contains(_viewed)) return;
    const auto bike = GameData::vehicle(_viewed);
    ProgressionManager::RuleResult result;
    std::string message;
    Color colour = UITheme::GOOD;
    // Ownership is read afresh from the save here, so the press does not depend on what the
    // caption last said.
    if (ProgressionManager::owns_vehicle(save->data, bike->id)) {
        result = ProgressionManager::select_vehicle(save->data, bike->id);
        message = bike->display_name + " is ready to race";
    } else {
        result = ProgressionManager::buy_vehicle(save->data, *bike);
        // Selecting is tried only after a successful purchase, so a refused one keeps its own
        // error text for the toast.
        if (result.ok) result = ProgressionManager::select_vehicle(save->data, bike->id);
        message = bike->display_name + " bought!";
        colour = UITheme::GOLD;
    }
    // A refused rule returns before the commit and shows its reason instead of the prepared
    // message.
    if (!result.ok) {
        toast(result.error, UITheme::BAD);
        return;
    }
    save->commit();
    toast(message, colour);
}

void VehicleScreen::on_upgrade() {
    SaveManager* save = SaveManager::instance();
    if (save == nullptr) return;
    if (!ProgressionManager::owns_vehicle(save->data, _viewed)) {
        toast("Buy the bike to upgrade it", UITheme::BAD);
        return;
    }
    // The upgrade page opens on the selected bike, so the viewed one is selected first. If it
    // already is, the short-circuit skips both the rule and the commit.
    if (_viewed != save->data.selected_vehicle && ProgressionManager::select_vehicle(save->data, _viewed).ok) {
        save->commit();
    }
    upgrade_requested.emit();
}

void VehicleScreen::on_customize() {
    const SaveManager* save = SaveManager::instance();
    if (save == nullptr) return;
    if (!ProgressionManager::owns_vehicle(save->data, _viewed)) {
        toast("Buy the bike to customize it", UITheme::BAD);
        return;
    }
    // Only the flag flips here; _update_detail swaps the panels, the button caption and its style.
    _customizing = !_customizing;
    _update_detail();
}

void VehicleScreen::pick(bool paint, int index) {
    SaveManager* save = SaveManager::instance();
    if (save == nullptr) return;
    // set_choice takes both indices, so the current look is read first and one half replaced: with
    // paint 2 and suit 5, pick(false, 7) stores 2 and 7. The swatches calling this sit in a panel
    // shown only for owned bikes.
    const PlayerData::Look look = Customization::choice(save->data, _viewed);
    Customization::set_choice(save->data, _viewed, paint ? index : look.paint, paint ? look.suit : index);
    save->commit();
    if (AudioManager* audio = AudioManager::instance()) audio->play_ui("click");
    // Direction 0, because the same bike stays on the stage and only its look has changed.
    _show_viewed(0);
}

}  // namespace zk
