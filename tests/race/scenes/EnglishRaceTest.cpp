// The English layer over an offline race on a flat test track: the word and its scrambled
// letters at each start, the word taken letter by letter, a missed letter losing the race, the
// pay for flips, nitro from pickups and tricks burning and pushing, and the ordering step's coins.
#include "OfflineRaceFixture.h"

#include "engine/ui/UiFixture.h"
#include "ingles/EnglishData.h"
#include "ingles/EnglishRace.h"
#include "ingles/LetterPickup.h"
#include "tracks/TrackRecords.h"
#include "ui/FillBar.h"
#include "ui/OrderScreen.h"
#include "ui/WordHUD.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace zk::test {
namespace {

std::shared_ptr<TrackData> flat_track() {
    auto t = plain_track({flat(12000)});
    t->checkpoint_spacing = 2500.0;
    return t;
}

// Drives the layer by teleporting the bike and emitting signals, so no test depends on riding
// skill or physics to reach a letter or land a flip.
class EnglishRaceTest : public OfflineRaceFixture {
protected:
    // The pointer is fetched once and still used after scene->restart(), so these tests count on a
    // restart keeping the same EnglishRace object.
    void start_flat() {
        start(flat_track());
        layer = scene->english.get();
        ASSERT_NE(layer, nullptr);
    }
    EnglishRace& english() const { return *layer; }
    // The current run's letters from the start to the finish.
    std::vector<LetterPickup*> letters_in_track_order() const {
        // Sorts a copy, so the layer's own list keeps its order.
        std::vector<LetterPickup*> out = english().letters();
        std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->position().x < b->position().x; });
        return out;
    }
    // Teleports the chassis onto the letter and ticks once, which is when the trigger notices the
    // overlap.
    void take(const LetterPickup& letter) { put_at(letter.position()); }
    // Every checkpoint in order, then over the finish line.
    void ride_to_finish() {
        // Each stop ticks once, so a gate is registered before the bike jumps to the next; going
        // straight to the line would skip them.
        for (const Checkpoint* gate : track().checkpoints()) put_on_ground(gate->position().x);
        put_on_ground(track().finish_x() + 20.0);
        ASSERT_EQ(race().state, RaceManager::State::FINISHED);
    }
    // Waits for the ordering screen after the finish.
    OrderScreen* order_screen() {
        run(OfflineRace::RESULTS_DELAY + 0.1);
        return english().order_screen();
    }
    // Not owned: the scene holds the layer.
    EnglishRace* layer = nullptr;

    static std::string upper(std::string s) {
        // The cast to unsigned char matters because toupper is undefined for negative char values
        // other than EOF.
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    }
};

TEST_F(EnglishRaceTest, EachStartPicksAWordAndLaysItsLettersInAScrambledOrder) {
    start_flat();
    // A shuffle may by chance leave the word in order, so one scrambled run out of four is enough.
    bool scrambled = false;
    for (int run_index = 0; run_index < 4; ++run_index) {
        EnglishRace& e = english();
        EXPECT_EQ(e.level, "A1") << "no profile: the first level";
        ASSERT_GE(e.word.size(), 3u);
        EXPECT_EQ(e.collected, std::vector<bool>(e.word.size(), false));
        EXPECT_TRUE(e.picked.empty());
        const std::vector<LetterPickup*> letters = letters_in_track_order();
        ASSERT_EQ(letters.size(), e.word.size());
        std::vector<int> order;
        for (const LetterPickup* l : letters) {
            EXPECT_EQ(l->letter, upper(e.word.substr(static_cast<std::size_t>(l->index), 1)));
            EXPECT_EQ(l->style, "moneda") << "the default biome's tiles";
            // y grows downwards, so minus 70 places the letter above the ground.
            EXPECT_NEAR(l->position().y, track().ground_y_at(l->position().x) - 70.0, 1e-6);
            order.push_back(l->index);
        }
        // Sorted, the indices must be 0 to n - 1, each once. This tells repeated letters apart,
        // which comparing the text alone would not.
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < std::ssize(sorted); ++i) EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i);
        scrambled = scrambled || !std::is_sorted(order.begin(), order.end());
        EXPECT_EQ(e.hud->caption()->text(), "WORD  \u00B7  A1");
        scene->restart();
        tick();
        EXPECT_EQ(english().letters().size(), english().word.size()) << "the last run's letters are gone";
    }
    EXPECT_TRUE(scrambled) << "four runs, and never out of the word's order";
}

