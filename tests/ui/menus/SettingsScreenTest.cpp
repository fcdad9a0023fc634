// The settings page in a real main menu: the sliders' ranges, steps and percentages, the volumes
// written once at the end of a drag, the switches saved at once, the name that cannot be blank,
// and the reset that takes two presses and keeps the name and every setting.
#include "MenuFixture.h"

#include "engine/core/Engine.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/HSlider.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextField.h"
#include "ui/NeonButton.h"
#include "ui/menus/MainMenu.h"
#include "ui/menus/CoinBadge.h"
#include "ui/menus/SettingsScreen.h"

#include <algorithm>
#include <string>
#include <vector>

namespace zk {
namespace {

// Each test begins with the settings page already open on a fresh profile. Controls are looked up
// by the key of their setting, and on_disk() reads the save file anew, which tells a value that
// was written from one that is merely held in memory.
class SettingsScreenTest : public test::MenuFixture {
protected:
    SettingsScreenTest() {
        profile().settings.tutorial_done = true;
        menu = tree.root()->make_child<MainMenu>();
        frames(FRAME);
        menu->show("settings");
        screen = dynamic_cast<SettingsScreen*>(menu->screen("settings"));
    }
    // The tick rate belongs to the whole process, not to the tree, so the value set by performance
    // mode would carry over into the tests that run afterwards.
    ~SettingsScreenTest() override { Engine::set_physics_ticks_per_second(Engine::DEFAULT_PHYSICS_TICKS_PER_SECOND); }

