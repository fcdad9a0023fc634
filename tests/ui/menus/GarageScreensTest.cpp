/*
 * Drives the garage's bike browser and its upgrade page on a menu fixture's profile, then compares
 * captions, button states and the saved profile. A test first sets coins, podiums or owned bikes
 * and then opens the page with on_shown(), directly or through view(), because the pages already
 * exist by then and have to pick up the new values. The actions are called as methods, and their
 * effect is read both from the widgets and from on_disk(), which shows that it was saved without a
 * further step. Both pages work on the same profile, so a bike selected in one is the bike the
 * other opens on.
 */
#include "MenuFixture.h"

#include "data/GameData.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Label.h"
#include "progression/Customization.h"
#include "progression/ProgressionManager.h"
#include "ui/NeonButton.h"
#include "ui/NeonPanel.h"
#include "ui/menus/GarageStage.h"
#include "ui/menus/LevelPips.h"
#include "ui/menus/StatBars.h"
#include "ui/menus/Swatch.h"
#include "ui/menus/UpgradeScreen.h"
#include "ui/menus/VehicleScreen.h"

#include <regex>
#include <string>

namespace zk {
namespace {

class GarageTest : public test::MenuFixture {
protected:
    // Both pages are built before a test body touches the profile, so they start from the
    // fixture's values until on_shown() is called.
    GarageTest() {
        garage = tree.root()->make_child<VehicleScreen>();
        upgrades = tree.root()->make_child<UpgradeScreen>();
    }
    // The garage opened and browsed forward to the bike.
    void view(const std::string& id) {
        // Opening returns to the selected bike, so the search starts there whatever was viewed
        // before. It makes at most one step per vehicle, so an unknown id ends in the assertion
        // and not in an endless loop. A failed assertion leaves this helper, not the calling test.
        garage->on_shown();
        for (std::size_t i = 0; i < GameData::vehicles().size() && garage->viewed() != id; ++i) garage->cycle(1);
        ASSERT_EQ(garage->viewed(), id);
    }
    const UpgradeScreen::Row& row(const std::string& upgrade_id) const {
        for (const UpgradeScreen::Row& r : upgrades->rows()) {
            if (r.upgrade->id == upgrade_id) return r;
        }
        // The function returns a reference, so the fallback is static and outlives the call.
        // ADD_FAILURE is used because a fatal assertion cannot return a value.
        static const UpgradeScreen::Row none;
        ADD_FAILURE() << "no row for " << upgrade_id;
        return none;
    }
    std::string falcon_name() const { return GameData::vehicle("falcon")->display_name; }

