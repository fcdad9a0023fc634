// Where a race's letters lie: the hill tops of every catalogue course at every level, the
// spreading over them, and the two fallbacks for courses with too few tops.
#include "ingles/LetterSpots.h"

#include "ingles/EnglishData.h"
#include "support/BuiltinContent.h"
#include "tracks/TrackGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zk {
namespace {

constexpr double STEP = 20.0;

// Ground sampled every 20 px from x = 0 to `length`, at the heights the function gives.
template <class Height>
std::vector<Vec2> ground(double length, Height height) {
    std::vector<Vec2> points;
    for (double x = 0.0; x <= length; x += STEP) points.emplace_back(x, height(x));
    return points;
}

// Hills `period` px apart on a course `length` px long, their tops (100 px up; y grows
// downward) at x = period / 2 + k · period.
std::vector<Vec2> hills(double length, double period) {
    return ground(length, [period](double x) { return -100.0 * std::cos(2.0 * M_PI * (x - 0.5 * period) / period); });
}

TrackData course(double start_length = 0.0, double end_length = 0.0) {
    TrackData t;
    t.start_length = start_length;
    t.end_length = end_length;
    return t;
}

// The longest word a race at this level can draw (its own list and the one below).
int longest_word(int level) {
    int longest = EnglishData::letter_range(EnglishData::LEVELS[static_cast<std::size_t>(level)]).second;
    if (level > 0) longest = std::max(longest, EnglishData::letter_range(EnglishData::LEVELS[static_cast<std::size_t>(level - 1)]).second);
    return longest;
}

TEST(LetterSpots, EveryCatalogueCourseAtEveryLevelCarriesTheLongestWordOnItsGround) {
    const TrackProfile::Terrains terrains = test::builtin_terrains();
    for (const TrackData& record : ContentDefs::tracks()) {
        for (int level = 0; level <= TrackData::MAX_ACTIVE_LEVEL; ++level) {
            const test::LevelGate gate(level);
            const auto base = std::make_shared<TrackData>(record);
            // Training and the tutorial ride one lap, a race every lap unrolled.
            for (const auto& track : {std::shared_ptr<const TrackData>(base), TrackData::unrolled(base)}) {
                SCOPED_TRACE(record.id + " level " + std::to_string(level) + " laps " + std::to_string(track->laps));
                const TrackGeometry g = TrackGeometry::build(track, terrains);
                const int n = longest_word(level);
                const std::vector<Vec2> spots = LetterSpots::place(*track, g.points(), g.coins(), n);
                ASSERT_EQ(std::ssize(spots), n);
                for (const Vec2 s : spots) {
                    EXPECT_GT(s.x, track->start_length) << "after the run-up";
                    EXPECT_LT(s.x, g.finish_x()) << "before the finish";
                }
                EXPECT_TRUE(std::is_sorted(spots.begin(), spots.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; }));

                const std::vector<Vec2> tops = LetterSpots::peaks(*track, g.points());
                for (std::size_t i = 0; i < tops.size(); ++i) {
                    EXPECT_NEAR(tops[i].y, g.ground_y_at(tops[i].x) - LetterSpots::LIFT, 1e-6) << "top at " << tops[i].x;
                    if (i > 0) {
                        EXPECT_GT(tops[i].x - tops[i - 1].x, LetterSpots::MIN_PEAK_GAP);
                    }
                }
            }
        }
    }
}

TEST(LetterSpots, LettersTakeTheMiddlesOfEqualSharesOfTheTops) {
    const std::vector<Vec2> points = hills(12700.0, 1000.0);
    const std::vector<Vec2> tops = LetterSpots::peaks(course(), points);
    ASSERT_EQ(tops.size(), 10u) << "tops at 500, 1500 ... 12500, searched from 1500 to 10500";
    EXPECT_DOUBLE_EQ(tops.front().x, 1500.0);
    EXPECT_DOUBLE_EQ(tops.front().y, -100.0 - LetterSpots::LIFT);

    const struct {
        int letters;
        std::vector<int> tops;
    } cases[] = {{10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, {5, {1, 3, 5, 7, 9}}, {3, {1, 5, 8}}, {1, {5}}};
    for (const auto& c : cases) {
        const std::vector<Vec2> spots = LetterSpots::place(course(), points, {}, c.letters);
        ASSERT_EQ(spots.size(), c.tops.size()) << c.letters << " letters";
        for (std::size_t k = 0; k < spots.size(); ++k) {
            EXPECT_EQ(spots[k], tops[static_cast<std::size_t>(c.tops[k])]) << c.letters << " letters, place " << k;
        }
    }
}

TEST(LetterSpots, OnAFlatStretchEveryTopMoreThanTheGapBeyondTheLastIsTaken) {
    const std::vector<Vec2> tops = LetterSpots::peaks(course(), ground(6000.0, [](double) { return 0.0; }));
    ASSERT_GE(tops.size(), 2u);
    EXPECT_DOUBLE_EQ(tops[0].x, 1500.0);
    // 600 px is not beyond: the next sample is.
    EXPECT_DOUBLE_EQ(tops[1].x, 1500.0 + LetterSpots::MIN_PEAK_GAP + STEP);
}

TEST(LetterSpots, TooFewTopsFallBackToCoinSpotsThenToTheCourseItself) {
    // Two tops only (1500 and 4500 on hills 3000 px apart).
    const std::vector<Vec2> points = hills(8000.0, 3000.0);
    ASSERT_EQ(LetterSpots::peaks(course(), points).size(), 2u);
    std::vector<Vec2> coins;
    for (int i = 0; i < 6; ++i) coins.emplace_back(2000.0 + 500.0 * i, -80.0);

    // Four letters and six coin spots: the coins, in their own order.
    const std::vector<Vec2> on_coins = LetterSpots::place(course(), points, coins, 4);
    EXPECT_EQ(on_coins, (std::vector<Vec2>{coins[0], coins[2], coins[3], coins[5]}));

    // Five letters need seven coin spots: without enough, the letters spread along the searched
    // stretch (1500 to 5800), each LIFT above the ground.
    const std::vector<Vec2> along = LetterSpots::place(course(), points, coins, 5);
    ASSERT_EQ(along.size(), 5u) << "a course without enough tops or coins still carries the word";
    for (std::size_t k = 0; k < along.size(); ++k) {
        EXPECT_NEAR(along[k].x, 1500.0 + 4300.0 * (k + 0.5) / 5.0, 1e-6);
        EXPECT_NEAR(along[k].y, TrackProfile::height_at(points, along[k].x) - LetterSpots::LIFT, 1e-6);
    }

    // So short that nothing lies between the run-up's end and the finish's approach.
    const std::vector<Vec2> tiny = LetterSpots::place(course(500.0, 600.0), hills(3000.0, 3000.0), {}, 3);
    ASSERT_EQ(tiny.size(), 3u);
    for (const Vec2 s : tiny) EXPECT_TRUE(s.x > 500.0 && s.x < 2400.0) << s.x;
}

}  // namespace
}  // namespace zk
