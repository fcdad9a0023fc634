/*
 * Drives a real main menu through its own calls, key taps and hand-emitted button signals, and
 * checks navigation, the home view, the tutorial offer and the races it requests. A test that
 * needs the menu calls start(), which builds it and runs one frame; profile edits made afterwards
 * reach the labels through a commit. Toasts, the garage stage and the home decor's hero are
 * checked as well, the last two as nodes placed straight under the root without a menu around
 * them. Time passes in frames(), so an animation moves on when a test steps the tree.
 */
#include "MenuFixture.h"

#include "data/GameData.h"
#include "engine/ui/Label.h"
#include "engine/ui/VBoxContainer.h"
#include "progression/ProgressionManager.h"
#include "ui/NeonButton.h"
#include "ui/menus/CoinBadge.h"
#include "ui/menus/GarageStage.h"
#include "ui/menus/HomeDecor.h"
#include "ui/menus/MainMenu.h"
#include "ui/menus/PlayScreen.h"
#include "ui/menus/TutorialStory.h"
#include "ui/menus/VehicleScreen.h"

#include <string>
#include <vector>

namespace zk {
namespace {

class MainMenuTest : public test::MenuFixture {
protected:
    // A menu for a player who has seen the tutorial offer already, unless told otherwise.
    MainMenu& start(bool tutorial_done = true) {
        // Written before the menu exists, because a menu that comes up with this flag false puts
        // the tutorial story on show within its first frame.
        profile().settings.tutorial_done = tutorial_done;
        menu = tree.root()->make_child<MainMenu>();
        frames(FRAME);
        return *menu;
    }
    std::vector<std::string> captions() const {
        std::vector<std::string> out;
        // The cast to a reference throws when a child is no Button, so a stray node among the home
        // buttons fails the test instead of being skipped.
        for (const auto& child : menu->home_buttons().children()) out.push_back(dynamic_cast<Button&>(*child).text());
        return out;
    }

    // Null until start() has run, so captions() may not be called earlier.
    MainMenu* menu = nullptr;
};

TEST_F(MainMenuTest, TheBackStackReturnsThroughEveryScreenToTheHomeView) {
    start();
    menu->show("play");
    menu->show("vehicles");
    menu->show("upgrades");
    // The stack holds the screens left behind: neither the home view nor the open screen
    // ("upgrades") is on it.
    EXPECT_EQ(menu->nav(), (std::vector<std::string>{"play", "vehicles"}));
    std::vector<std::string> visited;
    for (int i = 0; i < 3; ++i) {
        menu->on_back();
        visited.push_back(menu->current_id());
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"vehicles", "play", MainMenu::HOME}));
    EXPECT_TRUE(menu->nav().empty());
    EXPECT_TRUE(menu->home_view().is_visible());
    EXPECT_FALSE(menu->screen("play")->is_visible());
    // A screen opened from the home view goes straight back to it.
    menu->show("tracks");
    menu->on_back();
    EXPECT_EQ(menu->current_id(), MainMenu::HOME);
}

TEST_F(MainMenuTest, EscapeGoesBackOnceOnAVisibleScreenAndNotOnTheHomeView) {
    start();
    EXPECT_FALSE(tap(Key::ESCAPE)) << "the home view does not answer Escape";
    EXPECT_EQ(menu->current_id(), MainMenu::HOME);
    menu->show("play");
    menu->show("vehicles");
    EXPECT_TRUE(tap(Key::ESCAPE));
    EXPECT_EQ(menu->current_id(), "play");
    // Had the repeat counted, the menu would have gone from "play" to the home view.
    EXPECT_FALSE(tap(Key::ESCAPE, true)) << "a key repeat is no new request";
    EXPECT_EQ(menu->current_id(), "play");
}

