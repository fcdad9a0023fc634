/*
 * Looks up a level's name, time and praise, and draws its words and letter orders. A level arrives
 * as text, and known_index turns it into a subscript for the parallel tables, falling back to the
 * first row, so lookups stay in bounds. Stored profile text goes through level_from instead, which
 * falls back without a log entry. The only state that changes here is the list of recent words,
 * shared by all levels, which pick_word reads and then extends.
 */
#include "ingles/EnglishData.h"

#include "core/Log.h"
#include "engine/os/Rng.h"
#include "save/SaveManager.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <numeric>
#include <string>

namespace zk {
namespace {

constexpr const char* CTX = "EnglishData";
// Bounds the retries for a shuffle that happens to give the identity back.
constexpr int MAX_SHUFFLES = 12;

// Written by hand, to the counts and lengths each level calls for. Clues never hold their own
// word, and no word appears in two lists.
constexpr auto A1_WORDS = std::to_array<EnglishData::Entry>({
    {"cat", "a small pet that says meow"},
    {"dog", "a pet animal that barks"},
    {"egg", "you can eat it; a chicken lays it"},
    {"tea", "a hot drink made from leaves"},
    {"sun", "it is hot and yellow in the sky"},
    {"bed", "you sleep in it at night"},
    {"leg", "a body part you walk on"},
    {"red", "the color of a tomato"},
    {"big", "very large, not small"},
    {"hot", "very warm, like fire"},
    {"milk", "a white drink from a cow"},
    {"cake", "a sweet food for a birthday"},
    {"fish", "it lives and swims in water"},
    {"bird", "it has wings and feathers"},
    {"duck", "a water bird that says quack"},
    {"frog", "a small green animal that jumps"},
    {"lion", "a big wild cat from Africa"},
    {"door", "you open it to go into a room"},
    {"sofa", "a soft seat for two or three people"},
    {"lamp", "it gives light in a room"},
    {"hand", "it has five fingers"},
    {"foot", "you wear a shoe on it"},
    {"nose", "you smell with it"},
    {"rain", "water that falls from clouds"},
    {"snow", "white and cold, it falls in winter"},
    {"moon", "the big round light in the night sky"},
    {"park", "a green place with trees in a town"},
    {"shop", "a place where you buy things"},
    {"blue", "the color of the sky on a sunny day"},
    {"pink", "a light red color"},
    {"cold", "not warm, like ice and snow"},
    {"apple", "a round red or green fruit"},
    {"bread", "you make a sandwich with it"},
    {"water", "we drink it and fish swim in it"},
    {"horse", "a big animal that people ride"},
    {"mouse", "a small animal that likes cheese"},
    {"chair", "a seat for one person"},
    {"table", "you eat your dinner at it"},
    {"house", "a home for a family"},
    {"mouth", "you eat and talk with it"},
    {"cloud", "it is in the sky; rain comes from it"},
    {"green", "the color of grass and leaves"},
    {"happy", "feeling good, not sad"},
    {"small", "little, not big"},
});
// A2 races draw from these 41 words and the 44 of A1, so 85 compete. The lengths run from 4
// letters (aunt) to 8 (elephant), the pair letter_range finds for this level.
constexpr auto A2_WORDS = std::to_array<EnglishData::Entry>({
    {"aunt", "your mother's or father's sister"},
    {"river", "water that flows to the sea"},
    {"beach", "sand by the sea"},
    {"uncle", "your mother's or father's brother"},
    {"tiger", "a big orange cat with black stripes"},
    {"spoon", "you eat soup with it"},
    {"nurse", "helps sick people in a hospital"},
    {"spring", "the season after winter"},
    {"summer", "the hottest season of the year"},
    {"winter", "the coldest season of the year"},
    {"forest", "a large area full of trees"},
    {"island", "land with water all around it"},
    {"desert", "a hot dry place with lots of sand"},
    {"valley", "low land between hills or mountains"},
    {"garden", "a place by a house to grow flowers"},
    {"market", "a place where people sell food"},
    {"doctor", "a person who makes sick people well"},
    {"farmer", "grows crops and keeps animals"},
    {"driver", "takes people in a taxi or a bus"},
    {"artist", "a person who paints pictures"},
    {"waiter", "brings food to your table in a cafe"},
    {"pillow", "a soft thing for your head in bed"},
    {"mirror", "you look in it to see your face"},
    {"candle", "you light it on a birthday cake"},
    {"bottle", "a glass or plastic holder for drinks"},
    {"basket", "you carry fruit or bread in it"},
    {"kettle", "you boil water in it for tea"},
    {"window", "glass in a wall that lets light in"},
    {"rabbit", "a small animal with long ears"},
    {"monkey", "it climbs trees and loves bananas"},
    {"turtle", "a slow animal with a hard shell"},
    {"parrot", "a colorful bird that can talk"},
    {"spider", "a small animal with eight legs"},
    {"sister", "a girl with the same parents as you"},
    {"cousin", "the child of your aunt or uncle"},
    {"friend", "someone you like to spend time with"},
    {"father", "your dad"},
    {"teacher", "gives lessons at a school"},
    {"giraffe", "the animal with the longest neck"},
    {"blanket", "a warm cover for your bed"},
    {"elephant", "a huge gray animal with a long trunk"},
});
// Used at two levels: B1 mixes these 38 words with A2's 41, and B2 mixes them with its own. An
// entry added here therefore also turns up one level higher.
constexpr auto B1_WORDS = std::to_array<EnglishData::Entry>({
    {"engine", "the part that makes a car move"},
    {"helmet", "a hard hat that protects your head"},
    {"rocket", "it flies people into space"},
    {"saddle", "the seat on a horse or a bicycle"},
    {"castle", "a strong old building with towers"},
    {"palace", "the large home of a king or queen"},
    {"museum", "you see art and history there"},
    {"canyon", "a deep valley cut by a river"},
    {"dragon", "a fire-breathing creature with wings"},
    {"wizard", "a man who does magic in stories"},
    {"pirate", "a sailor who robs ships at sea"},
    {"knight", "a soldier in armor who served a king"},
    {"wallet", "a small case for money and cards"},
    {"ticket", "you need it to get on a train"},
    {"bicycle", "it has two wheels and pedals"},
    {"tractor", "a farm vehicle that pulls a plow"},
    {"scooter", "a small, light motorcycle"},
    {"airport", "where planes take off and land"},
    {"station", "where trains stop for passengers"},
    {"library", "a place where you borrow books"},
    {"factory", "a building where things are made"},
    {"stadium", "a big place to watch sports games"},
    {"village", "a very small town in the country"},
    {"volcano", "a mountain that can throw out lava"},
    {"glacier", "a huge river of ice that moves slowly"},
    {"rainbow", "colored arcs in the sky after rain"},
    {"iceberg", "a huge block of ice floating at sea"},
    {"monster", "a scary creature in stories"},
    {"unicorn", "a magic horse with one horn"},
    {"mermaid", "half woman and half fish, in the sea"},
    {"warrior", "a brave fighter in a battle"},
    {"kingdom", "a country ruled by a king or queen"},
    {"journey", "a long trip from one place to another"},
    {"compass", "it shows you where north is"},
    {"luggage", "the bags you take on a trip"},
    {"lantern", "a lamp you can carry around"},
    {"tourist", "a person visiting a place on vacation"},
    {"treasure", "gold and jewels hidden by pirates"},
});
constexpr auto B2_WORDS = std::to_array<EnglishData::Entry>({
    {"achieve", "to reach a goal by hard work"},
    {"attempt", "to try to do something difficult"},
    {"succeed", "to do what you tried to do"},
    {"improve", "to make or become better"},
    {"courage", "the ability to face danger or fear"},
    {"patient", "able to wait calmly without anger"},
    {"honesty", "the quality of telling the truth"},
    {"curious", "wanting to know or learn things"},
    {"selfish", "caring only about yourself"},
    {"loyalty", "staying faithful to a friend or cause"},
    {"stamina", "the energy to keep going for long"},
    {"climate", "the usual weather of a region"},
    {"drought", "a long time with no rain"},
    {"species", "a group of similar animals or plants"},
    {"habitat", "the natural home of an animal"},
    {"extinct", "no longer existing, like dinosaurs"},
    {"survive", "to stay alive through danger"},
    {"struggle", "to try hard against difficulty"},
    {"progress", "movement toward a better state"},
    {"strength", "the quality of being strong"},
    {"ambition", "a strong wish to succeed"},
    {"generous", "happy to give to others"},
    {"stubborn", "refusing to change your mind"},
    {"cheerful", "happy and full of good spirits"},
    {"reliable", "able to be trusted every time"},
    {"grateful", "feeling thankful for help"},
    {"overcome", "to defeat a problem or fear"},
    {"resource", "a useful supply, like water or oil"},
    {"eruption", "when a volcano throws out lava"},
    {"wildlife", "animals and plants living in nature"},
    {"preserve", "to protect from harm or decay"},
    {"challenge", "a difficult task that tests you"},
    {"confident", "sure of yourself and your abilities"},
    {"endurance", "the power to bear long hardship"},
    {"landscape", "the view of land around you"},
    {"pollution", "dirt and poison in air or water"},
    {"continent", "a huge land mass such as Africa"},
    {"hurricane", "a huge storm with very strong winds"},
});
// With no level above to borrow them, these 36 words come up at C1 only, next to the 38 of B2, in
// a pool of 74.
constexpr auto C1_WORDS = std::to_array<EnglishData::Entry>({
    {"dignity", "calm self-respect, even in hard times"},
    {"empathy", "the ability to share others' feelings"},
    {"remorse", "deep regret for a wrong you have done"},
    {"arduous", "very hard and tiring to do"},
    {"humility", "a modest view of your own importance"},
    {"tenacity", "the quality of never giving up"},
    {"diligent", "careful and hard-working"},
    {"prudence", "wise caution in practical matters"},
    {"audacity", "willingness to take bold risks"},
    {"serenity", "a state of deep peace and calm"},
    {"euphoria", "an intense feeling of great happiness"},
    {"jealousy", "fear of losing a loved one to a rival"},
    {"contempt", "the feeling that someone is worthless"},
    {"vigilant", "watching carefully for danger"},
    {"arrogant", "proud in a rude, superior way"},
    {"hesitate", "to pause before acting, unsure"},
    {"persuade", "to make someone agree by reasoning"},
    {"devotion", "deep love and loyalty"},
    {"yearning", "a deep, aching wish for something"},
    {"restless", "unable to stay still or relax"},
    {"eloquent", "fluent and persuasive in speech"},
    {"exertion", "hard physical or mental effort"},
    {"rigorous", "extremely thorough and strict"},
    {"reckless", "careless about danger and risk"},
    {"optimism", "a hopeful view of the future"},
    {"integrity", "being honest and having strong morals"},
    {"resilient", "able to recover quickly from setbacks"},
    {"steadfast", "firm and loyal, never changing"},
    {"sincerity", "honesty in what you say and feel"},
    {"gratitude", "the feeling of being thankful"},
    {"nostalgia", "a fond longing for the past"},
    {"fortitude", "courage in pain or trouble"},
    {"reluctant", "unwilling and slow to do something"},
    {"impulsive", "acting suddenly, without thinking"},
    {"composure", "a calm and controlled state of mind"},
    {"sacrifice", "giving up something for a higher aim"},
});

// Process-wide for the run, oldest first, never saved.
std::vector<std::string_view>& recent_words() {
    // A function-local static is built on first use, so an early pick finds it ready. The views
    // point at string literals from the word lists, which live as long as the program, so they
    // cannot dangle.
    static std::vector<std::string_view> words;
    return words;
}

// Gives a valid subscript for any text: an unknown code is logged and read as 0, so the race goes
// on with the first row. The text is copied to a std::string because a string_view need not end in
// a null character and %s needs one.
int known_index(std::string_view lvl) {
    const int i = EnglishData::level_index(lvl);
    if (i >= 0) return i;
    Log::error(Log::fmt("Unknown English level: %s", std::string(lvl).c_str()), CTX);
    return 0;
}

// Size must be at least 1, as 0 would ask for the range 0..-1. The range includes both ends, hence
// the - 1: size 44 gives 0..43.
int random_index(std::size_t size) {
    return static_cast<int>(Rng::global().randi_range(0, static_cast<std::int64_t>(size) - 1));
}

// A Fisher-Yates shuffle: from the last place down, each place swaps with one at or before it.
// Drawing from k + 1 places lets an entry stay where it is; drawing from k would allow only orders
// that form one single cycle. The order must not be empty, since size() - 1 is unsigned and would
// wrap; letter_order returns before that.
void shuffle(std::vector<int>& order) {
    for (std::size_t k = order.size() - 1; k > 0; --k)
        std::swap(order[k], order[static_cast<std::size_t>(random_index(k + 1))]);
}

}  // namespace

// Constant-initialised, so a pick made while other statics are being set up still sees the lists.
constinit const std::array<std::span<const EnglishData::Entry>, EnglishData::LEVEL_COUNT> EnglishData::WORDS{
    A1_WORDS, A2_WORDS, B1_WORDS, B2_WORDS, C1_WORDS};

// Read from the save manager on each call, so a changed setting counts from the next call. With no
// save manager, the empty text falls through level_from to the first level.
std::string_view EnglishData::level() {
    const SaveManager* save = SaveManager::instance();
    return level_from(save != nullptr ? std::string_view(save->data.settings.english_level) : std::string_view{});
}

// Returns the entry of LEVELS, not a view of the argument, so the result stays valid after the
// stored text changes or goes away. The -1 of an unknown text is raised to 0.
std::string_view EnglishData::level_from(std::string_view stored) {
    const int i = level_index(stored);
    return LEVELS[static_cast<std::size_t>(std::max(i, 0))];
}

// An exact, case-sensitive comparison: "a1" or "A1 " gives -1. Callers must deal with the -1
// before using it as a subscript, as known_index and level_from do.
int EnglishData::level_index(std::string_view lvl) {
    const auto it = std::find(LEVELS.begin(), LEVELS.end(), lvl);
    return it == LEVELS.end() ? -1 : static_cast<int>(it - LEVELS.begin());
}

std::string_view EnglishData::name(std::string_view lvl) {
    return NAMES[static_cast<std::size_t>(known_index(lvl))];
}

int EnglishData::order_seconds(std::string_view lvl) {
    return ORDER_SECONDS[static_cast<std::size_t>(known_index(lvl))];
}

// Joins the level's list with the one below, drops the words still remembered and picks one of the
// rest. The share of each list follows its size: with nothing remembered, a B1 pool holds 38 own
// words and 41 from A2. Index 0 has no list below it, so A1 uses its own alone.
EnglishData::Entry EnglishData::pick_word(std::string_view lvl) {
    const auto i = static_cast<std::size_t>(known_index(lvl));
    std::vector<Entry> pool(WORDS[i].begin(), WORDS[i].end());
    if (i > 0) pool.insert(pool.end(), WORDS[i - 1].begin(), WORDS[i - 1].end());

    std::vector<std::string_view>& recent = recent_words();
    std::vector<Entry> fresh;
    std::copy_if(pool.begin(), pool.end(), std::back_inserter(fresh), [&](const Entry& e) {
        return std::find(recent.begin(), recent.end(), e.word) == recent.end();
    });
    // The memory holds at most 15 words and the smallest pool, A1's, has 44, so at least 29 stay
    // fresh with these lists. Falling back to the whole pool keeps random_index from being given 0
    // should a list shrink or RECENT_MEMORY grow.
    const std::vector<Entry>& choices = fresh.empty() ? pool : fresh;
    const Entry chosen = choices[static_cast<std::size_t>(random_index(choices.size()))];

    // Added after the choice, then cut from the front to the newest 15, so the 16th pick pushes
    // out the first. A word can thus return on the 16th pick after its own at the earliest.
    recent.push_back(chosen.word);
    if (recent.size() > static_cast<std::size_t>(RECENT_MEMORY))
        recent.erase(recent.begin(), recent.end() - RECENT_MEMORY);
    return chosen;
}

// Entry k is the position in the word of the letter that goes to place k: {2, 0, 1} for "cat"
// gives t, c, a. A negative n counts as 0, and lists of 0 or 1 entries come back as they are,
// having no other order.
std::vector<int> EnglishData::letter_order(int n) {
    std::vector<int> order(static_cast<std::size_t>(std::max(n, 0)));
    // Starting from the identity makes the loop below shuffle at least once. Two entries come back
    // sorted about half the time, so all 12 tries fail about once in 2^12 = 4096 calls.
    std::iota(order.begin(), order.end(), 0);
    if (order.size() < 2) return order;
    // A permutation of 0 .. n - 1 is the identity exactly when it is sorted.
    for (int s = 0; s < MAX_SHUFFLES && std::is_sorted(order.begin(), order.end()); ++s) shuffle(order);
    return order;
}

// Clamps the flip count into the three columns: 0 or 1 flip gives slot 0, 2 gives slot 1, and 3 or
// more give slot 2, so five flips at B1 read "Amazing".
std::string_view EnglishData::praise(std::string_view lvl, int flips) {
    const int slot = std::min(std::max(flips, 1) - 1, PRAISE_COUNT - 1);
    return PRAISE[static_cast<std::size_t>(known_index(lvl))][static_cast<std::size_t>(slot)];
}

// Covers the level's own list only, while pick_word may go below it: A2 gives {4, 8}, yet an A2
// race can get the three-letter "cat" from A1. The list must not be empty, since both iterators
// are dereferenced.
std::pair<int, int> EnglishData::letter_range(std::string_view lvl) {
    const std::span<const Entry> list = WORDS[static_cast<std::size_t>(known_index(lvl))];
    const auto [shortest, longest] = std::minmax_element(
        list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.word.size() < b.word.size(); });
    return {static_cast<int>(shortest->word.size()), static_cast<int>(longest->word.size())};
}

}  // namespace zk
