/*
 * Checks how remote calls are turned into MessagePack frames and back, where a frame is an array
 * of a name and an argument array. The general pair encode and decode works on Json, while
 * encode_bytes and decode_bytes handle a call with one byte array and must agree with the general
 * form on the bytes. Valid calls are sent round, and hand-built or altered frames are fed to the
 * readers to see them refused. The last test probes the limits from both sides.
 */
#include "engine/net/RemoteCallCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

using Bytes = std::vector<std::uint8_t>;

// [name, args] with args written by the test itself, byte for byte.
Bytes frame(const std::string& name, const Bytes& args) {
    // 0x92 opens an array of two, and 0xa0 with the length in its low five bits opens a short
    // string, so names here may have at most 31 bytes. "srv_ping" has 8 and gives 0xa8.
    Bytes out{0x92, static_cast<std::uint8_t>(0xa0 | name.size())};
    for (char c : name) out.push_back(static_cast<std::uint8_t>(c));
    for (std::uint8_t b : args) out.push_back(b);
    return out;
}

// Tells only whether the frame is accepted; the decoded name and arguments are thrown away.
bool decodes(const Bytes& bytes) {
    std::string name;
    Json args;
    return RemoteCallCodec::decode(bytes, name, args);
}

TEST(RemoteCallCodec, EveryArgumentTypeRoundTrips) {
    const Json args = Json::array({-5, std::int64_t{1} << 40, 2.5, true, "Ñandú", Json::binary({1, 2, 3}),
                                   Json::array({1, "a"}), Json::object({{"k", Json::object({{"deep", false}})}})});
    Bytes bytes;
    ASSERT_TRUE(RemoteCallCodec::encode("srv_test", args, bytes));
    std::string name;
    Json back;
    ASSERT_TRUE(RemoteCallCodec::decode(bytes, name, back));
    EXPECT_EQ(name, "srv_test");
    EXPECT_EQ(back, args);
    // Json counts -5 and -5.0 as equal, so the comparison above wouldn't notice an integer that
    // came back as a float.
    EXPECT_TRUE(back[0].is_number_integer());
}

TEST(RemoteCallCodec, TheBytesFastPathWritesTheSameFrame) {
    // 261 bytes don't fit a one-byte length, so this frame needs the two-byte form; the 32 bytes
    // further down use the one-byte form.
    const Bytes payload(261, 7);
    Bytes fast;
    Bytes general;
    ASSERT_TRUE(RemoteCallCodec::encode_bytes("cli_snapshot", payload, fast));
    ASSERT_TRUE(RemoteCallCodec::encode("cli_snapshot", Json::array({Json::binary(payload)}), general));
    EXPECT_EQ(fast, general);
    const Bytes small(32, 1);
    // The output still holds the longer snapshot frame, so the comparison also shows that encoding
    // replaces old content instead of appending to it.
    ASSERT_TRUE(RemoteCallCodec::encode_bytes("srv_state", small, fast));
    ASSERT_TRUE(RemoteCallCodec::encode("srv_state", Json::array({Json::binary(small)}), general));
    EXPECT_EQ(fast, general);
}

TEST(RemoteCallCodec, TheBytesReaderTakesOnlyExactlyANameAndOneByteArray) {
    const Bytes payload(300, 9);
    Bytes bytes;
    ASSERT_TRUE(RemoteCallCodec::encode_bytes("cli_snapshot", payload, bytes));
    // Neither the view nor the span owns memory, so the frame they were read from must stay alive
    // and unchanged while they are used.
    std::string_view name;
    std::span<const std::uint8_t> got;
    ASSERT_TRUE(RemoteCallCodec::decode_bytes(bytes, name, got));
    EXPECT_EQ(name, "cli_snapshot");
    EXPECT_EQ(Bytes(got.begin(), got.end()), payload);

    Bytes trailing = bytes;
    trailing.push_back(0);
    Bytes cut = bytes;
    cut.pop_back();
    Bytes two_args;
    ASSERT_TRUE(RemoteCallCodec::encode("srv_state", Json::array({Json::binary({1}), 2}), two_args));
    Bytes text_arg;
    ASSERT_TRUE(RemoteCallCodec::encode("srv_state", Json::array({"abc"}), text_arg));
    // The last two are a one-byte name that isn't valid UTF-8 in front of an empty byte array, and
    // an array header with nothing after it.
    for (const Bytes& bad : {trailing, cut, two_args, text_arg, frame("\xff", {0x91, 0xc4, 0x00}), Bytes{0x92}}) {
        EXPECT_FALSE(RemoteCallCodec::decode_bytes(bad, name, got));
    }
}