TEST_F(MainMenuTest, TheHomeViewOffersItsButtonsWithFocusOnPlayAndFollowsEveryCommit) {
    start();
    EXPECT_EQ(captions(), (std::vector<std::string>{"PLAY", "MULTIPLAYER", "GARAGE", "TRACKS", "LEVEL  A1", "SETTINGS",
                                                    "QUIT"}));
    EXPECT_EQ(router.focus_owner(), menu->home_buttons().child(0));
    menu->show("vehicles");
    EXPECT_EQ(router.focus_owner(), &menu->screen("vehicles")->back_button()) << "opening a screen focuses BACK";
    // Editing the profile directly tells nobody; the commit() below is what makes the labels
    // follow.
    profile().coins = 1234;
    profile().settings.english_level = "B2";
    save->commit();
    EXPECT_EQ(menu->home_coins().count().text(), "1234") << "while a screen is open";
    EXPECT_EQ(menu->level_button().text(), "LEVEL  B2");
    // This test does not open the upgrades screen, so its badge has to be updated by the commit
    // and not by being shown.
    EXPECT_EQ(menu->screen("upgrades")->coin_badge().count().text(), "1234") << "hidden screens too";
    ASSERT_NE(menu->decor().vehicle, nullptr);
    EXPECT_EQ(menu->decor().vehicle->id, profile().selected_vehicle);
}

TEST_F(MainMenuTest, OnAPhoneThereIsNoQuit) {
    // Set before start(), since the row of buttons is put together with the menu: seven captions
    // less QUIT leave six.
    game->is_mobile = true;
    start();
    EXPECT_EQ(captions().size(), 6U);
    EXPECT_EQ(captions().back(), "SETTINGS");
}

TEST_F(MainMenuTest, AFreshProfileIsOfferedTheTutorialAndSkippingSavesThatItWasSeen) {
    start(false);
    ASSERT_NE(menu->story(), nullptr);
    menu->story()->skip_button().pressed.emit();
    EXPECT_EQ(menu->story(), nullptr);
    EXPECT_TRUE(on_disk().settings.tutorial_done);
    frames(0.1);
    // A second menu on the same save; the member menu still points to the first one.
    auto* again = tree.root()->make_child<MainMenu>();
    frames(FRAME);
    EXPECT_EQ(again->story(), nullptr);
}

TEST_F(MainMenuTest, RacesAreRequestedWithTheSelectionAndTheTutorialOnItsOwnTrack) {
    start(false);
    // Changed after the menu was built: make_request() below has to read the profile at the moment
    // it is called.
    profile().upgrades["rookie"]["engine"] = 2;
    // START waits on the story's last page.
    for (std::size_t i = 0; i < TutorialStory::PAGES.size(); ++i) menu->story()->forward_button().pressed.emit();
    EXPECT_EQ(game->current_request.mode, "tutorial");
    EXPECT_EQ(game->current_request.track_id, MainMenu::TUTORIAL_TRACK);
    EXPECT_EQ(game->current_request.vehicle_id, "rookie");
    const RaceRequest practice = menu->make_request("training");
    EXPECT_EQ(practice.track_id, profile().selected_track);
    EXPECT_EQ(practice.upgrade_levels, (std::map<std::string, int>{{"engine", 2}}));
}

TEST_F(MainMenuTest, GoIsRefusedOnATrackTheBikeIsTooSmallForAndPracticeIsNot) {
    // Unlocked first, so that the refusal comes from the bike and not from a locked track.
    profile().unlocked_tracks.push_back("frozen_peaks");
    profile().selected_track = "frozen_peaks";
    start();
    menu->show("play");
    auto& play = dynamic_cast<PlayScreen&>(*menu->screen("play"));
    std::vector<std::string> modes;
    play.start_requested.connect([&](const std::string& m) { modes.push_back(m); });
    play.go_button().pressed.emit();
    const auto track = GameData::track("frozen_peaks");
    const auto bike = GameData::vehicle("rookie");
    // The expected text comes from the rule itself, so a new wording of the refusal needs no
    // change here.
    EXPECT_EQ(play.toast_label().text(), ProgressionManager::can_race(profile(), *track, *bike).error);
    EXPECT_TRUE(modes.empty());
    // Found by node name, not by caption; renaming the node breaks this line.
    dynamic_cast<Button&>(*play.find_child("Practice", true)).pressed.emit();
    EXPECT_EQ(modes, (std::vector<std::string>{"training"}));
}