    MainMenu* menu = nullptr;
    SettingsScreen* screen = nullptr;
};

TEST_F(SettingsScreenTest, SlidersKeepTheirRangesAndStepsAndShowWholePercentages) {
    struct Case {
        const char* key;
        double start;  // the profile's default
        double min;
        // Pointer to the field the slider writes, so that one loop can check seven different
        // settings.
        double PlayerSettings::*value;
    };
    const Case cases[] = {
        {"vol_master", 1.0, 0.0, &PlayerSettings::vol_master}, {"vol_music", 0.7, 0.0, &PlayerSettings::vol_music},
        {"vol_sfx", 0.9, 0.0, &PlayerSettings::vol_sfx},       {"vol_engine", 0.7, 0.0, &PlayerSettings::vol_engine},
        {"vol_ui", 0.9, 0.0, &PlayerSettings::vol_ui},         {"vol_env", 0.6, 0.0, &PlayerSettings::vol_env},
        {"touch_opacity", 1.0, 0.1, &PlayerSettings::touch_opacity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        HSlider& slider = screen->slider(c.key);
        EXPECT_NEAR(slider.value(), c.start, 1e-9);
        EXPECT_EQ(screen->slider_value(c.key).text(), SettingsScreen::percent(c.start));
        // 0.53 lies between two steps and goes to the nearer one: 0.55 is 0.02 away, 0.50 is 0.03.
        slider.set_value(0.53);
        EXPECT_NEAR(profile().settings.*c.value, 0.55, 1e-9) << "steps of 0.05";
        EXPECT_EQ(screen->slider_value(c.key).text(), "55%");
        // The next two values lie outside the range and have to end at its limits, not be refused.
        slider.set_value(-1.0);
        EXPECT_NEAR(profile().settings.*c.value, c.min, 1e-9);
        slider.set_value(2.0);
        EXPECT_NEAR(profile().settings.*c.value, 1.0, 1e-9);
    }
    EXPECT_EQ(screen->slider_value("touch_opacity").text(), "100%");
    screen->slider("touch_opacity").set_value(0.0);
    EXPECT_EQ(screen->slider_value("touch_opacity").text(), "10%") << "the touch controls never vanish";
    // 0.125 is exact in binary, so this is a true half: 12.5 becomes 13, where rounding to even
    // would give 12.
    EXPECT_EQ(SettingsScreen::percent(0.125), "13%") << "halves away from zero";
    EXPECT_EQ(SettingsScreen::percent(0.7), "70%");
}

TEST_F(SettingsScreenTest, AVolumeChangeIsWrittenAtTheEndOfTheDragOrWhenThePageIsLeft) {
    int writes = 0;
    // Counts finished writes; the dirty flag checked below shows that the change is known but
    // still waiting.
    save->saved.connect([&] { ++writes; });
    HSlider& music = screen->slider("vol_music");
    music.set_value(0.3);
    music.set_value(0.2);
    EXPECT_TRUE(save->is_dirty());
    EXPECT_EQ(writes, 0) << "not written while the slider moves";
    // set_value() is not a drag, so its end has to be signalled by hand.
    music.drag_ended.emit();
    EXPECT_EQ(writes, 1);
    EXPECT_NEAR(on_disk().settings.vol_music, 0.2, 1e-9);
    // No drag_ended follows this change, which leaves it to on_back() to write it.
    screen->slider("vol_env").set_value(0.1);
    menu->on_back();
    EXPECT_NEAR(on_disk().settings.vol_env, 0.1, 1e-9) << "leaving the page writes the profile";
}

TEST_F(SettingsScreenTest, SwitchesAreSavedAtOnceAndPerformanceModeChangesThePhysicsBeforeTheWrite) {
    int ticks_when_written = 0;
    // Notes the tick rate in force when the change is announced. The starting 0 would remain if no
    // announcement came, and a rate switched too late would show the old value.
    save->changed.connect([&] { ticks_when_written = Engine::physics_ticks_per_second(); });
    screen->toggle("performance_mode").set_toggled_on(true);
    EXPECT_EQ(ticks_when_written, 60);
    EXPECT_TRUE(on_disk().settings.performance_mode);
    screen->toggle("blood").set_toggled_on(false);
    screen->toggle("show_debug").set_toggled_on(true);
    // Read once after both switches, so the second save must not have lost the first.
    const PlayerSettings stored = on_disk().settings;
    EXPECT_FALSE(stored.blood);
    EXPECT_TRUE(stored.show_debug);
}

TEST_F(SettingsScreenTest, ABlankNameBecomesRiderAndANameStopsAtSixteenCharacters) {
    TextField& name = screen->name_field();
    EXPECT_EQ(name.text(), "Rider");
    name.set_text("  Ana  ");
    // Setting the text saves nothing by itself; this stands for the Enter key, and the spaces are
    // trimmed on the way.
    name.text_submitted.emit(name.text());
    EXPECT_EQ(on_disk().player_name, "Ana");
    // Not submitted this time: leaving the page has to take the field over and replace the blank
    // with the default name.
    name.set_text("   ");
    menu->on_back();
    EXPECT_EQ(on_disk().player_name, "Rider");
    name.set_text("");
    // Twenty letters go in at once and the first sixteen, A to P, stay.
    name.insert_text("ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(name.text(), "ABCDEFGHIJKLMNOP");
}

TEST_F(SettingsScreenTest, TheResetTakesTwoPressesAndKeepsTheNameAndEverySetting) {
    // Every kind of progress gets a value that a fresh profile does not have; otherwise the checks
    // after the reset could pass without a reset.
    profile().coins = 900;
    profile().unlocked_vehicles.push_back("falcon");
    profile().unlocked_tracks.push_back("sunset_beach");
    profile().records["valle_rojo"] = {61.5, "rookie", "2026-12-01"};
    profile().upgrades["rookie"]["engine"] = 3;
    profile().customization["rookie"] = {2, 4};
    profile().stats.races = 12;
    screen->name_field().set_text("Ana");
    screen->back_pressed_commit();
    profile().settings.english_level = "B2";
    profile().settings.vol_music = 0.25;
    save->commit();
    // A copy, not a reference: profile() itself changes with the reset.
    const PlayerData before = profile();

    screen->press_reset();
    EXPECT_EQ(screen->reset_button().text(), "SURE? PRESS AGAIN TO DELETE");
    EXPECT_EQ(profile(), before) << "one press changes nothing";
    menu->on_back();
    menu->show("settings");
    EXPECT_EQ(screen->reset_button().text(), "RESET ALL PROGRESS") << "a new opening disarms";
    // Two presses again, because the one made before the page was left no longer counts.
    screen->press_reset();
    screen->press_reset();

    const PlayerData after = on_disk();
    EXPECT_EQ(after.coins, 0);
    EXPECT_EQ(after.unlocked_vehicles, std::vector<std::string>{"rookie"}) << "the default bike only";
    // Asks just for the bought track, as a fresh profile may hold tracks of its own.
    EXPECT_EQ(std::ranges::count(after.unlocked_tracks, "sunset_beach"), 0);
    EXPECT_TRUE(after.records.empty());
    EXPECT_TRUE(after.upgrades.empty());
    EXPECT_TRUE(after.customization.empty());
    EXPECT_EQ(after.stats.races, 0);
    // The reset makes a new player identity although the name stays.
    EXPECT_NE(after.player_id, before.player_id);
    EXPECT_EQ(after.player_name, "Ana");
    EXPECT_EQ(after.settings, before.settings);
    EXPECT_EQ(screen->toast_label().text(), "Progress reset");
    EXPECT_EQ(screen->reset_button().text(), "RESET ALL PROGRESS");
    EXPECT_EQ(screen->coin_badge().count().text(), "0") << "the page shows the reset at once";
}

}  // namespace
}  // namespace zk