TEST(RemoteCallCodec, MalformedFramesAreRefused) {
    const Bytes ok = frame("srv_ping", {0x91, 0x05});
    // The unaltered frame must decode first; otherwise the refusals below could have some other
    // cause than the change each case makes.
    ASSERT_TRUE(decodes(ok));
    Bytes trailing = ok;
    trailing.push_back(0x00);
    Bytes cut = ok;
    cut.pop_back();
    // Most rows keep the good name and spoil one thing. 0xcf with eight 0xff bytes is 2^64 - 1,
    // beyond a signed 64-bit integer. 0xdd and 0xdb carry four-byte counts that promise far more
    // than the frame holds, so a reader can't reserve room on their word.
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"trailing bytes", trailing},
        {"cut short", cut},
        {"not an array", {0xa3, 'a', 'b', 'c'}},
        {"three elements", {0x93, 0xa1, 'a', 0x90, 0x90}},
        {"name not a string", {0x92, 0x05, 0x90}},
        {"empty name", frame("", {0x90})},
        {"args not an array", frame("srv_ping", {0x05})},
        {"nil argument", frame("srv_ping", {0x91, 0xc0})},
        {"extension type", frame("srv_ping", {0x91, 0xd4, 0x01, 0x02})},
        {"unsigned past int64", frame("srv_ping", {0x91, 0xcf, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff})},
        {"invalid UTF-8 argument", frame("srv_ping", {0x91, 0xa2, 0xc0, 0xaf})},
        {"invalid UTF-8 key", frame("srv_ping", {0x91, 0x81, 0xa1, 0xff, 0x01})},
        {"non-string key", frame("srv_ping", {0x91, 0x81, 0x01, 0x01})},
        {"array claiming 2^32 - 1 items", frame("srv_ping", {0xdd, 0xff, 0xff, 0xff, 0xff})},
        {"string claiming 4 GiB", frame("srv_ping", {0x91, 0xdb, 0xff, 0xff, 0xff, 0xff, 'a'})},
    };
    for (const auto& c : cases) EXPECT_FALSE(decodes(c.bytes)) << c.what;
}

TEST(RemoteCallCodec, LimitsBoundDepthSizeAndCounts) {
    // 10000 nested arrays would recurse 10000 deep in a reader without a bound.
    Bytes deep{0x91};
    deep.insert(deep.end(), 10000, 0x91);
    deep.push_back(0x90);
    EXPECT_FALSE(decodes(frame("srv_ping", deep)));

    Json nested = Json::array();
    // Starts at 4 because the frame, the argument array and the innermost empty array already make
    // three levels. With a limit of 5 the loop would wrap twice, and the frame would be exactly
    // five deep.
    for (int depth = 4; depth <= RemoteCallCodec::MAX_DEPTH; ++depth) nested = Json::array({nested});
    Bytes bytes;
    EXPECT_TRUE(RemoteCallCodec::encode("srv_ping", Json::array({nested}), bytes)) << "the deepest allowed";
    EXPECT_TRUE(decodes(bytes));
    EXPECT_FALSE(RemoteCallCodec::encode("srv_ping", Json::array({Json::array({nested})}), bytes)) << "one level more";
    // The buffer held the frame of the successful call before, so a refused encode must empty it.
    EXPECT_TRUE(bytes.empty());

    const std::string long_text(RemoteCallCodec::MAX_STRING_BYTES + 1, 'x');
    EXPECT_FALSE(RemoteCallCodec::encode("srv_ping", Json::array({long_text}), bytes));
    EXPECT_FALSE(RemoteCallCodec::encode("srv_ping", Json::array({Json::binary(Bytes(RemoteCallCodec::MAX_BINARY_BYTES + 1))}), bytes));
    // The parentheses matter: this makes an array of MAX_ITEMS + 1 ones, whereas braces would make
    // an array of two numbers.
    EXPECT_FALSE(RemoteCallCodec::encode("srv_ping", Json::array({Json(RemoteCallCodec::MAX_ITEMS + 1, 1)}), bytes));
    EXPECT_FALSE(RemoteCallCodec::encode("srv_ping", Json::array({nullptr}), bytes));
    EXPECT_FALSE(RemoteCallCodec::encode("srv_ping", Json::object(), bytes)) << "args must be an array";

    // A frame of many strings near their limit passes the frame limit.
    Json many = Json::array();
    // Nine strings, each just within its own limit, so the refusal comes from their sum.
    for (int i = 0; i < 9; ++i) many.push_back(std::string(RemoteCallCodec::MAX_STRING_BYTES, 'y'));
    EXPECT_FALSE(RemoteCallCodec::encode("srv_ping", many, bytes));
    EXPECT_FALSE(decodes(Bytes(RemoteCallCodec::MAX_FRAME_BYTES + 1, 0x90)));
}

}  // namespace
}  // namespace zk