TEST_F(MainMenuTest, ThePlayScreenShowsTheRecordWithTheCapitalisedBikeId) {
    EXPECT_EQ(PlayScreen::record_line(profile(), "valle_rojo"), "No record yet");
    // 83.456 s is one minute and 23.456 s, rounded to hundredths: 01:23.46. The id "dune_falcon"
    // loses its underscore and gains capitals.
    profile().records["valle_rojo"] = {83.456, "dune_falcon", "2026-01-01"};
    EXPECT_EQ(PlayScreen::record_line(profile(), "valle_rojo"), "Your record: 01:23.46 (Dune Falcon)");
    profile().records["valle_rojo"].vehicle.clear();
    EXPECT_EQ(PlayScreen::record_line(profile(), "valle_rojo"), "Your record: 01:23.46 ()");
}

TEST_F(MainMenuTest, ASecondToastReplacesTheFirstAndGetsItsOwnTime) {
    start();
    MenuScreen& play = *menu->screen("play");
    play.toast("one");
    frames(1.0);
    play.toast("two", UITheme::GOOD);
    EXPECT_EQ(play.toast_box().modulate().a, 1.0);
    // By now 2.55 s have passed since the first toast. The last check finds a toast gone 2.05 s
    // after its call, so a countdown left over from "one" would already have faded this box.
    frames(1.55);
    EXPECT_EQ(play.toast_label().text(), "two");
    EXPECT_EQ(play.toast_box().modulate().a, 1.0) << "still whole 1.55 s after its own call";
    frames(0.5);
    EXPECT_EQ(play.toast_box().modulate().a, 0.0);
}

TEST_F(MainMenuTest, TheStageSlidesANewBikeInAndAShowWithoutDirectionEndsTheSlide) {
    auto* stage = tree.root()->make_child<GarageStage>();
    const auto bike = GameData::vehicle("rookie");
    stage->show_vehicle(bike, false, 1);
    EXPECT_EQ(stage->slide(), GarageStage::SLIDE_PX);
    EXPECT_EQ(stage->alpha(), 0.0);
    // The extra frame carries the fade past its end despite the fixed steps. The slide takes
    // longer, so it is still under way here.
    frames(GarageStage::FADE_TIME + FRAME);
    EXPECT_EQ(stage->alpha(), 1.0);
    EXPECT_GT(stage->slide(), 0.0);
    frames(GarageStage::SLIDE_TIME - GarageStage::FADE_TIME);
    EXPECT_EQ(stage->slide(), 0.0);
    stage->show_vehicle(bike, true, -1);
    frames(0.1);
    // Direction 0 has to settle slide and opacity within the call itself; no frame runs before the
    // checks.
    stage->show_vehicle(bike, true, 0);
    EXPECT_EQ(stage->slide(), 0.0);
    EXPECT_EQ(stage->alpha(), 1.0);
    const double t = stage->time();
    stage->hide();
    frames(0.5);
    EXPECT_EQ(stage->time(), t) << "a hidden stage stands still";
}

TEST_F(MainMenuTest, TheHeroDoublesOnAViewTwiceAsLargeWhileTheTitleStays) {
    auto* decor = tree.root()->make_child<HomeDecor>();
    decor->vehicle = GameData::vehicle("rookie");
    EXPECT_DOUBLE_EQ(decor->hero_scale(), HomeDecor::HERO_SCALE);
    const double ground = decor->ground_y() - decor->hero_base().y;
    decor->set_offsets(0.0, 0.0, 1280.0, 720.0);
    // With all anchors at zero the size no longer follows the 1280 x 720 window, so the doubled
    // size below can hold.
    decor->set_anchors(0.0, 0.0, 0.0, 0.0);
    decor->set_size({2560.0, 1440.0});
    EXPECT_DOUBLE_EQ(decor->hero_scale(), 2.0 * HomeDecor::HERO_SCALE);
    EXPECT_DOUBLE_EQ(decor->ground_y() - decor->hero_base().y, 2.0 * ground);
}

}  // namespace
}  // namespace zk
