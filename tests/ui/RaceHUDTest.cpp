// The race HUD against a real race manager, bike and track: what each line reads after the
// race's signals, the countdown and banner animations, the gauge and strip values, the layout
// on small and large windows, and the pause button.
#include "ui/RaceHUD.h"

#include "core/RaceResult.h"
#include "engine/core/SceneTree.h"
#include "engine/render/Viewport.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiFixture.h"
#include "GlScreen.h"
#include "race/RaceManager.h"
#include "support/TempDir.h"
#include "support/TestBike.h"
#include "tracks/Checkpoint.h"
#include "tracks/TrackManager.h"
#include "tracks/TrackRecords.h"
#include "ui/NeonButton.h"
#include "ui/NeonPanel.h"
#include "ui/ProgressStrip.h"
#include "ui/SpeedGauge.h"
#include "vehicles/Chassis.h"
#include "vehicles/Motorcycle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zk {
namespace {

// One length for both the physics tick and the frame, so a time in these tests is a count of
// frames: 0.1 s is 12.
constexpr double FRAME = 1.0 / 120.0;

// The smallest race world the HUD reads: a flat track of five checkpoints, a built bike kept
// outside the tree (so that no physics moves it) and the race manager inside it.
class RaceHUDTest : public ::testing::Test {
protected:
    static constexpr Vec2 WINDOW{1280, 720};

    RaceHUDTest() {
        // The window size is global and the layout test changes it, so every test sets it again
        // before its HUD is made.
        Viewport::set_size(WINDOW);
        UITheme::install();
        track->build(test::plain_track({test::flat(24000)}), test::smooth_terrains(), false);
        const auto data = std::make_shared<const VehicleData>();
        moto->build(data, VehicleStats::from_data(*data), test::test_terrains(), {}, false, false);
        race = tree.root()->make_child<RaceManager>();
        // The total comes from the built track, so the race's count and the marks on the strip
        // agree.
        race->setup(static_cast<int>(track->checkpoints().size()));
        hud = tree.root()->make_child<RaceHUD>();
    }

    // Kept out of the constructor because the tests differ in mode and in whether the HUD is the
    // mobile one, which adds the pause button.
    void set_up(bool mobile = false, const std::string& mode = "RACE") {
        hud->setup(moto.get(), race, track.get(), mobile, mode);
    }
    // Physics tick then frame, as the game loop runs them.
    void run(double seconds) {
        // Rounds to the nearest whole frame, so a quotient a hair under a whole number doesn't
        // lose one: 2.5 s less a frame is 299 frames.
        for (long i = 0, n = std::lround(seconds / FRAME); i < n; ++i) {
            tree.physics_step(FRAME);
            tree.process_step(FRAME);
        }
    }
    void place_chassis(double x, double vx = 0.0) {
        // y grows downwards, so taking the ride height off the ground's y lifts the bike until it
        // stands on the ground. Being outside the tree, it stays where it is put, at the speed it
        // is given, until the next call.
        moto->teleport(Transform2D::from(0.0, {x, track->ground_y_at(x) - moto->ride_height()}));
        moto->chassis()->linear_velocity = {vx, 0.0};
    }
    // The banner comes and goes by opacity: 1 while it holds, in between while it fades, 0 when it
    // is gone.
    double banner_alpha() const { return hud->banner()->modulate().a; }

