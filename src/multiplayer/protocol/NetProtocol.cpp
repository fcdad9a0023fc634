/*
 * Cleans and checks the text that players send or type, and builds the protocol's error texts,
 * room codes and default address. A name passes through clean_text, then a trim, then a cut
 * counted in code points. A typed room code passes through normalize_code, and is_valid_room_code
 * then judges the result. The trimming helpers return views into their argument, which must
 * outlive them.
 */
#include "multiplayer/protocol/NetProtocol.h"

#include "data/GameData.h"
#include "engine/os/OS.h"
#include "engine/os/Utf8.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace zk {
namespace {

struct Span {
    char32_t lo;
    char32_t hi;
};

// Control characters, the invisible formatting characters (Unicode's Cf) and the line and
// paragraph separators: none prints, several reorder or hide the text around them.
constexpr std::array<Span, 23> HIDDEN = {{
    {0x0000, 0x001F}, {0x007F, 0x009F}, {0x00AD, 0x00AD}, {0x0600, 0x0605}, {0x061C, 0x061C},
    {0x06DD, 0x06DD}, {0x070F, 0x070F}, {0x0890, 0x0891}, {0x08E2, 0x08E2}, {0x180E, 0x180E},
    {0x200B, 0x200F}, {0x2028, 0x202E}, {0x2060, 0x2064}, {0x2066, 0x206F}, {0xFEFF, 0xFEFF},
    {0xFFF9, 0xFFFB}, {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
}};

// Both ends of a range count as hidden. U+200D lies in 200B..200F, so an emoji sequence held
// together by that joiner comes out as separate emoji.
bool is_hidden(char32_t cp) {
    return std::any_of(HIDDEN.begin(), HIDDEN.end(), [cp](const Span& s) { return cp >= s.lo && cp <= s.hi; });
}

std::string_view trim_spaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Spaces, tabs, line breaks and the other ASCII controls.
std::string_view trim_blanks(std::string_view s) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative; without the cast they would
    // pass as blanks and be trimmed off.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Optional sign, then at least one digit.
bool is_integer_text(std::string_view s) {
    // At most one sign goes. A lone "+" leaves nothing, and all_of is true for an empty range, so
    // emptiness needs its own test.
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Takes the first `max` code points of UTF-8 text.
std::string_view first_code_points(std::string_view text, int max) {
    std::size_t pos = 0;
    for (int n = 0; n < max && pos < text.size(); ++n) next_code_point(text, pos);
    return text.substr(0, pos);
}

}  // namespace

std::string NetProtocol::error_text(std::string_view code) {
    static constexpr std::array<std::pair<std::string_view, const char*>, 12> TEXTS = {{
        {ERR_VERSION, "Game version not compatible with the server"},
        {ERR_NOT_HELLO, "Connection not identified"},
        {ERR_BAD_REQUEST, "Invalid request"},
        {ERR_ROOM_NOT_FOUND, "No room with that code"},
        {ERR_ROOM_FULL, "The room is full"},
        {ERR_ROOM_BUSY, "The room is already racing"},
        {ERR_NOT_HOST, "Only the host can do that"},
        {ERR_NOT_ALL_READY, "All players must be ready"},
        {ERR_NOT_ENOUGH_PLAYERS, "More players are needed to start"},
        {ERR_ALREADY_IN_ROOM, "You are already in a room"},
        {ERR_RATE_LIMIT, "Too many messages, wait a moment"},
        {ERR_SERVER_FULL, "The server is full"},
    }};
    for (const auto& [known, text] : TEXTS) {
        if (known == code) return text;
    }
    return "Network error (" + std::string(code) + ")";
}

// Dropped characters don't use up the limit: "a", U+0001, "b", "c" with a limit of 2 gives "ab".
std::string NetProtocol::clean_text(std::string_view raw, int max_code_points) {
    std::string out;
    std::size_t pos = 0;
    int kept = 0;
    while (pos < raw.size() && kept < max_code_points) {
        const std::size_t start = pos;
        const char32_t cp = next_code_point(raw, pos);
        // A real U+FFFD takes three bytes in UTF-8 and is kept; the same value after a step of one
        // byte marks a malformed byte.
        const bool malformed = cp == REPLACEMENT_CHARACTER && pos - start == 1;
        if (malformed || is_hidden(cp)) continue;
        out.append(raw.substr(start, pos - start));
        ++kept;
    }
    return out;
}

std::string NetProtocol::sanitize_name(std::string_view raw) {
    // Cleaned in full first: the trim must see the text as shown, and the cut comes after it.
    const std::string visible = clean_text(raw, static_cast<int>(raw.size()));
    // The byte length passed above is never below the number of code points, so that call cuts
    // nothing. Trimming first keeps leading spaces from using up the 16 places.
    const std::string name(first_code_points(trim_spaces(visible), NAME_MAX_CHARS));
    return name.empty() ? DEFAULT_NAME : name;
}

// " mx-12 345 " becomes "MX-12345". A tab inside the text stays, and the code then fails
// validation.
std::string NetProtocol::normalize_code(std::string_view raw) {
    std::string code;
    for (char c : trim_blanks(raw)) {
        if (c == ' ') continue;
        code.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    // A sign counts as one of the five characters: "+1234" becomes "MX-+1234", which
    // is_valid_room_code refuses.
    if (code.size() == ROOM_CODE_DIGITS && is_integer_text(code)) code.insert(0, ROOM_CODE_PREFIX);
    return code;
}

bool NetProtocol::is_valid_room_code(std::string_view code) {
    const std::string_view prefix = ROOM_CODE_PREFIX;
    // The length test comes first, so the later substr cannot throw and exactly five characters
    // remain. Only the form is judged: "MX-00042" passes, though make_room_code never draws it.
    if (code.size() != prefix.size() + ROOM_CODE_DIGITS || code.substr(0, prefix.size()) != prefix) return false;
    const std::string_view digits = code.substr(prefix.size());
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string NetProtocol::make_room_code(Rng& rng) {
    return room_code(static_cast<int>(rng.randi_range(ROOM_CODE_MIN, ROOM_CODE_MAX)));
}

std::string NetProtocol::room_code(int n) {
    char digits[16];
    // Pads with zeros to five digits, so 42 gives "00042"; the buffer holds any 32-bit int with
    // its sign.
    std::snprintf(digits, sizeof digits, "%05d", n);
    return std::string(ROOM_CODE_PREFIX) + digits;
}

bool NetProtocol::is_valid_vehicle(const std::string& id) { return GameData::vehicles().count(id) > 0; }

bool NetProtocol::is_valid_track(const std::string& id) { return GameData::tracks().count(id) > 0; }

std::string NetProtocol::default_server_address() {
    const char* host = OS::is_debug_build() ? LOOPBACK_HOST : PUBLIC_SERVER_HOST;
    return std::string(host) + ":" + std::to_string(DEFAULT_PORT);
}

}  // namespace zk
