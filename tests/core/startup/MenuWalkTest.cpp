// A new player's walk through the menus, from the start of the game, driven only by input events
// (keys, the joypad and the pointer) through the real GL backend at a desktop size and at a phone
// size: the first-run offer, home, play, the garage where a bike is bought with coins from
// --give-coins=, painted and upgraded, a race started from the play screen and left through its
// pause menu, and the real main menu again. Set ZK_KEEP_RENDER_DIR to a folder to keep every
// picture.
#include "MenuWalk.h"

#include "engine/ui/VBoxContainer.h"
#include "race/scenes/OfflineRace.h"
#include "ui/NeonButton.h"
#include "ui/menus/MainMenu.h"
#include "ui/menus/MenuScreen.h"
#include "ui/menus/TutorialStory.h"
#include "ui/menus/UpgradeScreen.h"
#include "ui/menus/VehicleScreen.h"
#include "ui/menus/Swatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zk {
namespace {

constexpr int COINS = 5000;
using test::MenuWalk;
using test::ScreenSize;
using test::SETTLE;
using test::SIZES;
using test::expect_laid_out;

TEST(MenuWalk, ANewPlayerBuysPaintsAndUpgradesABikeRacesItAndComesBack) {
    for (const ScreenSize& size : SIZES) {
        SCOPED_TRACE(size.name);
        MenuWalk walk(size, {"--give-coins=" + std::to_string(COINS)});
        if (!walk.ok()) GTEST_SKIP() << "no GL ES display on this machine";
        const Vec2 screen{static_cast<double>(size.w), static_cast<double>(size.h)};
        // The one thing the walk grants beyond a fresh profile: the two podiums that the
        // cheapest bike after the first asks for.
        walk.save().data.stats.podiums = 2;

        MainMenu* menu = walk.menu();
        ASSERT_NE(menu, nullptr);
        walk.settle();
        ASSERT_NE(menu->story(), nullptr) << "a fresh profile is offered the tutorial";
        walk.shoot("01_first_run_offer");
        walk.click(menu->story()->skip_button());
        EXPECT_EQ(menu->story(), nullptr);
        EXPECT_TRUE(walk.save().data.settings.tutorial_done);

        walk.settle();
        EXPECT_EQ(menu->current_id(), MainMenu::HOME);
        expect_laid_out(menu->home_view(), screen);
        walk.shoot("02_home");
        // The joypad moves the focus down the column and back; the keyboard's Enter opens PLAY.
        Node* play_button = menu->home_buttons().child(0);
        EXPECT_EQ(walk.router->focus_owner(), play_button);
        walk.press_pad(JoyButton::DPAD_DOWN);
        EXPECT_EQ(walk.router->focus_owner(), menu->home_buttons().child(1));
        walk.press_pad(JoyButton::DPAD_UP);
        EXPECT_EQ(walk.router->focus_owner(), play_button);
        walk.tap(Key::ENTER);
        walk.settle();
        ASSERT_EQ(menu->current_id(), "play");
        MenuScreen& play = *menu->screen("play");
        expect_laid_out(play, screen);
        walk.shoot("03_play");

        ASSERT_TRUE(walk.click_named(play, "Bikes"));
        walk.settle();
        ASSERT_EQ(menu->current_id(), "vehicles");
        auto& garage = dynamic_cast<VehicleScreen&>(*menu->screen("vehicles"));
        EXPECT_EQ(garage.viewed(), "rookie");
        expect_laid_out(garage, screen);
        walk.shoot("04_garage");
        ASSERT_TRUE(walk.click_named(garage, "Next"));
        walk.settle();
        ASSERT_EQ(garage.viewed(), "falcon");
        EXPECT_EQ(garage.action_button().text(), "BUY  1600");
        walk.shoot("05_garage_locked_bike");
        walk.click(garage.action_button());
        EXPECT_NE(std::ranges::find(walk.save().data.unlocked_vehicles, "falcon"), walk.save().data.unlocked_vehicles.end());
        EXPECT_EQ(walk.save().data.selected_vehicle, "falcon");
        EXPECT_EQ(walk.save().data.coins, COINS - 1600);
        walk.settle(0.3);
        walk.shoot("06_garage_bought");

        walk.click(garage.customize_button());
        walk.settle();
        walk.click(*garage.paint_swatches()[3]);  // blue
        walk.click(*garage.suit_swatches()[5]);   // yellow
        EXPECT_EQ(walk.save().data.customization["falcon"], (PlayerData::Look{3, 5}));
        walk.settle();
        expect_laid_out(garage, screen);
        walk.shoot("07_garage_customize");
        walk.click(garage.customize_button());
        walk.click(garage.upgrade_button());
        walk.settle();
        ASSERT_EQ(menu->current_id(), "upgrades");
        EXPECT_EQ(menu->nav(), (std::vector<std::string>{"play", "vehicles"}));
        auto& upgrades = dynamic_cast<UpgradeScreen&>(*menu->screen("upgrades"));
        EXPECT_EQ(upgrades.vehicle_id(), "falcon");
        walk.shoot("08_upgrades");
        const UpgradeScreen::Row& engine = upgrades.rows().front();
        const std::int64_t before = walk.save().data.coins;
        walk.click(*engine.buy);
        EXPECT_EQ(walk.save().data.upgrades["falcon"][engine.upgrade->id], 1);
        EXPECT_EQ(walk.save().data.coins, before - engine.upgrade->cost_for(0));
        walk.settle(0.3);
        expect_laid_out(upgrades, screen);
        walk.shoot("09_upgrades_bought");

        // Back with Escape, then with the joypad's B: the garage, then the play screen.
        walk.tap(Key::ESCAPE);
        walk.settle();
        EXPECT_EQ(menu->current_id(), "vehicles");
        walk.press_pad(JoyButton::B);
        walk.settle();
        ASSERT_EQ(menu->current_id(), "play");
        walk.shoot("10_play_with_new_bike");
        ASSERT_TRUE(walk.click_named(play, "Go"));
        ASSERT_TRUE(walk.run->wait_for_race());
        EXPECT_EQ(walk.run->scene()->request.vehicle_id, "falcon");
        walk.settle(3.0);
        walk.shoot("11_race");

        walk.tap(Key::ESCAPE);
        walk.settle(0.4);
        walk.shoot("12_race_paused");
        ASSERT_TRUE(walk.click_named(*walk.run->scene(), "Quit"));
        menu = walk.menu();
        ASSERT_NE(menu, nullptr) << "leaving the race comes back to the main menu";
        walk.settle();
        EXPECT_EQ(menu->current_id(), MainMenu::HOME);
        EXPECT_EQ(menu->story(), nullptr);
        walk.shoot("13_home_again");
        ASSERT_TRUE(walk.click_named(menu->home_view(), "TRACKS"));
        walk.settle();
        EXPECT_EQ(menu->current_id(), "tracks");
        walk.shoot("14_tracks");
        walk.tap(Key::ESCAPE);
        EXPECT_EQ(menu->current_id(), MainMenu::HOME);
    }
}

}  // namespace
}  // namespace zk