TEST_F(EnglishRaceTest, TheWordIsTakenLetterByLetterAndAllOfItWins) {
    start_flat();
    run_countdown();
    EnglishRace& e = english();
    std::vector<std::string> expected;
    // collected is indexed by place in the word, while picked grows in the order of taking. For
    // CAT laid out as T, C, A, the first take sets collected[2] and makes picked {T}.
    for (const LetterPickup* l : letters_in_track_order()) {
        take(*l);
        expected.push_back(l->letter);
        EXPECT_TRUE(e.collected[static_cast<std::size_t>(l->index)]);
        EXPECT_EQ(e.picked, expected) << "in the order taken";
    }
    EXPECT_TRUE(e.all_collected());
    ride_to_finish();
    EXPECT_FALSE(scene->last_outcome.lost);
    OrderScreen* screen = order_screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->is_missing());
}

TEST_F(EnglishRaceTest, AMissedLetterLosesTheRaceAndTheScreenOffersOnlySkip) {
    start_flat();
    run_countdown();
    const std::vector<LetterPickup*> letters = letters_in_track_order();
    // Starts at 1, so the letter nearest the start stays behind.
    for (std::size_t i = 1; i < letters.size(); ++i) take(*letters[i]);
    std::optional<RaceResult> shown;
    scene->results_shown.connect([&](const RaceResult& r) { shown = r; });
    ride_to_finish();
    // The loss is settled at the finish line, before the ordering screen opens.
    EXPECT_TRUE(scene->last_outcome.lost);
    OrderScreen* screen = order_screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->is_missing());
    EXPECT_EQ(screen->tiles().size(), letters.size() - 1);
    // Skipping ends the step; the results arrive by the next tick.
    screen->cancel();
    tick();
    ASSERT_TRUE(shown);
    // The bike did cross the line, yet a lost race is reported as unfinished and in eighth place,
    // and the word pays nothing.
    EXPECT_TRUE(shown->lost);
    EXPECT_FALSE(shown->finished);
    EXPECT_EQ(shown->position, 8);
    EXPECT_EQ(scene->last_outcome.breakdown.at("word"), 0);
}

TEST_F(EnglishRaceTest, FlipsPayCoinsNitroAndAPraiseBanner) {
    start_flat();
    // The expected values are running totals, so the order of the rows matters. A backflip pays 15
    // and a frontflip 25 for each turn: 15, then +25 = 40, +2 x 15 = 70, +3 x 25 = 145. Tricks
    // count turns too: 1, 2, 4, 7.
    const struct {
        int flips;
        bool backward;
        int tricks;
        int coins;
        double nitro;
        const char* praise;
        const char* kind;
    } cases[] = {
        {1, true, 1, 15, 3.0, "GOOD!", "BACKFLIP"},
        {1, false, 2, 40, 6.0, "GOOD!", "FRONTFLIP"},
        {2, true, 4, 70, 6.0, "NICE!", "BACKFLIP  x2"},
        {3, false, 7, 145, 6.0, "COOL!", "FRONTFLIP  x3"},
    };
    // In the countdown, so no nitro burns between the reports.
    for (const auto& c : cases) {
        // Emitted by hand, so only the layer's response to a flip is tested, not its detection.
        english().trick_detector().trick_done.emit(c.flips, c.backward);
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(english().tricks, c.tricks);
        EXPECT_EQ(english().trick_coins, c.coins);
        EXPECT_DOUBLE_EQ(english().nitro(), c.nitro) << "3 s a trick, whatever its flips, 6 s at most";
        EXPECT_EQ(english().hud->praise_label()->text(), c.praise);
        EXPECT_EQ(english().hud->kind_label()->text(), c.kind);
    }
    scene->restart();
    EXPECT_EQ(english().tricks, 0);
    EXPECT_EQ(english().trick_coins, 0);
    EXPECT_DOUBLE_EQ(english().nitro(), 0.0);
}

