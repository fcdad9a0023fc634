// The tracks page in a real main menu and its track profile: a track unlocked with coins becomes
// the selected one and every status follows, a locked track opens once its required track has a
// record, the hazards and the information line, and the profile's drawing rules (flat ground
// across the middle, the tail cut 700 px past the finish, no checkpoint mark just before the
// finish, heights exaggerated three times at most, the run-in in the colour of dirt).
#include "MenuFixture.h"

#include "data/GameData.h"
#include "engine/ui/Label.h"
#include "engine/ui/VBoxContainer.h"
#include "tracks/TrackProfile.h"
#include "ui/NeonButton.h"
#include "ui/menus/CoinBadge.h"
#include "ui/menus/MainMenu.h"
#include "ui/menus/TrackPreview.h"
#include "ui/menus/TrackScreen.h"

#include <algorithm>
#include <string>

namespace zk {
namespace {

// Opens the tracks page through the real main menu, so a test sees the same page a player would.
// Neither pointer is deleted here: the menu is a child of the tree's root, and the page is looked
// up in the menu.
class TrackScreenTest : public test::MenuFixture {
protected:
    TrackScreenTest() {
        // Set before the menu is made, so that the menu starts with a profile that has finished
        // the tutorial.
        profile().settings.tutorial_done = true;
        menu = tree.root()->make_child<MainMenu>();
        frames(FRAME);
        menu->show("tracks");
        screen = dynamic_cast<TrackScreen*>(menu->screen("tracks"));
    }
    // The second line of a track's button in the list.
    std::string status_of(const std::string& id) const {
        // Rows are found by track id. A missing row gives a readable text, so the comparison in
        // the test fails instead of a null pointer being read.
        const auto* row = dynamic_cast<const NeonButton*>(screen->list().find_child(id, false));
        if (row == nullptr) return "(no row)";
        const std::string& text = row->text();
        // Without a line break find returns npos, and npos + 1 wraps to 0, so the whole text comes
        // back.
        return text.substr(text.find('\n') + 1);
    }