    SceneTree tree;
    std::unique_ptr<TrackManager> track = std::make_unique<TrackManager>();
    std::unique_ptr<Motorcycle> moto = std::make_unique<Motorcycle>();
    RaceManager* race = nullptr;
    RaceHUD* hud = nullptr;
};

TEST_F(RaceHUDTest, SetupBuildsEveryElementOnLayer30) {
    set_up(false, "TRAINING");
    EXPECT_EQ(hud->layer(), 30);
    EXPECT_EQ(hud->name(), "HUD");
    EXPECT_EQ(hud->time_label()->text(), "00:00.00");
    EXPECT_EQ(hud->coin_label()->text(), "0");
    EXPECT_EQ(hud->mode_label()->text(), "TRAINING");
    EXPECT_FALSE(hud->position_label()->is_visible());
    EXPECT_FALSE(hud->standings_panel()->is_visible());
    // The banner rests at zero opacity while the countdown is switched invisible, so each has to
    // be tested in its own way.
    EXPECT_EQ(hud->banner()->modulate().a, 0.0);
    EXPECT_FALSE(hud->countdown()->is_visible());
    // Without the mobile flag there is no button at all, so code that reads it must expect null.
    EXPECT_EQ(hud->pause_button(), nullptr);
}

TEST_F(RaceHUDTest, CheckpointLineFollowsTheRace) {
    ASSERT_EQ(race->checkpoint_total, 5);
    struct Case {
        int laps_total;
        int lap;
        int passed;  // checkpoints registered after the start
        const char* line;
    };
    // A race of one lap leaves the lap part out. In the last case three checkpoints are registered
    // and then lap 2 is announced, which changes the lap part and leaves "CHECKPOINT 3/5" as it
    // was.
    const Case cases[] = {
        {1, 1, 0, "START"},
        {1, 1, 1, "CHECKPOINT 1/5"},
        {1, 1, 5, "CHECKPOINT 5/5"},
        {3, 1, 0, "LAP 1/3  \u00B7  START"},
        {3, 2, 3, "LAP 2/3  \u00B7  CHECKPOINT 3/5"},
    };
    set_up();
    EXPECT_EQ(hud->checkpoint_label()->text(), "START") << "filled at setup";
    for (const Case& c : cases) {
        // The lap total is set between reset() and begin(), so the line drawn at the start already
        // has it.
        race->reset();
        race->laps_total = c.laps_total;
        race->begin(true);
        for (int i = 0; i < c.passed; ++i) race->register_checkpoint(i);
        if (c.lap > 1) race->announce_lap(c.lap);
        EXPECT_EQ(hud->checkpoint_label()->text(), c.line);
    }
}

TEST_F(RaceHUDTest, RaceSignalsRaiseTheirBanners) {
    set_up();
    race->begin(true);
    // Lets the clock run, so the time in the checkpoint's banner isn't zero.
    run(1.0);
    ASSERT_TRUE(race->register_checkpoint(0));
    // The race counts checkpoints from 0 and the banner from 1. No frame has run since the signal,
    // so text, colour and opacity are set by the signal itself.
    EXPECT_EQ(hud->banner()->text(), "CHECKPOINT 1/5   " + RaceResult::format_time(race->elapsed));
    EXPECT_EQ(hud->banner()->color(), UITheme::CYAN);
    EXPECT_EQ(banner_alpha(), 1.0);

    // Emitted by hand, as no physics moves this bike. It replaces the checkpoint's banner at once,
    // though that one hasn't run out.
    moto->crashed.emit("fall");
    EXPECT_EQ(hud->banner()->text(), "CRASH!");
    EXPECT_EQ(hud->banner()->color(), UITheme::BAD);

    for (int i = 1; i < 5; ++i) race->register_checkpoint(i);
    ASSERT_TRUE(race->register_finish("test_track", "rookie"));
    EXPECT_EQ(hud->banner()->text(), "FINISH!");
    EXPECT_EQ(hud->banner()->color(), UITheme::GOOD);
    // 299 frames, one short of the 300 that make 2.5 s, so this is the last moment at which the
    // banner must still be whole.
    run(2.5 - FRAME);
    EXPECT_EQ(banner_alpha(), 1.0) << "FINISH! holds for 2.5 s";
    // 50 frames: one to finish the hold, 48 for the 0.4 s fade and one to spare.
    run(0.4 + 2 * FRAME);
    EXPECT_EQ(banner_alpha(), 0.0);
}

TEST_F(RaceHUDTest, TimeAndCoinsFollowTheRaceEveryFrame) {
    set_up();
    race->begin(true);
    run(1.5);
    for (int i = 0; i < 3; ++i) race->register_coin();
    // The labels are refreshed by the frame, so coins registered between frames need one more to
    // show. That makes 181 ticks, or 1.508 s, which reads as "00:01.51".
    run(FRAME);
    EXPECT_EQ(hud->time_label()->text(), RaceResult::format_time(race->elapsed));
    EXPECT_EQ(hud->time_label()->text(), "00:01.51");
    EXPECT_EQ(hud->coin_label()->text(), "3");
}

TEST_F(RaceHUDTest, CountdownShowsEachNumberThenGoAndFades) {
    set_up();
    race->begin();
    // The first frame puts the number up. From here the test has run one frame more than the times
    // it adds up, which keeps each check just past its boundary.
    run(FRAME);
    const Label* cd = hud->countdown();
    ASSERT_TRUE(cd->is_visible());
    EXPECT_EQ(cd->text(), "3");
    EXPECT_EQ(cd->color(), UITheme::ACCENT);
    EXPECT_GT(cd->scale().x, 1.5) << "starts at 1.6";
    // 49 frames so far, about 0.41 s, so the 0.35 s shrink from 1.6 is over.
    run(0.4);
    EXPECT_EQ(cd->scale(), (Vec2{1.0, 1.0})) << "settled after 0.35 s";
    // About 0.91 s in, still short of the second number.
    run(0.5);
    EXPECT_EQ(cd->text(), "3") << "a number stays until the next tick";
    EXPECT_EQ(cd->modulate().a, 1.0);
    // 121 frames, just over a second, so the next tick has come.
    run(0.1);
    EXPECT_EQ(cd->text(), "2");
    run(1.0);
    EXPECT_EQ(cd->text(), "1");
    run(1.0);
    ASSERT_TRUE(race->is_racing());
    EXPECT_EQ(cd->text(), "GO!");
    EXPECT_EQ(cd->color(), UITheme::GOOD);
    // About 0.46 s after the start, inside the 0.5 s hold.
    run(0.45);
    EXPECT_EQ(cd->modulate().a, 1.0) << "GO! holds for 0.5 s";
    // About 0.81 s after the start, near the middle of the fade that runs from 0.5 s to 1.1 s. The
    // checks ask just for something between the ends.
    run(0.35);
    EXPECT_GT(cd->modulate().a, 0.0);
    EXPECT_LT(cd->modulate().a, 1.0);
    run(0.35);
    EXPECT_FALSE(cd->is_visible()) << "gone 1.1 s after the start";
}

TEST_F(RaceHUDTest, RaceWithoutCountdownShowsGoOnly) {
    set_up();
    std::vector<std::string> shown;
    // The HUD connected in set_up(), before this handler, so the label already has its new text
    // when it is read here. Collecting every tick shows that no number came before the "GO!".
    race->countdown_tick.connect([&](int) { shown.push_back(hud->countdown()->text()); });
    race->begin(true);
    run(2.0);
    EXPECT_EQ(shown, std::vector<std::string>{"GO!"});
    EXPECT_FALSE(hud->countdown()->is_visible());
}

TEST_F(RaceHUDTest, BannerHoldsItsDurationThenFadesAndALaterOneStartsAfresh) {
    set_up();
    hud->show_banner("LAP 2/3", UITheme::GOLD, 2.0);
    EXPECT_EQ(hud->banner()->color(), UITheme::GOLD);
    run(0.5);
    hud->show_banner("BIG JUMP AHEAD!", UITheme::GOLD, 1.8);
    EXPECT_EQ(hud->banner()->text(), "BIG JUMP AHEAD!");
    EXPECT_EQ(banner_alpha(), 1.0);
    // This ends about 2.3 s after the first banner was raised. Had that one's 2.0 s still counted,
    // the text would be fading by now.
    run(1.8 - FRAME);
    EXPECT_EQ(banner_alpha(), 1.0) << "the later banner lasts its own 1.8 s";
    // 239 frames since the second banner, about 1.99 s: 0.19 s into the fade, for an opacity near
    // 0.52.
    run(0.2);
    EXPECT_NEAR(banner_alpha(), 0.5, 0.05) << "halfway through the 0.4 s fade";
    // Reaches 264 frames, exactly 1.8 s of hold and 0.4 s of fade.
    run(0.2 + FRAME);
    EXPECT_EQ(banner_alpha(), 0.0);
}

TEST_F(RaceHUDTest, BannerAndCountdownFreezeWhilePaused) {
    set_up();
    hud->show_banner("CHECK");
    race->begin(true);
    tree.set_paused(true);
    // Far longer than the banner or the "GO!" would last, so an animation that ignored the pause
    // would have finished.
    run(5.0);
    EXPECT_EQ(banner_alpha(), 1.0);
    EXPECT_EQ(hud->countdown()->modulate().a, 1.0);
    EXPECT_GT(hud->countdown()->scale().x, 1.5);
    tree.set_paused(false);
    // Enough for the banner's hold and fade, and past the 1.1 s after which "GO!" is gone. Both
    // start from where the pause caught them.
    run(1.8 + 0.4 + FRAME);
    EXPECT_EQ(banner_alpha(), 0.0);
    EXPECT_FALSE(hud->countdown()->is_visible());
}

TEST_F(RaceHUDTest, GaugeShowsTheHorizontalSpeedInKmh) {
    set_up();
    struct Case {
        double vx;  // px/s
        double kmh;
        const char* text;
        double ratio;
        int segments;
    };
    // 1 px/s reads as 0.12 km/h, so 500 gives 60. The ratio is taken against 170 km/h and stops at
    // 1. The fill has 36 segments and rounds down: 60 / 170 * 36 is 12.7, which lights 12, and 120
    // km/h gives 25.4, which lights 25.
    const Case cases[] = {
        {0.0, 0.0, "0", 0.0, 0},
        {10.0, 1.2, "1", 1.2 / 170.0, 0},  // below 1 % of full scale: no fill
        {500.0, 60.0, "60", 60.0 / 170.0, 12},
        {-1000.0, 120.0, "120", 120.0 / 170.0, 25},  // backwards reads the absolute speed
        {2000.0 / 1.2 * 1.0001, 200.02, "200", 1.0, 36},  // past full scale the number goes on
    };
    for (const Case& c : cases) {
        place_chassis(1000.0, c.vx);
        // One frame and no physics is enough: the gauge takes the chassis speed as it is, without
        // easing.
        tree.process_step(FRAME);
        const SpeedGauge* g = hud->gauge();
        EXPECT_NEAR(g->kmh(), c.kmh, 1e-6) << c.vx;
        EXPECT_EQ(g->value_text(), c.text) << c.vx;
        EXPECT_NEAR(g->ratio(), c.ratio, 1e-9) << c.vx;
        EXPECT_EQ(g->fill_segments(), c.segments) << c.vx;
    }
    EXPECT_EQ(hud->gauge()->radius(), 110.0);
    EXPECT_EQ(hud->gauge()->centre(), (Vec2{125.0, 126.0}));
}

TEST_F(RaceHUDTest, StripMarksCheckpointsAndFollowsTheChassis) {
    set_up();
    const ProgressStrip* strip = hud->strip();
    ASSERT_EQ(strip->checkpoints().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        // The marks go through the same progress_at() as any position on the track, from 0 at the
        // spawn to 1 at the finish, so the bike's marker meets a mark when the bike reaches that
        // checkpoint.
        EXPECT_DOUBLE_EQ(strip->checkpoints()[i], track->progress_at(track->checkpoints()[i]->position().x));
    }

    place_chassis(TrackManager::SPAWN_X);
    tree.process_step(FRAME);
    EXPECT_EQ(strip->local_progress, 0.0);
    EXPECT_EQ(strip->fill_length(), ProgressStrip::MIN_FILL) << "the marker sits at the fill's 8 px end";

    // Progress is measured from the spawn and not from x = 0, so the halfway point lies midway
    // between spawn and finish.
    const double half = (TrackManager::SPAWN_X + track->finish_x()) * 0.5;
    place_chassis(half);
    // local_progress jumps to its new value at once while the drawn one eases after it. With dt =
    // 0.1 the exponent is -1, so 63 % of the way from 0 to 0.5 is covered, about 0.316.
    tree.process_step(0.1);
    EXPECT_DOUBLE_EQ(strip->local_progress, 0.5);
    EXPECT_NEAR(strip->shown(), 0.5 * (1.0 - std::exp(-1.0)), 1e-9) << "eased by 1 - e^(-10 dt)";

    place_chassis(track->finish_x() + 400.0);
    // Two seconds leave e^-20 of the gap, about two parts in a billion, so the fill can be
    // compared with the full bar.
    for (int i = 0; i < 240; ++i) tree.process_step(FRAME);
    EXPECT_EQ(strip->local_progress, 1.0) << "beyond the finish it stays at 1";
    EXPECT_NEAR(strip->fill_length(), strip->bar_length(), 1e-6);

    hud->set_remote_markers({0.25, 0.75});
    EXPECT_EQ(strip->remote_progress, (std::vector<double>{0.25, 0.75}));
}

// Makes entries "Rider1", "Rider2" and so on, with positions from 1. A local_position of 0, or one
// beyond count, marks no entry as the local rider.
std::vector<StandingsEntry> field(int count, int local_position) {
    std::vector<StandingsEntry> out;
    for (int p = 1; p <= count; ++p) out.push_back({"Rider" + std::to_string(p), p, 0.0, true, p == local_position});
    return out;
}

TEST_F(RaceHUDTest, StandingsShowFourRowsAndTheLocalPosition) {
    set_up();
    // Six riders for four rows: the total in the position line counts the whole field, not the
    // rows shown.
    hud->set_standings(field(6, 2));
    ASSERT_TRUE(hud->standings_panel()->is_visible());
    ASSERT_TRUE(hud->position_label()->is_visible());
    EXPECT_EQ(hud->position_label()->text(), "POSITION 2/6");
    std::vector<const Label*> rows = hud->standings_rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0]->text(), "1\u00B0  Rider1");
    EXPECT_EQ(rows[0]->color(), UITheme::TEXT);
    EXPECT_EQ(rows[1]->color(), UITheme::ACCENT);

    // The local rider is sixth and has no row, so no row may take the accent colour.
    hud->set_standings(field(6, 6));
    EXPECT_EQ(hud->position_label()->text(), "POSITION 6/6") << "a rider below the rows is told by the line";
    rows = hud->standings_rows();
    ASSERT_EQ(rows.size(), 4u);
    for (const Label* r : rows) EXPECT_EQ(r->color(), UITheme::TEXT);

    // Three riders and none of them local. The rows shrink to three while the position line stays
    // as the last local entry left it.
    hud->set_standings(field(3, 0));
    EXPECT_EQ(hud->position_label()->text(), "POSITION 6/6") << "without a local entry the line keeps its text";
    EXPECT_EQ(hud->standings_rows().size(), 3u);

    hud->set_standings({});
    EXPECT_FALSE(hud->standings_panel()->is_visible());
    EXPECT_FALSE(hud->position_label()->is_visible());
    EXPECT_TRUE(hud->standings_rows().empty());
    EXPECT_TRUE(hud->standings().empty());
}

