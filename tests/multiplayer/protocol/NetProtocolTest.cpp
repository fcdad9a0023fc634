/*
 * Checks the protocol's stateless helpers: error texts, the cleaning of names and log text, room
 * codes and the catalogue lookups. Larger inputs are laid out as tables of raw text and exact
 * expected result, with the raw value or code printed on failure so that the broken row can be
 * found. Room codes are tested as a chain: normalize_code repairs what was typed, and
 * is_valid_room_code then judges the result. No state passes from one test to the next.
 */
#include "multiplayer/protocol/NetProtocol.h"

#include "engine/os/OS.h"
#include "engine/os/Rng.h"

#include <gtest/gtest.h>

#include <string>

namespace zk {
namespace {

// The piece may be several bytes long, as "é" is, so n counts pieces and not bytes. An n of zero
// or less gives an empty string.
std::string repeat(const std::string& piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
}

TEST(NetProtocol, DefaultServerAddressIsTheBuildsHostOnTheDefaultPort) {
    const std::string host = OS::is_debug_build() ? "127.0.0.1" : NetProtocol::PUBLIC_SERVER_HOST;
    EXPECT_EQ(NetProtocol::default_server_address(), host + ":24680");
}

TEST(NetProtocol, ErrorTextsForEveryCodeAndAFallback) {
    EXPECT_EQ(NetProtocol::error_text("version"), "Game version not compatible with the server");
    EXPECT_EQ(NetProtocol::error_text("rate_limit"), "Too many messages, wait a moment");
    EXPECT_EQ(NetProtocol::error_text("server_full"), "The server is full");
    EXPECT_EQ(NetProtocol::error_text("not_all_ready"), "All players must be ready");
    EXPECT_EQ(NetProtocol::error_text("mystery"), "Network error (mystery)");
    // An unknown code falls back to "Network error (code)", so finding that prefix means the code
    // has no text of its own. The list is kept by hand: a new code is not covered until it is
    // added here.
    for (const char* code : {"version", "not_hello", "bad_request", "room_not_found", "room_full", "room_busy", "not_host",
                             "not_all_ready", "not_enough_players", "already_in_room", "rate_limit", "server_full"}) {
        EXPECT_EQ(NetProtocol::error_text(code).find("Network error"), std::string::npos) << code << " has no text";
    }
}

// Unwanted characters are dropped, not replaced by spaces, which is why "An\ta\nBel" closes up to
// "AnaBel". Then the ends are trimmed and the rest is cut to 16 code points. A name with nothing
// left becomes "Rider".
TEST(NetProtocol, NamesAreCleanedTrimmedAndCutByCodePoints) {
    struct Case {
        std::string raw;
        std::string clean;
    };
    const Case cases[] = {
        {"", "Rider"},
        {"  \t\n \x7f ", "Rider"},
        {"Ana", "Ana"},
        {"  Ana  ", "Ana"},
        {"An\ta\nBel", "AnaBel"},
        {"abcdefghijklmnopqrst", "abcdefghijklmnop"},
        {"abcdefghijklmno pq", "abcdefghijklmno "},  // the cut comes after the trim
        {"Ñandú Ærø 東京", "Ñandú Ærø 東京"},
        // Sixteen code points, not sixteen bytes: a cut by bytes would split a character.
        {repeat("é", 17), repeat("é", 16)},
        // Invisible formatting: zero-width space, right-to-left override, BOM, soft hyphen.
        {"Ev\u200Be\u202E\uFEFFl\u00AD", "Evel"},
        {"\u2028\u2029\u200D", "Rider"},
        {"Bad\xFF\xC0\xAFName", "BadName"},  // malformed UTF-8 never reaches anyone
        {"C1\xC2\x85x", "C1x"},             // NEL, a C1 control
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NetProtocol::sanitize_name(c.raw), c.clean) << "raw " << ::testing::PrintToString(c.raw);
    }
}

TEST(NetProtocol, VersionTextsForTheLogAreCleanedAndCut) {
    // The newline goes before the cut, so the text cannot begin a log line of its own. The 5
    // characters of "9.9.9", 7 of "[ERROR]" and 4 of " for" make up the 16 that are kept.
    EXPECT_EQ(NetProtocol::clean_text("9.9.9\n[ERROR] forged line", NetProtocol::VERSION_LOG_MAX), "9.9.9[ERROR] for");
    // The invisible override is removed before counting and takes up no place, so sixteen letters
    // remain and not fifteen.
    EXPECT_EQ(NetProtocol::clean_text("\u202E" + repeat("ü", 20), NetProtocol::VERSION_LOG_MAX), repeat("ü", 16));
}

TEST(NetProtocol, NormalizeCodeRepairsOnlyCaseSpacesAndTheMissingPrefix) {
    struct Case {
        const char* raw;
        const char* code;
        bool valid;
    };
    // The prefix goes only to five characters that read as a number, sign included: "+4829"
    // becomes "MX-+4829" and then fails validation, while "ab291" is merely put in upper case. A
    // normalized code must therefore still be validated.
    const Case cases[] = {
        {"48291", "MX-48291", true},   {" 48 2 91 ", "MX-48291", true}, {"mx-48291", "MX-48291", true},
        {"\t MX-48291\n", "MX-48291", true}, {"4829", "4829", false}, {"482910", "482910", false},
        {"MX48291", "MX48291", false}, {"+4829", "MX-+4829", false}, {"-4829", "MX--4829", false},
        {"ab291", "AB291", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NetProtocol::normalize_code(c.raw), c.code) << "raw " << c.raw;
        EXPECT_EQ(NetProtocol::is_valid_room_code(NetProtocol::normalize_code(c.raw)), c.valid) << "raw " << c.raw;
    }
    // The validator mends nothing itself: "mx-48291" fails here although normalize_code would have
    // repaired it. The last entry begins with a full-width digit, which does not count as a digit.
    for (const char* bad : {"mx-48291", "MX-4829", "MX-482910", " MX-48291", "MX-48291 ", "MX-4829a", "MX-４8291"}) {
        EXPECT_FALSE(NetProtocol::is_valid_room_code(bad)) << bad;
    }
}

TEST(NetProtocol, RoomCodesSpanTheirRangeWithoutALeadingZero) {
    // The fixed seed makes a failure repeatable. Index 3 is the first digit after "MX-"; seeing a
    // 1 there shows that the lowest codes are drawn too.
    Rng rng(7);
    bool saw_low = false;
    for (int i = 0; i < 20000; ++i) {
        const std::string code = NetProtocol::make_room_code(rng);
        ASSERT_TRUE(NetProtocol::is_valid_room_code(code)) << code;
        ASSERT_NE(code[3], '0') << code;
        saw_low = saw_low || code[3] == '1';
    }
    EXPECT_TRUE(saw_low);
    EXPECT_EQ(NetProtocol::room_code(10000), "MX-10000");
    EXPECT_EQ(NetProtocol::room_code(99999), "MX-99999");
}

TEST(NetProtocol, VehiclesAndTracksAreCheckedAgainstTheCatalogue) {
    EXPECT_TRUE(NetProtocol::is_valid_vehicle("rookie"));
    EXPECT_TRUE(NetProtocol::is_valid_track("valle_rojo"));
    // The two catalogues are separate: an id that is valid as a track is still refused as a
    // vehicle.
    EXPECT_FALSE(NetProtocol::is_valid_vehicle("valle_rojo"));
    EXPECT_FALSE(NetProtocol::is_valid_track("../rookie"));
}

}  // namespace
}  // namespace zk
