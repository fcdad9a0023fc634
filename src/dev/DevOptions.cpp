/*
 * Turns the user arguments into a DevOptions, mostly through tables that pair an option's text
 * with the field it fills. parse offers each argument first to parse_special, for the options that
 * collect several values or need their own conversion, and then to the tables for flags, numbers
 * and texts. Arguments that match nothing are ignored, and a repeated table option keeps its last
 * value. split_list and saves_apart also serve callers that hold only raw text or arguments.
 */
#include "dev/DevOptions.h"

#include "core/SafeConvert.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

namespace zk {
namespace {

// The text after `prefix` when arg starts with it.
bool value_of(std::string_view arg, std::string_view prefix, std::string_view& value) {
    // substr shortens itself to the text there is, so an argument shorter than the prefix just
    // fails to match. The value is a view into the argument and lives no longer than it.
    if (arg.substr(0, prefix.size()) != prefix) return false;
    value = arg.substr(prefix.size());
    return true;
}

int look_index(double value) {
    return static_cast<int>(SafeConvert::to_int(value, 0, std::numeric_limits<int>::max(), 0));
}

// The pointer to member lets one loop set any field, so a new plain option needs only its field
// and a table row.
struct Flag {
    std::string_view name;
    bool DevOptions::*field;
};
struct Time {
    std::string_view prefix;
    double DevOptions::*field;
};
struct Text {
    std::string_view prefix;
    std::string DevOptions::*field;
};

// Flags must match the whole argument, so "--stats=1" sets nothing. "--bot" switches on the
// autopilot that rides the bike.
constexpr std::array<Flag, 9> FLAGS = {{{"--no-interp", &DevOptions::no_interp},
                                        {"--stats", &DevOptions::stats},
                                        {"--jitter", &DevOptions::jitter},
                                        {"--skip-countdown", &DevOptions::skip_countdown},
                                        {"--near-finish", &DevOptions::near_finish},
                                        {"--customize", &DevOptions::customize},
                                        {"--autodrive", &DevOptions::autodrive},
                                        {"--wheelie", &DevOptions::wheelie},
                                        {"--bot", &DevOptions::autopilot}}};
// The size has to equal the number of rows. A spare entry would have an empty prefix, which every
// argument starts with, and a null field to write through.
constexpr std::array<Time, 6> NUMBERS = {{{"--timescale=", &DevOptions::timescale},
                                          {"--shot-at=", &DevOptions::shot_at},
                                          {"--shot-every=", &DevOptions::shot_every},
                                          {"--quit-at=", &DevOptions::quit_at},
                                          {"--pause-at=", &DevOptions::pause_at},
                                          {"--crash-at=", &DevOptions::crash_at}}};
// The closing "=" is part of the prefix and keeps "--shot=" from taking "--shot-at=2".
constexpr std::array<Text, 6> TEXTS = {{{"--shot=", &DevOptions::shot},
                                        {"--screen=", &DevOptions::screen},
                                        {"--online=", &DevOptions::online},
                                        {"--code-file=", &DevOptions::code_file},
                                        {"--as-vehicle=", &DevOptions::as_vehicle},
                                        {"--as-name=", &DevOptions::as_name}}};

// The options that repeat, and the look pair; false for any other argument.
bool parse_special(std::string_view arg, DevOptions& out) {
    std::string_view value;
    if (value_of(arg, "--hide=", value)) {
        const std::vector<std::string> words = DevOptions::split_list(value);
        // Appended, so "--hide=hud,bike" and "--hide=track" together hide three parts.
        out.hide.insert(out.hide.end(), words.begin(), words.end());
    } else if (value_of(arg, "--cond=", value)) {
        out.cond.push_back(WearSpec::parse(value));
    } else if (value_of(arg, "--at-x=", value)) {
        out.at_x.push_back(SafeConvert::double_from_text(value));
    } else if (value_of(arg, "--as-look=", value)) {
        std::vector<double> pair = SafeConvert::doubles_from_list(value);
        // Guarantees two entries for the reads below: a missing suit becomes 0, and numbers after
        // the second are dropped.
        pair.resize(2, 0.0);
        out.as_paint = look_index(pair[0]);
        out.as_suit = look_index(pair[1]);
    } else {
        return false;
    }
    return true;
}

}  // namespace

DevOptions DevOptions::parse(const std::vector<std::string>& args) {
    DevOptions out;
    for (const std::string& arg : args) {
        if (parse_special(arg, out)) continue;
        for (const Flag& flag : FLAGS) {
            if (arg == flag.name) out.*flag.field = true;
        }
        std::string_view value;
        for (const Time& number : NUMBERS) {
            if (value_of(arg, number.prefix, value)) out.*number.field = SafeConvert::double_from_text(value);
        }
        for (const Text& text : TEXTS) {
            if (value_of(arg, text.prefix, value)) out.*text.field = std::string(value);
        }
        // Recorded apart from the number, so that DevCommands can tell a useless value, which it
        // reports, from an option not given.
        if (arg.starts_with("--timescale=")) out.timescale_given = true;
    }
    return out;
}

std::vector<std::string> DevOptions::split_list(std::string_view text) {
    std::vector<std::string> words;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        // Empty words are skipped but blanks are kept: "hud,,bike," gives "hud" and "bike", while
        // "hud, bike" gives " bike" with its blank. Without a comma, substr takes the whole rest
        // and the next line ends the loop.
        if (const std::string_view word = text.substr(0, comma); !word.empty()) words.emplace_back(word);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return words;
}

// One match is enough, and it must be exact: any other value after "--online=" does not count
// here.
bool DevOptions::saves_apart(const std::vector<std::string>& args) {
    return std::any_of(args.begin(), args.end(), [](const std::string& arg) {
        return arg == "--near-finish" || arg == "--online=host" || arg == "--online=join";
    });
}

}  // namespace zk