// The strip keeps to the room between the side columns and every element stays on screen,
// with nothing undefined, from a small window to a large one; on a window too narrow for a
// strip it shrinks to nothing rather than under the columns.
TEST_F(RaceHUDTest, LayoutFitsSmallAndLargeWindows) {
    // The mobile HUD, because the loop reads the pause button, which is null otherwise.
    set_up(true);
    // Fills all four rows, so the panel that the pause button has to clear is at its tallest.
    hud->set_standings(field(4, 1));
    struct Case {
        Vec2 window;
        double bar;  // px of bar the strip has room for
    };
    // The strip is at most 560 px wide, less 36 px of insets. Narrower windows give it what two
    // side columns of 330 px leave: 900 - 660 - 36 is 204 px and 720 leaves 24. At 640 the sum is
    // negative, so the bar is 0.
    const Case cases[] = {
        {{1280, 720}, 560.0 - 36.0},
        {{2560, 1440}, 560.0 - 36.0},
        {{900, 500}, 900.0 - 2 * 330.0 - 36.0},
        {{720, 400}, 720.0 - 2 * 330.0 - 36.0},
        {{640, 360}, 0.0},
        {{320, 240}, 0.0},
    };
    for (const Case& c : cases) {
        Viewport::set_size(c.window);
        // The HUD picks up the new window size during the frame, so the rectangles are read after
        // it.
        tree.process_step(FRAME);
        const std::string at = std::to_string(c.window.x) + " x " + std::to_string(c.window.y);
        const ProgressStrip* strip = hud->strip();
        const Rect2 area = strip->screen_rect();
        EXPECT_NEAR(strip->bar_length(), c.bar, 1e-9) << at;
        const double bar_from = area.position.x + strip->bar_left();
        // A bar of no length has no place to check, so its position and neighbours matter just
        // when it is drawn.
        if (strip->bar_length() > 0.0) {
            EXPECT_NEAR(bar_from + strip->bar_length() * 0.5, c.window.x * 0.5, 1e-9) << at;
            EXPECT_LE(hud->info_panel()->screen_rect().end().x, bar_from - ProgressStrip::INSET) << at;
            EXPECT_LE(bar_from + strip->bar_length() + ProgressStrip::INSET, hud->gauge()->screen_rect().position.x)
                << at;
        }
        const Rect2 gauge = hud->gauge()->screen_rect();
        EXPECT_EQ(gauge.size, SpeedGauge::SIZE) << at;
        EXPECT_EQ(gauge.end().x, c.window.x - 16.0) << at;
        EXPECT_EQ(hud->pause_button()->screen_rect().end().x, c.window.x - 16.0) << at;
        // Strictly below the standings, so the two don't even touch.
        EXPECT_GT(hud->pause_button()->screen_rect().position.y, hud->standings_panel()->screen_rect().end().y) << at;
        // The number is scaled about its pivot, so it shrinks into the middle of the window at any
        // size.
        EXPECT_EQ(hud->countdown()->pivot(), c.window * 0.5) << at;
    }
}

