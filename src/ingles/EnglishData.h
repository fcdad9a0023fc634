// The English layer's content and small rules: the five levels with their word lists, praise and
// ordering times, the coins of the word step and of flips, and the picks each race makes from them.
#pragma once

#include "save/PlayerSettings.h"

#include <array>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace zk {

class EnglishData {
public:
    struct Entry {
        std::string_view word;     // lower case, a to z only
        std::string_view meaning;  // the clue: the player's only hint
    };

    static constexpr int LEVEL_COUNT = 5;
    static constexpr int PRAISE_COUNT = 3;

    // CEFR codes. A level's index is its place here, and every per-level table follows this order.
    // The profile repairs its stored level against the same list.
    static constexpr std::array<std::string_view, LEVEL_COUNT> LEVELS = PlayerSettings::ENGLISH_LEVELS;
    static constexpr std::array<std::string_view, LEVEL_COUNT> NAMES{
        "Beginner", "Elementary", "Intermediate", "Upper intermediate", "Advanced"};
    static constexpr std::array<int, LEVEL_COUNT> ORDER_SECONDS{30, 25, 20, 18, 15};
    // For a trick of 1, 2, 3 or more flips.
    static constexpr std::array<std::array<std::string_view, PRAISE_COUNT>, LEVEL_COUNT> PRAISE{{
        {"Good", "Nice", "Cool"},
        {"Great", "Super", "Wow"},
        {"Awesome", "Perfect", "Amazing"},
        {"Fantastic", "Brilliant", "Incredible"},
        {"Outstanding", "Flawless", "Remarkable"},
    }};
    static const std::array<std::span<const Entry>, LEVEL_COUNT> WORDS;

    static constexpr int RECENT_MEMORY = 15;  // recent picks a new pick avoids
    static constexpr int WORD_BONUS = 60;     // coins, word ordered correctly in time
    static constexpr int WORD_MISS = 10;      // coins, word not ordered correctly in time
    static constexpr int BACKFLIP_COINS = 15;
    static constexpr int FRONTFLIP_COINS = 25;

    EnglishData() = delete;

    // The player's level code.
    static std::string_view level();
    // The level code for the profile's stored `english_level` (as text; empty when missing):
    // the text itself when it is exactly one of LEVELS, else "A1".
    static std::string_view level_from(std::string_view stored);
    // Place of `lvl` in LEVELS, -1 when it is not a code.
    static int level_index(std::string_view lvl);

    // Keyed reads of the per-level tables. These and the operations below want one of the five
    // codes; any other text is logged as an error and read as A1.
    static std::string_view name(std::string_view lvl);
    static int order_seconds(std::string_view lvl);

    // The word of the next race at `lvl`, drawn from its own list and the one of the level below,
    // avoiding the last RECENT_MEMORY picks of the run (of any level).
    static Entry pick_word(std::string_view lvl);
    // A shuffled order of 0 .. n - 1, other than the identity except by rare chance (n >= 2).
    static std::vector<int> letter_order(int n);
    static std::string_view praise(std::string_view lvl, int flips);
    // Shortest and longest word of the level's own list.
    static std::pair<int, int> letter_range(std::string_view lvl);
};

}  // namespace zk