    VehicleScreen* garage = nullptr;
    UpgradeScreen* upgrades = nullptr;
};

TEST_F(GarageTest, APurchaseShowsTheBikeAsOwnedAndSelectedAndIsSavedAtOnce) {
    profile().coins = 2000;
    // Exactly the two podiums the falcon asks for, and 2000 coins against a price of 1600, so 400
    // remain after the purchase.
    profile().stats.podiums = 2;
    view("falcon");
    EXPECT_EQ(garage->action_button().text(), "BUY  1600");
    EXPECT_FALSE(garage->action_button().is_disabled());
    EXPECT_TRUE(garage->stage().locked);

    garage->on_action();
    EXPECT_EQ(garage->toast_label().text(), falcon_name() + " bought!");
    EXPECT_EQ(garage->toast_label().color(), UITheme::GOLD);
    EXPECT_EQ(garage->tag_line().text(), "IN USE");
    EXPECT_EQ(garage->action_button().text(), "SELECTED");
    EXPECT_TRUE(garage->action_button().is_disabled());
    EXPECT_EQ(garage->level_line().text(), "LEVEL 0 / 35");
    EXPECT_FALSE(garage->upgrade_button().is_disabled());
    EXPECT_FALSE(garage->stage().locked);
    // Read back right after on_action(), with no save requested by the test.
    const PlayerData saved = on_disk();
    EXPECT_EQ(saved.coins, 400);
    EXPECT_EQ(saved.selected_vehicle, "falcon");
    EXPECT_TRUE(ProgressionManager::owns_vehicle(saved, "falcon"));
}

TEST_F(GarageTest, ALockedBikeShowsWhatItNeedsAndAMissingPreviousBikeRefusesWithoutChange) {
    struct Case {
        const char* bike;
        int podiums;
        int coins;
        const char* caption;
        bool disabled;
    };
    // The missing podiums win over the coins in the caption. Once they are met the price appears,
    // and the button is disabled only while the coins fall short. The previous bike is not part of
    // that state: it is checked on the press.
    const Case cases[] = {
        {"falcon", 0, 9000, "NEED 2 PODIUMS", true},  // whatever the coins
        {"falcon", 2, 100, "BUY  1600", true},
        {"ranger", 5, 9000, "BUY  2700", false},  // but the falcon is not owned
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bike);
        profile().stats.podiums = c.podiums;
        profile().coins = c.coins;
        // Reopens the page for each case, which is how it takes in the podiums and coins set just
        // above.
        view(c.bike);
        EXPECT_EQ(garage->action_button().text(), c.caption);
        EXPECT_EQ(garage->action_button().is_disabled(), c.disabled);
        EXPECT_EQ(garage->level_line().text(), "LOCKED");
        EXPECT_TRUE(garage->upgrade_button().is_disabled());
        EXPECT_TRUE(garage->stage().locked);
    }
    EXPECT_EQ(garage->tag_line().text(), "200 CC  \u00b7  2700 COINS  \u00b7  PODIUMS 5/5");
    // The page is still on the ranger from the last case. The copy is compared at the end, so
    // neither refusal may alter any compared part of the profile, not just the coins.
    const PlayerData before = profile();
    garage->on_action();
    EXPECT_EQ(garage->toast_label().text(), "Buy " + falcon_name() + " first");
    EXPECT_EQ(garage->toast_label().color(), UITheme::BAD);
    garage->on_customize();
    EXPECT_EQ(garage->toast_label().text(), "Buy the bike to customize it");
    EXPECT_FALSE(garage->customizing());
    EXPECT_EQ(profile(), before);
}

TEST_F(GarageTest, BrowsingWrapsAtBothEndsAndEveryOpeningStartsOnTheSelectedBike) {
    view("rookie");
    // The rookie is the first in the list, so one step back lands on the last bike and one step
    // forward returns.
    garage->cycle(-1);
    EXPECT_EQ(garage->viewed(), GameData::vehicle_list().back()->id);
    EXPECT_EQ(garage->page_dots().child_count(), GameData::vehicle_list().size());
    garage->cycle(1);
    EXPECT_EQ(garage->viewed(), "rookie");
    garage->on_customize();
    ASSERT_TRUE(garage->customizing());
    // Customizing is open for the owned rookie; the next bike is not owned, so the step itself has
    // to close it.
    garage->cycle(1);
    EXPECT_FALSE(garage->customizing()) << "a bike not owned closes the looks";
    // Opened again while another bike is on view, so the page must go back to the selected one and
    // to its stats.
    garage->on_shown();
    EXPECT_EQ(garage->viewed(), "rookie");
    EXPECT_FALSE(garage->customizing());
    EXPECT_TRUE(garage->stats_panel().is_visible());
}

TEST_F(GarageTest, TheArrowKeysThatNoControlUsesBrowseOnePressAtATime) {
    view("rookie");
    // With a control in focus the arrow could be used up there, so focus is dropped first. tap()
    // tells whether the key was handled.
    router.release_focus();
    EXPECT_TRUE(tap(Key::RIGHT));
    EXPECT_EQ(garage->viewed(), "falcon");
    EXPECT_FALSE(tap(Key::RIGHT, true)) << "a key repeat browses nothing";
    EXPECT_EQ(garage->viewed(), "falcon");
    EXPECT_TRUE(tap(Key::LEFT));
    EXPECT_EQ(garage->viewed(), "rookie");
    garage->hide();
    EXPECT_FALSE(tap(Key::LEFT)) << "nor does a hidden garage";
}

TEST_F(GarageTest, APickChangesOnlyItsOwnHalfAndTheHintNamesBoth) {
    view("rookie");
    garage->on_customize();
    ASSERT_TRUE(garage->looks_panel().is_visible());
    EXPECT_EQ(garage->customize_button().text(), "DONE");
    garage->pick(true, 3);
    garage->pick(false, 5);
    // Paint is picked again after the suit, and the suit between two paints, so a pick that reset
    // the other half would show. The last paint wins: 3 gives way to 0, the suit stays at 5, and
    // the saved look is {0, 5}.
    garage->pick(true, 0);
    EXPECT_EQ(on_disk().customization.at("rookie"), (PlayerData::Look{0, 5}));
    EXPECT_TRUE(garage->paint_swatches()[0]->selected);
    EXPECT_FALSE(garage->paint_swatches()[3]->selected);
    EXPECT_TRUE(garage->suit_swatches()[5]->selected);
    EXPECT_EQ(garage->hint().text(),
              "Pintura: ORIGINAL   \u00b7   Traje: YELLOW\r\nSolo cambia tu aspecto; no afecta a la f\u00edsica.");
    ASSERT_NE(garage->stage().vehicle, nullptr);
    EXPECT_EQ(garage->stage().vehicle->color_rider, Customization::SUITS[5].color) << "the stage shows the new look";
    // Paint 0 is ORIGINAL, so the bike on the stage keeps the primary colour of its own data while
    // the rider takes the suit's.
    EXPECT_EQ(garage->stage().vehicle->color_primary, GameData::vehicle("rookie")->color_primary);
}

TEST_F(GarageTest, UpgradingANotSelectedBikeSelectsItFirst) {
    // Owned but not selected: the upgrade page opens on the selected bike, so without the switch
    // it would show the wrong one.
    profile().unlocked_vehicles.push_back("falcon");
    int requests = 0;
    garage->upgrade_requested.connect([&] { ++requests; });
    view("falcon");
    garage->on_upgrade();
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(on_disk().selected_vehicle, "falcon");
    upgrades->on_shown();
    EXPECT_EQ(upgrades->vehicle_id(), "falcon");
}

TEST_F(GarageTest, AnUpgradeRowShowsItsNextGainAndBuyingItRaisesTheBarsAboveTheBase) {
    profile().coins = 300;
    upgrades->on_shown();
    // The reference is kept across buy(), so the test relies on the row being updated in place and
    // not rebuilt.
    const UpgradeScreen::Row& engine = row("engine");
    EXPECT_EQ(engine.level->text(), "LV 0/5");
    const int cost = engine.upgrade->cost_for(0);
    EXPECT_EQ(engine.buy->text(), "UPGRADE  " + std::to_string(cost));
    EXPECT_FALSE(engine.gain->text().empty());
    EXPECT_TRUE(row("traction").gain->text().empty()) << "traction moves none of the eight ratings";
    // The pair holds the current value and the base value, copied here for comparison after the
    // purchase. With no upgrade bought the two are equal.
    const auto [speed_before, speed_base] = upgrades->stat_bars().row_values("speed");
    EXPECT_EQ(speed_before, speed_base);

    upgrades->buy(*engine.upgrade);
    EXPECT_EQ(upgrades->toast_label().text(), engine.upgrade->display_name + " upgraded");
    EXPECT_EQ(on_disk().coins, 300 - cost);
    EXPECT_EQ(engine.level->text(), "LV 1/5");
    EXPECT_EQ(engine.pips->level(), 1);
    const auto [speed_after, speed_base_after] = upgrades->stat_bars().row_values("speed");
    EXPECT_GT(speed_after, speed_base_after);
    EXPECT_EQ(speed_base_after, speed_base);
    // 300 - cost has to be less than the price of level 2, so this depends on the prices in the
    // game data.
    EXPECT_TRUE(engine.buy->is_disabled()) << "too few coins for the next level";
}

TEST_F(GarageTest, AnUpgradeAtItsTopShowsMaxAndNoGain) {
    const UpgradeScreen::Row& tires = row("tires");
    profile().upgrades["rookie"]["tires"] = tires.upgrade->max_level;
    // With coins to spare, the disabled button can only come from the top level.
    profile().coins = 99999;
    upgrades->on_shown();
    EXPECT_EQ(tires.buy->text(), "MAX");
    EXPECT_TRUE(tires.buy->is_disabled());
    EXPECT_TRUE(tires.gain->text().empty());
    EXPECT_EQ(tires.pips->level(), tires.pips->max_level());
}

TEST(UpgradeGain, TheRatingThatChangesMostIsNamedWithItsWholeHundredthsBeforeAndAfter) {
    const auto rookie = GameData::vehicle("rookie");
    // Works from the vehicle, a map of levels and the upgrade alone, so no page or profile is
    // needed. The empty map stands for level 0.
    const std::string line = UpgradeScreen::gain_line(*rookie, {}, *GameData::upgrades().at("tires"));
    // regex_match has to cover the whole line, so a sign, a decimal point or trailing text would
    // fail. The escaped bytes are the arrow in UTF-8.
    EXPECT_TRUE(std::regex_match(line, std::regex("GRIP  [0-9]+ \xE2\x86\x92 [0-9]+"))) << line;
    // Level 99 lies above the maximum, so the answer is an empty line and not a gain computed past
    // the end.
    EXPECT_EQ(UpgradeScreen::gain_line(*rookie, {{"tires", 99}}, *GameData::upgrades().at("tires")), "")
        << "nothing beyond the top level";
}

}  // namespace
}  // namespace zk