class RaceHUDInput : public RaceHUDTest {
protected:
    // Built on the base fixture's tree, which exists by the time this member is initialised.
    UiRouter router{tree};
};

TEST_F(RaceHUDInput, PauseButtonEmitsPausePressedAndTheRestLetsThePointerThrough) {
    set_up(true);
    int pauses = 0;
    hud->pause_pressed.connect([&] { ++pauses; });
    // One frame lays the HUD out, so the button's rectangle is where it is drawn.
    tree.process_step(FRAME);
    const NeonButton* pause = hud->pause_button();
    ASSERT_NE(pause, nullptr);
    ASSERT_EQ(pause->text(), "II");
    const Vec2 at = pause->screen_rect().center();
    router.route(ui_test::mouse_button(at, true));
    router.route(ui_test::mouse_button(at, false));
    EXPECT_EQ(pauses, 1);

    // The info panel, the gauge, the middle of the screen, where countdown and banner animate over
    // the race, and the strip.
    for (const Vec2 elsewhere : {hud->info_panel()->screen_rect().center(), hud->gauge()->screen_rect().center(),
                                 Vec2{640, 360}, hud->strip()->screen_rect().center()}) {
        // False means that nothing in the tree used the press, so it is left for whatever lies
        // under the HUD.
        EXPECT_FALSE(router.route(ui_test::mouse_button(elsewhere, true)));
        router.route(ui_test::mouse_button(elsewhere, false));
    }
    EXPECT_EQ(pauses, 1);
}


