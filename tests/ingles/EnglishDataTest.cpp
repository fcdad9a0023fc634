/*
 * Checks EnglishData's word lists, its level tables, its random picks and its letter orders. The
 * first tests walk the lists through `list_of` and compare them with numbers and texts written out
 * here, so a change to a list has to be carried over into these tables. The lookup tests pin down
 * what an unknown level code gives. The picking tests share a fixture that seeds the global Rng,
 * and hold the picks against the lists of the level asked for and the one below.
 */
#include "ingles/EnglishData.h"

#include "core/Log.h"
#include "engine/os/Rng.h"
#include "support/TempUserDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zk {
namespace {

using Entry = EnglishData::Entry;

// Capitalised words a clue may hold; every other letter of a clue is lower case.
const std::set<std::string> PROPER_NOUNS = {"Africa"};

// The cast to unsigned char is needed because std::tolower is undefined for the negative values a
// plain char may hold.
std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The index is not checked: `level` must lie in 0 to LEVEL_COUNT - 1.
std::span<const Entry> list_of(int level) { return EnglishData::WORDS[static_cast<std::size_t>(level)]; }

bool in_list(std::span<const Entry> list, std::string_view word) {
    return std::any_of(list.begin(), list.end(), [&](const Entry& e) { return e.word == word; });
}

TEST(EnglishData, ListsHoldTheEntriesByLengthOfEachLevel) {
    // Word length to number of words, one map per level. Each map adds up to the level's total in
    // `entries`: 10 + 21 + 13 = 44 for the first.
    const std::map<int, int> by_length[EnglishData::LEVEL_COUNT] = {
        {{3, 10}, {4, 21}, {5, 13}},
        {{4, 1}, {5, 6}, {6, 30}, {7, 3}, {8, 1}},
        {{6, 14}, {7, 23}, {8, 1}},
        {{7, 17}, {8, 14}, {9, 7}},
        {{7, 4}, {8, 21}, {9, 11}},
    };
    const std::size_t entries[EnglishData::LEVEL_COUNT] = {44, 41, 38, 38, 36};
    for (int lvl = 0; lvl < EnglishData::LEVEL_COUNT; ++lvl) {
        SCOPED_TRACE(EnglishData::LEVELS[static_cast<std::size_t>(lvl)]);
        std::map<int, int> counted;
        // A length gets a key only when a word has it, so a single word of an unlisted length
        // makes the maps differ.
        for (const Entry& e : list_of(lvl)) ++counted[static_cast<int>(e.word.size())];
        EXPECT_EQ(list_of(lvl).size(), entries[lvl]);
        EXPECT_EQ(counted, by_length[lvl]);
    }
}

TEST(EnglishData, EveryEntryKeepsTheWordAndClueRules) {
    std::set<std::string_view> seen;
    for (int lvl = 0; lvl < EnglishData::LEVEL_COUNT; ++lvl) {
        for (const Entry& e : list_of(lvl)) {
            const std::string word(e.word), clue(e.meaning);
            // The set spans the lists of all levels, so a word repeated inside one list fails here
            // just like one found in two.
            EXPECT_TRUE(seen.insert(e.word).second) << word << " is in two lists";
            EXPECT_FALSE(word.empty());
            EXPECT_TRUE(std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
                << "'" << word << "' holds a character outside a to z";
            EXPECT_FALSE(clue.empty()) << word;
            EXPECT_LE(clue.size(), 37u) << word << ": " << clue;
            // A plain substring search in the lower-cased clue: "Cats" in a clue would give away
            // "cat".
            EXPECT_EQ(lower(clue).find(word), std::string::npos)
                << word << " is given away by its clue: " << clue;
            EXPECT_NE(clue.back(), '.') << word << ": " << clue;
            // Known proper nouns are lower-cased in a copy, and any capital still left there makes
            // the comparison fail. The search is case-sensitive, so a replaced noun is not found
            // again; a noun listed without a capital would keep this loop running forever.
            std::string rest = clue;
            for (const std::string& noun : PROPER_NOUNS)
                for (std::size_t at = rest.find(noun); at != std::string::npos; at = rest.find(noun))
                    rest.replace(at, noun.size(), lower(noun));
            EXPECT_EQ(rest, lower(rest)) << word << ": a capital outside a proper noun in: " << clue;
        }
    }
    // The sum of the five lists: 44 + 41 + 38 + 38 + 36.
    EXPECT_EQ(seen.size(), 197u);
}

TEST(EnglishData, StoredLevelReadsAsItselfOnlyWhenExactlyACode) {
    const struct {
        const char* stored;
        const char* level;
    } cases[] = {
        {"", "A1"},  // key missing
        {"a1", "A1"}, {"b2", "A1"}, {"C2", "A1"}, {"3", "A1"}, {"1.0", "A1"}, {" B2", "A1"}, {"B2 ", "A1"},
        {"A1", "A1"}, {"A2", "A2"}, {"B1", "B1"}, {"B2", "B2"}, {"C1", "C1"},
    };
    // Nothing is trimmed or case-folded: " B2" and "b2" both fall back to "A1".
    for (const auto& c : cases) EXPECT_EQ(EnglishData::level_from(c.stored), c.level) << "'" << c.stored << "'";
}

TEST(EnglishData, LevelsShowTheirNameWordLengthsAndOrderingTime) {
    // The shortest and longest lengths must match the first and last keys of the length table in
    // the first test, such as 4 and 8 for "A2".
    const struct {
        const char* code;
        const char* name;
        int shortest, longest, seconds;
    } cases[] = {
        {"A1", "Beginner", 3, 5, 30},
        {"A2", "Elementary", 4, 8, 25},
        {"B1", "Intermediate", 6, 8, 20},
        {"B2", "Upper intermediate", 7, 9, 18},
        {"C1", "Advanced", 7, 9, 15},
    };
    for (int i = 0; i < EnglishData::LEVEL_COUNT; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.code);
        EXPECT_EQ(EnglishData::LEVELS[static_cast<std::size_t>(i)], c.code);
        EXPECT_EQ(EnglishData::level_index(c.code), i);
        EXPECT_EQ(EnglishData::name(c.code), c.name);
        EXPECT_EQ(EnglishData::letter_range(c.code), std::make_pair(c.shortest, c.longest));
        EXPECT_EQ(EnglishData::order_seconds(c.code), c.seconds);
    }
    // Unlike name and order_seconds, this lookup has no fallback, so a caller must test for -1
    // before using the result as an index.
    EXPECT_EQ(EnglishData::level_index("C2"), -1);
}

TEST(EnglishData, UnknownLevelIsLoggedAndReadAsTheFirst) {
    test::TempUserDir user;
    // The counter may already hold errors from earlier tests, so only the difference is compared.
    const int errors = Log::error_count();
    // Keeps the expected error lines out of the test output. Both captures must be ended again
    // below, as GoogleTest allows only one per stream at a time.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(EnglishData::name("c1"), "Beginner");
    EXPECT_EQ(EnglishData::order_seconds(""), 30);
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    // One error for each of the two failed lookups; "c1" fails by its case alone.
    EXPECT_EQ(Log::error_count(), errors + 2);
    EXPECT_NE(user.log_text().find("Unknown English level: c1"), std::string::npos);
}

TEST(EnglishData, PraiseGrowsWithTheFlipsUpToTheThird) {
    // Flips are held to 1 to 3: for "A1", 0 reads like 1 and 7 like 3.
    const struct {
        const char* level;
        int flips;
        const char* word;
    } cases[] = {
        {"A1", 0, "Good"}, {"A1", 1, "Good"}, {"A1", 2, "Nice"}, {"A1", 3, "Cool"}, {"A1", 7, "Cool"},
        {"B1", -2, "Awesome"}, {"B2", 2, "Brilliant"}, {"C1", 7, "Remarkable"}, {"A2", 1, "Great"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EnglishData::praise(c.level, c.flips), c.word) << c.level << " with " << c.flips << " flips";
}

class EnglishDataPicks : public ::testing::Test {
protected:
    // Runs before every test of the fixture, so results that hang on chance repeat from run to
    // run. Only the random sequence is set back here.
    void SetUp() override { Rng::global().set_seed(20240611); }
};

TEST_F(EnglishDataPicks, SixteenPicksInARowAreAllDifferent) {
    std::set<std::string_view> words;
    // Sixteen is the longest run sure to be free of repeats: the last pick still avoids the
    // fifteen before it, while a seventeenth could bring back the first.
    for (int i = 0; i < 16; ++i) {
        const Entry e = EnglishData::pick_word("A1");
        EXPECT_TRUE(in_list(list_of(0), e.word)) << e.word;
        EXPECT_TRUE(words.insert(e.word).second) << "pick " << i << " repeats " << e.word;
    }
}

TEST_F(EnglishDataPicks, PicksDrawOnTheLevelBelowAndAvoidTheLastFifteenOfAnyLevel) {
    std::vector<std::string_view> history;
    std::set<std::string_view> seen[EnglishData::LEVEL_COUNT];
    for (int i = 0; i < 5000; ++i) {
        // Steps through levels 0, 3, 1, 4, 2 and round again, which gives each level 1000 of the
        // 5000 picks.
        const int lvl = (i * 3) % EnglishData::LEVEL_COUNT;  // hops between levels
        const Entry e = EnglishData::pick_word(EnglishData::LEVELS[static_cast<std::size_t>(lvl)]);
        const bool own = in_list(list_of(lvl), e.word);
        // The test for lvl > 0 keeps list_of from being called with -1; the lowest level draws on
        // its own list alone.
        ASSERT_TRUE(own || (lvl > 0 && in_list(list_of(lvl - 1), e.word))) << e.word << " at level " << lvl;
        // Start of the last fifteen: with 20 words in the history it is 5. The comparison comes
        // first because the unsigned subtraction would wrap around on a short history.
        const std::size_t from = history.size() > 15 ? history.size() - 15 : 0;
        ASSERT_EQ(std::find(history.begin() + static_cast<std::ptrdiff_t>(from), history.end(), e.word),
                  history.end())
            << e.word << " came back within 15 picks";
        history.push_back(e.word);
        seen[lvl].insert(e.word);
    }
    // Own list plus the one below: 41 + 44 = 85, 38 + 41 = 79, and so on. The plain sum holds
    // because no word is in two lists.
    const std::size_t pools[EnglishData::LEVEL_COUNT] = {44, 85, 79, 76, 74};
    for (int lvl = 0; lvl < EnglishData::LEVEL_COUNT; ++lvl)
        EXPECT_EQ(seen[lvl].size(), pools[lvl]) << "every word of level " << lvl << "'s pool gets picked";
}

TEST_F(EnglishDataPicks, LetterOrderIsAScrambledPermutation) {
    EXPECT_TRUE(EnglishData::letter_order(0).empty());
    EXPECT_TRUE(EnglishData::letter_order(-3).empty());
    // One letter has no other order, so the identity is accepted here; two letters have exactly
    // one scrambled order.
    EXPECT_EQ(EnglishData::letter_order(1), std::vector<int>{0});
    EXPECT_EQ(EnglishData::letter_order(2), (std::vector<int>{1, 0}));
    for (int n = 3; n <= 9; ++n) {
        std::vector<int> order = EnglishData::letter_order(n);
        // Has to be checked before the sort below, which then shows that each index from 0 to n -
        // 1 occurs once.
        EXPECT_FALSE(std::is_sorted(order.begin(), order.end())) << n << " letters left in word order";
        std::sort(order.begin(), order.end());
        for (int k = 0; k < n; ++k) EXPECT_EQ(order[static_cast<std::size_t>(k)], k) << n << " letters";
    }
    std::set<std::vector<int>> seen;
    for (int i = 0; i < 300; ++i) seen.insert(EnglishData::letter_order(3));
    // Three letters have 3! = 6 orders, less the identity. With 300 draws, missing one of the five
    // is very unlikely.
    EXPECT_EQ(seen.size(), 5u) << "every order of three letters but the identity turns up";
}

}  // namespace
}  // namespace zk