    MainMenu* menu = nullptr;
    TrackScreen* screen = nullptr;
};

TEST_F(TrackScreenTest, UnlockingATrackMakesItTheSelectedOneAndEveryStatusFollows) {
    EXPECT_EQ(screen->viewed(), "valle_rojo");
    EXPECT_EQ(status_of("valle_rojo"), "SELECTED");
    EXPECT_EQ(screen->action_button().text(), "TRACK CHOSEN");
    EXPECT_TRUE(screen->action_button().is_disabled());

    screen->view("frozen_peaks");
    EXPECT_EQ(status_of("frozen_peaks"), "LOCKED");
    EXPECT_EQ(screen->action_button().text(), "LOCKED: finish Red Valley");
    EXPECT_TRUE(screen->action_button().is_disabled());

    // A record on the required track turns the status from LOCKED into a price. The page follows
    // the commit by itself: view is not called again before the texts are compared.
    profile().records["valle_rojo"] = {70.0, "rookie", "2026-12-30"};
    profile().coins = 699;
    save->commit();
    EXPECT_EQ(status_of("frozen_peaks"), "700 COINS");
    EXPECT_EQ(screen->action_button().text(), "UNLOCK  700");
    EXPECT_TRUE(screen->action_button().is_disabled()) << "one coin short";
    profile().coins = 750;
    save->commit();
    EXPECT_FALSE(screen->action_button().is_disabled()) << "enough from the exact cost on";

    // Unlocking also selects the track and saves: 750 - 700 leaves 50 coins, read back from the
    // stored profile and not from the one in memory.
    screen->on_action();
    EXPECT_EQ(profile().selected_track, "frozen_peaks");
    EXPECT_EQ(on_disk().coins, 50);
    EXPECT_EQ(status_of("frozen_peaks"), "SELECTED");
    EXPECT_EQ(status_of("valle_rojo"), "AVAILABLE");
    EXPECT_EQ(screen->action_button().text(), "TRACK CHOSEN");
    EXPECT_EQ(screen->toast_label().text(), GameData::track("frozen_peaks")->display_name + " unlocked!");
    EXPECT_EQ(screen->toast_label().color(), UITheme::GOLD);
    EXPECT_EQ(screen->coin_badge().count().text(), "50");

    // Waits until the message about the unlocking has faded out. Otherwise it would still be
    // visible at the last check, which expects that choosing a track shows none.
    frames(MenuScreen::TOAST_TIME + MenuScreen::TOAST_FADE + 0.1);
    screen->view("valle_rojo");
    EXPECT_EQ(screen->action_button().text(), "CHOOSE TRACK");
    screen->on_action();
    EXPECT_EQ(on_disk().selected_track, "valle_rojo");
    EXPECT_EQ(status_of("frozen_peaks"), "AVAILABLE");
    EXPECT_EQ(screen->toast_box().modulate().a, 0.0) << "choosing shows no message";
}

TEST_F(TrackScreenTest, TheDetailListsTheHazardsInOrderAndTheInformationLine) {
    struct Case {
        const char* name;
        double wind;
        double fuel_drain;
        double gravity_scale;
        const char* hazards;  // what follows the description
    };
    // Wind counts by its size, so -40 is a headwind too, while a gravity scale of exactly 0.95 is
    // not yet low. The names keep the order wind, fuel, gravity whichever of them apply.
    const Case cases[] = {
        {"none", 0.0, 0.0, 1.0, ""},
        {"headwind from the other side", -40.0, 0.0, 1.0, "\nHAZARDS: HEADWIND"},
        {"gravity just at the limit", 0.0, 0.0, 0.95, ""},
        {"all three", 30.0, 0.5, 0.8, "\nHAZARDS: HEADWIND, FUEL RUNS OUT, LOW GRAVITY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrackData t;
        t.description = "A ride.";
        t.wind = c.wind;
        t.fuel_drain = c.fuel_drain;
        t.gravity_scale = c.gravity_scale;
        EXPECT_EQ(TrackScreen::description(t), std::string("A ride.") + c.hazards);
    }
    TrackData t;
    t.id = "valle_rojo";
    t.difficulty = 2;
    t.reward_coins = 150;
    EXPECT_EQ(TrackScreen::info_line(profile(), t), "DIFFICULTY 2/5   \u00b7   REWARD 150   \u00b7   NO RECORD");
    // 83.454 s is 1 min 23.454 s, shown to hundredths as 01:23.45. The engine size is added only
    // once required_cc is set, as the line before shows.
    profile().records["valle_rojo"] = {83.454, "rookie", "2026-12-30"};
    t.required_cc = 150;
    EXPECT_EQ(TrackScreen::info_line(profile(), t),
              "DIFFICULTY 2/5   \u00b7   REWARD 150   \u00b7   BEST 01:23.45   |   NEEDS 150 CC");
}

TEST_F(TrackScreenTest, ATrackWithACardShowsThePictureAndOneWithoutShowsItsProfile) {
    // The page opens on the selected track, which has no card, so the profile is what shows at
    // first.
    EXPECT_TRUE(screen->preview().is_visible());
    EXPECT_FALSE(screen->card().is_visible());
    // Walks the real track list, so a card named in the data without a picture that can be shown
    // fails here under its track's id.
    for (const auto& t : GameData::track_list()) {
        if (t->card_image.empty()) continue;
        SCOPED_TRACE(t->id);
        screen->view(t->id);
        EXPECT_TRUE(screen->card().is_visible()) << t->card_image << " is not there";
        EXPECT_FALSE(screen->preview().is_visible());
    }
}

// A track of flat pieces of ground whose terrain has no roughness.
TrackData flat_track(double length, const char* terrain = "mud") {
    TrackData t;
    // One zone from the start of the run-in on, so that the whole ground has a single terrain.
    t.zones = {SurfaceZone::make(-TrackProfile::RUN_IN, terrain)};
    t.segments = {TrackSegment::make(TrackSegment::Kind::FLAT, length)};
    t.start_length = 500.0;
    t.end_length = 600.0;
    t.checkpoint_spacing = 5000.0;
    return t;
}

TEST(TrackPreview, FlatGroundRunsAcrossTheMiddleAndTheTailStops700PxPastTheFinish) {
    TrackPreview preview;
    preview.set_size(TrackPreview::DEFAULT_SIZE);
    TrackData t = flat_track(8000.0);
    // The helper's tail of 600 px is shorter than the 700 px shown and would never be cut.
    t.end_length = 2000.0;
    preview.set_track(t);
    EXPECT_DOUBLE_EQ(preview.drawn_end_x(), t.finish_x() + TrackPreview::TAIL_SHOWN);
    const double middle = TrackPreview::DEFAULT_SIZE.y / 2.0;
    // Flat ground has no height range to scale by, yet it must still get a finite place, halfway
    // down.
    for (const Vec2 p : {preview.points().front(), preview.points()[preview.points().size() / 2]}) {
        EXPECT_NEAR(preview.to_local(p).y, middle, 1e-6);
    }
    // The drawn stretch fills the width between the margins, from the first point to the cut end
    // of the tail.
    EXPECT_NEAR(preview.to_local({preview.drawn_end_x(), 0.0}).x, TrackPreview::DEFAULT_SIZE.x - TrackPreview::MARGIN, 1e-6);
    EXPECT_NEAR(preview.to_local(preview.points().front()).x, TrackPreview::MARGIN, 1e-6);
}

TEST(TrackPreview, NoCheckpointMarkStandsCloserThanFortyPercentOfTheSpacingBeforeTheFinish) {
    struct Case {
        double length;
        std::size_t marks;
    };
    // The marks start one spacing after the start stretch of 500 px.
    const Case cases[] = {{7000.0, 0}, {7100.0, 1}, {12000.0, 1}, {12100.0, 2}, {17100.0, 3}};
    // For 7000 px the finish is at 500 + 7000 = 7500, and a mark must lie before 7500 - 2000 =
    // 5500. The first would stand exactly there and is left out; 100 px more lets it in. The
    // second, at 10500, needs more than 12000 px in the same way.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        TrackPreview preview;
        const TrackData t = flat_track(c.length);
        preview.set_track(t);
        EXPECT_EQ(preview.checkpoint_xs().size(), c.marks);
        for (const double x : preview.checkpoint_xs()) EXPECT_LT(x, t.finish_x() - 0.4 * t.checkpoint_spacing);
    }
}

TEST(TrackPreview, HeightsAreExaggeratedThreeTimesAtMostAndTheRunInTakesTheColourOfDirt) {
    TrackPreview preview;
    preview.set_size(TrackPreview::DEFAULT_SIZE);
    TrackData t = flat_track(20000.0);
    // The zone begins at 0, so the run-in at negative x belongs to no zone and has to fall back on
    // dirt.
    t.zones = {SurfaceZone::make(0.0, "ice")};
    t.segments = {TrackSegment::make(TrackSegment::Kind::FLAT, 10000.0),
                  TrackSegment::make(TrackSegment::Kind::HILL, 4000.0, 40.0),
                  TrackSegment::make(TrackSegment::Kind::FLAT, 6000.0)};
    preview.set_track(t);
    // World y grows downward, so lo is the highest ground and hi the lowest.
    const auto [lo, hi] = std::ranges::minmax(preview.points(), {}, &Vec2::y);
    const double drawn_height = preview.to_local({0.0, hi.y}).y - preview.to_local({0.0, lo.y}).y;
    // Screen px per world px along x. The limit of three is relative to this scale: a height may
    // be drawn at most three times as tall as true proportions would make it.
    const double sx = (preview.to_local({1000.0, 0.0}).x - preview.to_local({0.0, 0.0}).x) / 1000.0;
    EXPECT_NEAR(drawn_height, 3.0 * sx * (hi.y - lo.y), 1e-6) << "a low hill on a long track stays low";
    EXPECT_LT(preview.to_local(lo).y, preview.to_local(hi).y) << "world up is screen up";
    EXPECT_EQ(preview.colors().front(), GameData::terrains().at("dirt")->color_top) << "the run-in, before every zone";
    EXPECT_EQ(preview.colors().back(), GameData::terrains().at("ice")->color_top);
}

}  // namespace
}  // namespace zk