// The HUD through the real GL backend over a dark background, once during the countdown and
// once mid-race with everything shown, captured and checked.
//
// Frames take real time here, so the script waits for what it needs to see rather than for a
// number of frames: each step runs once per frame until it reports done.
class CaptureScript : public Node {
public:
    // Ends the run if a step never reports done. The count of saved pictures then fails the test
    // instead of leaving it hanging.
    static constexpr int MAX_FRAMES = 3000;

    std::vector<std::function<bool()>> steps;

protected:
    void process(double) override {
        // At most one step is completed per frame, and a step that returns false is called again
        // in the next. What one step sets has therefore been through a frame before the next looks
        // at it.
        if (_next < steps.size() && steps[_next]()) ++_next;
        if (_next == steps.size() || ++_frames > MAX_FRAMES) tree()->quit(0);
    }

private:
    std::size_t _next = 0;
    int _frames = 0;
};

TEST(RaceHUDScreen, LooksFinishedDuringTheCountdownAndMidRace) {
    constexpr int W = 1280, H = 720;
    test::TempDir dir;
    ui_test::GlScreen screen;
    ASSERT_TRUE(screen.open("race hud", W, H));
    // Without a display there is nothing to capture, so the test counts as skipped and not as
    // failed.
    if (!screen.has_window()) GTEST_SKIP() << "no GL ES display on this machine";
    SceneTree& tree = screen.tree;
    Renderer* renderer = screen.renderer.get();

    TrackManager track;
    track.build(test::plain_track({test::flat(24000)}), test::smooth_terrains(), false);
    Motorcycle moto;
    const auto data = std::make_shared<const VehicleData>();
    moto.build(data, VehicleStats::from_data(*data), test::test_terrains(), {}, false, false);
    // The script runs first in each frame, so the HUDs show what it sets in the same frame. One
    // HUD counts down, the other races, each with its own race manager; one is shown at a time.
    auto* script = tree.root()->make_child<CaptureScript>();
    // Hands the new race manager back through the reference, since the script drives both it and
    // the HUD.
    const auto make_hud = [&](RaceManager*& race) {
        race = tree.root()->make_child<RaceManager>();
        race->setup(static_cast<int>(track.checkpoints().size()));
        // With its physics step off, the race adds nothing to the elapsed time that the script
        // writes, so the captured time is the one set.
        race->set_physics_process_enabled(false);  // the script sets the clock
        race->laps_total = 3;
        auto* hud = tree.root()->make_child<RaceHUD>();
        hud->setup(&moto, race, &track, true, "ONLINE");
        return hud;
    };
    RaceManager* starting = nullptr;
    RaceManager* racing = nullptr;
    RaceHUD* countdown_hud = make_hud(starting);
    RaceHUD* hud = make_hud(racing);
    // The two HUDs fill the same window, so the racing one stays hidden until the countdown has
    // been captured.
    hud->set_visible(false);

    const std::string countdown_png = dir.file("countdown.png");
    const std::string race_png = dir.file("race.png");
    int saved = 0;
    // Counts just the pictures that were really written, as the steps below wait on this number.
    renderer->captured.connect([&](const std::string&, bool ok) { saved += ok ? 1 : 0; });
    // Makes a step that asks for a picture until one more than count has been saved. For the first
    // picture count is 0: it asks while saved is 0 and is done once saved is 1. A capture that
    // failed is asked for again in the next frame.
    const auto capture = [&](const std::string& png, int count) {
        // The png path and the count are copied because the step runs long after this call has
        // returned. The rest is captured by reference and lives until the end of the test.
        return [&, png, count] {
            if (saved == count) renderer->request_capture(png);
            return saved > count;
        };
    };
    script->steps = {
        [&] {
            // This race has not begun and its physics is off, so the tick is sent by hand. The
            // step after it waits until the number has shrunk to its resting size.
            starting->countdown_tick.emit(2);
            return true;
        },
        [&] { return countdown_hud->countdown()->scale() == Vec2{1.0, 1.0}; },
        capture(countdown_png, 0),
        [&] {
            countdown_hud->set_visible(false);
            hud->set_visible(true);
            // Racing long since the start, so without its "GO!".
            racing->state = RaceManager::State::RACING;
            racing->register_checkpoint(0);
            racing->register_checkpoint(1);
            racing->announce_lap(2);
            racing->coins_collected = 27;
            racing->elapsed = 83.47;
            // 46 % of the way from spawn to finish. The strip eases towards 0.46, so the later
            // wait for more than 0.455 ends when it has all but arrived.
            const double x = TrackManager::SPAWN_X + (track.finish_x() - TrackManager::SPAWN_X) * 0.46;
            moto.teleport(Transform2D::from(0.0, {x, track.ground_y_at(x) - moto.ride_height()}));
            // The gauge reads the horizontal part alone: 1100 px/s is 132 km/h, enough to bring
            // the fill into its warm end.
            moto.chassis()->linear_velocity = {1100.0, -40.0};
            std::vector<StandingsEntry> standings;
            const char* names[] = {"Lena", "Rider", "Max", "Kira", "Diego"};
            // Index 1, "Rider", is the local one, so the position line and the accent fall on
            // second place.
            for (int i = 0; i < 5; ++i) standings.push_back({names[i], i + 1, 0.0, true, i == 1});
            hud->set_standings(standings);
            hud->set_remote_markers({0.52, 0.31, 0.18, 0.4});
            return true;
        },
        // The strip has caught up with the bike; the banner is raised just before the shot.
        [&] { return hud->strip()->shown() > 0.455; },
        [&] {
            // Raised after the wait for the strip, because its 2 s would otherwise be running out
            // meanwhile.
            hud->show_banner("LAP 2/3", UITheme::GOLD, 2.0);
            return true;
        },
        capture(race_png, 1),
    };
    // Runs the frames until the script quits. Everything the steps refer to has to be in place
    // before this.
    screen.run();
    ASSERT_EQ(saved, 2);
    // The pictures lie in a temporary directory, so they are kept elsewhere before it goes.
    ui_test::keep_png(countdown_png, "countdown");
    ui_test::keep_png(race_png, "race");

    using ui_test::count_pixels;
    // Green tells the two warm colours apart: orange stays under 0.6 and gold over 0.7, so no
    // pixel counts as both.
    const auto orange = [](const Color& c) { return c.r > 0.85 && c.g > 0.3 && c.g < 0.6 && c.b < 0.3; };
    const auto gold = [](const Color& c) { return c.r > 0.9 && c.g > 0.7 && c.b < 0.4; };
    const auto white = [](const Color& c) { return c.r > 0.9 && c.g > 0.9 && c.b > 0.9; };

    const std::optional<Image> countdown = Image::load_png(countdown_png);
    // Stops here when the picture can't be read, since the counts below need an image.
    ASSERT_TRUE(countdown);
    // A big orange number in the middle of the screen.
    EXPECT_GT(count_pixels(*countdown, Rect2(540, 260, 200, 200), orange), 3500);

    const std::optional<Image> mid = Image::load_png(race_png);
    ASSERT_TRUE(mid);
    const Rect2 gauge = hud->gauge()->screen_rect();
    // The pixel counts are lower bounds, so small differences in how edges and glyphs are drawn
    // don't fail them.
    EXPECT_GT(count_pixels(*mid, gauge, orange), 220) << "the dial's fill warms to the accent";
    EXPECT_GT(count_pixels(*mid, gauge, white), 1500) << "the speed and the cool end of the fill";
    EXPECT_GT(count_pixels(*mid, hud->info_panel()->screen_rect(), white), 800) << "the race time";
    EXPECT_GT(count_pixels(*mid, hud->info_panel()->screen_rect(), gold), 200) << "coin and count";
    EXPECT_GT(count_pixels(*mid, hud->banner()->screen_rect(), gold), 2000) << "the lap banner";
    EXPECT_GT(count_pixels(*mid, hud->strip()->screen_rect(), orange), 700) << "fill and marker";
    // A point 20 px above the bottom edge, midway across. The three channels together must stay
    // under 0.3, which the dark background does and a panel or text there would not.
    const Color below = mid->pixel(W / 2, H - 20);
    EXPECT_LT(below.r + below.g + below.b, 0.3) << "the HUD leaves the world clear";
}

}  // namespace
}  // namespace zk
