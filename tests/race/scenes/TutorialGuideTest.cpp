// The coach of a tutorial race: steps that count only while racing, touch hints instead of key
// caps, keys that light while held, a finish seen early, and progress that outlives restarts
// while the flips of an earlier run do not.
#include "OfflineRaceFixture.h"

#include "core/InputConfig.h"
#include "ingles/EnglishRace.h"
#include "ingles/LetterPickup.h"
#include "engine/ui/ProgressBar.h"
#include "ingles/TutorialGuide.h"
#include "tracks/TrackRecords.h"
#include "ui/KeyCap.h"
#include "ui/UITheme.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk::test {
namespace {

// Adds the coach's controls to the race fixture. A test calls start_tutorial() first, which fills
// `guide` and `english`; the other helpers then complete single steps. Both pointers stay usable
// across scene->restart(), which keeps the same objects, but another start needs them fetched
// again.
class TutorialGuideTest : public OfflineRaceFixture {
protected:
    void start_tutorial() {
        auto t = plain_track({flat(12000)});
        t->checkpoint_spacing = 2500.0;
        start(t, "tutorial");
        guide = scene->tutorial.get();
        english = scene->english.get();
        ASSERT_NE(guide, nullptr);
        ASSERT_NE(english, nullptr);
    }
    // The action stays down for every tick of the run. The release comes after the last tick, so
    // the coach first sees it on the following one.
    void hold(const char* action, double seconds) {
        Input::singleton().action_press(action);
        run(seconds);
        Input::singleton().action_release(action);
    }
    // Steps 1 to 3 by their controls.
    void drive_the_controls() {
        // Each hold is a little longer than its step asks for: the throttle needs 1.5 s and gets
        // 1.6 s, so a tick lost to rounding does not matter.
        hold(InputConfig::ACCELERATE, 1.6);
        hold(InputConfig::BRAKE, 0.7);
        hold(InputConfig::LEAN_FORWARD, 0.9);
    }
    void flip() {
        // The detector's signal is emitted directly, so no ramp or real rotation is needed. The
        // tick afterwards lets the coach act on it.
        english->trick_detector().trick_done.emit(1, true);
        tick();
    }
    void take_a_letter() { put_at(english->letters().front()->position()); }
    void ride_to_finish() {
        // The gates are passed in order first, because the finish is meant to be reached by a
        // complete run.
        for (const Checkpoint* gate : track().checkpoints()) put_on_ground(gate->position().x);
        put_on_ground(track().finish_x() + 20.0);
    }