TEST_F(EnglishRaceTest, ANitroPickupGivesTwoAndAHalfSecondsThatBurnWhileRacingAndPush) {
    start_flat();
    track().nitro_collected.emit(0);
    EXPECT_DOUBLE_EQ(english().nitro(), EnglishRace::NITRO_PICKUP_SECONDS);
    run(1.0);
    EXPECT_DOUBLE_EQ(english().nitro(), EnglishRace::NITRO_PICKUP_SECONDS) << "nothing burns in the countdown";
    // This runs a whole countdown after the second already spent, so about one second of racing
    // has burned nitro by its end. With the 0.3 s below, about 1.2 of the 2.5 s remain: enough for
    // the full second measured next, and used up in the one after.
    run_countdown();
    put_on_ground(2000.0);
    run(0.3);
    // Nitro is already burning here, so the check below is on the speed gained over the next
    // second, not on a start from standstill.
    const double rest_speed = bike().speed();
    const double before = english().nitro();
    run(1.0);
    EXPECT_NEAR(english().nitro(), before - 1.0, 0.02);
    EXPECT_GT(bike().speed(), rest_speed + 200.0) << "no throttle, yet the nitro pushes the bike along";
    EXPECT_NEAR(english().hud->nitro_bar()->fraction(), english().nitro() / EnglishRace::NITRO_MAX, 1e-9);
    run(1.0);
    EXPECT_LE(english().nitro(), 0.0);
    EXPECT_DOUBLE_EQ(english().hud->nitro_bar()->fraction(), 0.0);
}

TEST_F(EnglishRaceTest, TheNitroPushRunsAlongTheGroundAndNotInTheAir) {
    start_flat();
    run_countdown();
    put_on_ground(2000.0);
    // Lets the bike settle on its wheels, since the push depends on ground contact.
    run(0.3);
    const Vec2 push = EnglishRace::nitro_force(bike());
    EXPECT_NEAR(push.x, bike().stats().chassis_mass * EnglishRace::NITRO_ACCEL, 1.0);
    EXPECT_NEAR(push.y, 0.0, 0.02 * push.x);
    // 600 px up, the single tick inside put_at is far too short for the bike to fall back to the
    // ground.
    put_at({3000.0, track().ground_y_at(3000.0) - 600.0});
    EXPECT_EQ(EnglishRace::nitro_force(bike()), Vec2{}) << "airborne";
}

TEST_F(EnglishRaceTest, TheWordPaysSixtyWhenRightTenWhenWrongAndNothingWithoutRewards) {
    start_flat();
    const struct {
        bool rewards;
        bool right;
        int word;
        int tricks;
    } cases[] = {{true, true, 60, 25}, {true, false, 10, 25}, {false, true, 0, 0}};
    for (const auto& c : cases) {
        // Clears the previous case's trick coins; otherwise the second case would expect 50
        // instead of 25.
        scene->restart();
        EnglishRace& e = english();
        // Marks every letter as taken without riding, so that the screen asks for the whole word.
        e.collected.assign(e.word.size(), true);
        e.trick_detector().trick_done.emit(1, false);
        std::optional<EnglishRace::OrderAnswer> answer;
        // The answer comes back through the callback during confirm(), so it is checked below
        // without a tick.
        e.ask_order(c.rewards, [&](EnglishRace::OrderAnswer a) { answer = a; });
        OrderScreen* open = e.order_screen();
        ASSERT_NE(open, nullptr);
        OrderScreen& screen = *open;
        // A copy, because the word is still needed for the failure message after confirm() has
        // closed the step.
        const std::string word = screen.word();
        if (c.right) {
            for (const char ch : word) screen.type_letter(ch);
        } else {
            std::string reversed(word.rbegin(), word.rend());
            // A palindrome reversed would be the right answer, so its first letter goes to the end
            // instead: "mom" becomes "omm".
            if (reversed == word) reversed = word.substr(1) + word.front();
            for (const char ch : reversed) screen.type_letter(ch);
        }
        screen.confirm();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->word, c.word) << word;
        EXPECT_EQ(answer->tricks, c.tricks);
        EXPECT_FALSE(e.order_open());
    }
}

TEST_F(EnglishRaceTest, ARestartWhileOrderingCancelsTheScreenButTheRestartKeyDoesNot) {
    start_flat();
    run_countdown();
    ride_to_finish();
    ASSERT_NE(order_screen(), nullptr);
    // The joypad's restart button reaches the race past the screen; it is refused meanwhile.
    router.route(ui_test::joy_button(JoyButton::Y, true));
    router.route(ui_test::joy_button(JoyButton::Y, false));
    EXPECT_TRUE(english().order_open());
    EXPECT_EQ(race().state, RaceManager::State::FINISHED);

    // Connected only now, so that just the restart's effect is seen. Cancelling by skip does lead
    // to results a tick later, which is why the check waits for a tick before expecting none.
    bool shown = false;
    scene->results_shown.connect([&](const RaceResult&) { shown = true; });
    scene->restart();
    EXPECT_FALSE(english().order_open());
    tick();
    EXPECT_FALSE(shown) << "the cancelled step's answer is dropped";
    EXPECT_EQ(race().state, RaceManager::State::COUNTDOWN);
}

}  // namespace
}  // namespace zk::test