    TutorialGuide* guide = nullptr;
    EnglishRace* english = nullptr;
};

TEST_F(TutorialGuideTest, TheThrottleCountsOnlyWhileRacingInAnyNumberOfPresses) {
    start_tutorial();
    EXPECT_EQ(guide->caption()->text(), "COACH SAM  \u00B7  STEP 1 OF 6");
    EXPECT_EQ(guide->text()->text(), "Hold GAS to go.");
    hold(InputConfig::ACCELERATE, 2.0);
    EXPECT_DOUBLE_EQ(guide->held(), 0.0) << "the countdown counts nothing";
    run_countdown();
    hold(InputConfig::ACCELERATE, 1.0);
    run(0.5);
    EXPECT_EQ(guide->step(), 0);
    // One second of the needed 1.5 fills the bar to 0.667, and the half second without throttle
    // must not lower it. The tolerance of 0.02 is about 3 ticks of holding.
    EXPECT_NEAR(guide->bar()->value(), 1.0 / 1.5, 0.02) << "letting go keeps what was held";
    // This brings the total to 1.55 s and completes the step. The bar then starts at 0, so the
    // extra 0.05 s is not carried over to the brake. Steps count from 0 in code, while the caption
    // counts from 1.
    hold(InputConfig::ACCELERATE, 0.55);
    EXPECT_EQ(guide->step(), 1);
    EXPECT_EQ(guide->text()->text(), "Good! Now press BRAKE.");
    EXPECT_DOUBLE_EQ(guide->bar()->value(), 0.0);
    const std::vector<Color> marks = guide->mark_colors();
    EXPECT_EQ(marks[0], UITheme::GOOD);
    EXPECT_EQ(marks[1], UITheme::ACCENT);
    EXPECT_EQ(marks[2], UITheme::TEXT_DIM);
}

TEST_F(TutorialGuideTest, OnATouchScreenTheStepsShowTouchHintsAndNoKeys) {
    // Set before the start, because the coach's hints and key caps are checked straight after it
    // is built.
    game->show_touch_controls = true;
    start_tutorial();
    EXPECT_EQ(guide->hint()->text(), "Touch: GAS button");
    EXPECT_TRUE(guide->hint()->is_visible());
    EXPECT_TRUE(guide->key_caps().empty());
}

TEST_F(TutorialGuideTest, AKeyCapLightsWhileItsKeyIsHeld) {
    start_tutorial();
    const std::vector<const KeyCap*> caps = guide->key_caps();
    ASSERT_EQ(caps.size(), 2u);
    EXPECT_EQ(caps[0]->caption, "W");
    EXPECT_EQ(caps[1]->caption, "\u2191");
    EXPECT_FALSE(guide->hint()->is_visible());
    InputEvent w;
    w.type = InputEvent::Type::KEY;
    w.key = Key::W;
    w.pressed = true;
    // A raw key event is sent instead of an action, so the binding of W is tested too. The caps
    // show the state of the action, which is why both light up.
    Input::singleton().parse_event(w);
    tick();
    EXPECT_TRUE(caps[0]->pressed());
    EXPECT_TRUE(caps[1]->pressed()) << "the arrow drives the same action";
    w.pressed = false;
    Input::singleton().parse_event(w);
    tick();
    EXPECT_FALSE(caps[0]->pressed());
}

TEST_F(TutorialGuideTest, AFinishSeenEarlyEndsTheLastStepAsSoonAsTheCoachGetsThere) {
    start_tutorial();
    run_countdown();
    ride_to_finish();
    // The finish is remembered although the coach is still at the first step. The restart below
    // must not forget it, since the bike never reaches the finish again.
    EXPECT_TRUE(guide->finish_seen());
    EXPECT_EQ(guide->step(), 0);
    scene->restart();
    run_countdown();
    drive_the_controls();
    flip();
    EXPECT_EQ(guide->step(), 4);
    take_a_letter();
    tick();
    EXPECT_EQ(guide->step(), 5) << "the letter step ends on the tick after the letter is taken";
    tick();
    EXPECT_TRUE(guide->is_done()) << "and the finish step on the next";
    EXPECT_EQ(guide->caption()->text(), "COACH SAM");
    EXPECT_EQ(guide->text()->text(), "Great job, rider! You are ready to race.");
    for (const Color& c : guide->mark_colors()) EXPECT_EQ(c, UITheme::GOOD);

    scene->restart();
    run(1.0);
    EXPECT_EQ(guide->text()->text(), "Great job, rider! You are ready to race.") << "a restart keeps it done";
}

TEST_F(TutorialGuideTest, ARestartKeepsTheStepButNotTheFlipsOfTheRunBefore) {
    start_tutorial();
    run_countdown();
    hold(InputConfig::ACCELERATE, 1.6);
    flip();  // during the brake step: it counts for nothing yet
    EXPECT_EQ(guide->step(), 1);
    scene->restart();
    EXPECT_EQ(guide->step(), 1) << "progress outlives the restart";
    run_countdown();
    hold(InputConfig::BRAKE, 0.7);
    // Leaning back completes the step just as leaning forward does in drive_the_controls().
    hold(InputConfig::LEAN_BACK, 0.9);
    // The extra half second gives a flip wrongly kept from the earlier run 60 ticks in which to
    // end the step.
    run(0.5);
    EXPECT_EQ(guide->step(), 3) << "the flip step waits for a flip of this run";
    EXPECT_EQ(guide->text()->text(), "Jump a ramp and flip in the air.");
    flip();
    EXPECT_EQ(guide->step(), 4);
}

}  // namespace
}  // namespace zk::test
