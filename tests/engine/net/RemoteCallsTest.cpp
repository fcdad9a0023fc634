/*
 * Registers handlers by name and feeds encoded frames to dispatch, which returns true if the call
 * reached its handler. Handlers added with add get a Json array checked against a list of types,
 * and those added with add_bytes get a span over one byte array. The tests record what arrives, so
 * a refused call shows both in the result and in the unchanged record.
 */
#include "engine/net/RemoteCalls.h"

#include "engine/net/RemoteCallCodec.h"
#include "engine/core/AllocationCounter.h"

#include <gtest/gtest.h>

#include <vector>

namespace zk {
namespace {

std::vector<std::uint8_t> frame(const char* name, const Json& args) {
    std::vector<std::uint8_t> out;
    EXPECT_TRUE(RemoteCallCodec::encode(name, args, out));
    return out;
}

TEST(RemoteCalls, OnlyARegisteredNameWithMatchingArgumentsReachesItsHandler) {
    RemoteCalls calls;
    std::vector<std::pair<int, Json>> got;
    calls.add("srv_join", {ArgType::STRING, ArgType::INT, ArgType::FLOAT, ArgType::BOOL, ArgType::BYTES, ArgType::ARRAY,
                           ArgType::DICT},
              [&](int sender, const Json& args) { got.emplace_back(sender, args); });
    const Json good = Json::array({"MX-12345", 3, 1, false, Json::binary({1}), Json::array(), Json::object()});
    EXPECT_TRUE(calls.dispatch(7, frame("srv_join", good)));
    ASSERT_EQ(got.size(), 1U);
    EXPECT_EQ(got[0].first, 7);  // the sender is the one the caller (the transport) names

    Json short_args = good;
    // Index 6 is the last of the seven arguments, so six remain, all of the right type.
    short_args.erase(6);
    Json extra = good;
    extra.push_back(2);  // a peer id smuggled into the payload changes nothing: the call is dropped
    Json wrong = good;
    wrong[1] = 3.5;  // a float where an integer belongs
    Json text_for_int = good;
    text_for_int[1] = "3";
    for (const Json& bad : {short_args, extra, wrong, text_for_int}) {
        EXPECT_FALSE(calls.dispatch(7, frame("srv_join", bad))) << bad.dump();
    }
    EXPECT_FALSE(calls.dispatch(7, frame("srv_unknown", good)));
    EXPECT_FALSE(calls.dispatch(7, std::vector<std::uint8_t>{0x92, 0x00}));
    // Still the one good call: none of the refused ones ran the handler.
    EXPECT_EQ(got.size(), 1U);
}

TEST(RemoteCalls, AByteArrayCallReachesItsHandlerWithoutAnAllocation) {
    RemoteCalls calls;
    std::size_t got = 0;
    int from = 0;
    calls.add_bytes("srv_state", [&](int sender, std::span<const std::uint8_t> bytes) {
        got = bytes.size();
        from = sender;
    });
    std::vector<std::uint8_t> state;
    ASSERT_TRUE(RemoteCallCodec::encode_bytes("srv_state", std::vector<std::uint8_t>(32, 1), state));
    {
        // Made after the frame is encoded and gone before the next one is built, so it counts the
        // dispatch alone.
        test::AllocationCounter allocations;
        EXPECT_TRUE(calls.dispatch(4, state));
        EXPECT_EQ(allocations.count(), 0U);
    }
    EXPECT_EQ(got, 32U);
    EXPECT_EQ(from, 4);
    // The same call framed another way (a 32-bit length) goes the long way and still arrives.
    std::vector<std::uint8_t> long_form{0x92, 0xa9, 's', 'r', 'v', '_', 's', 't', 'a', 't', 'e', 0x91, 0xc6, 0, 0, 0, 2, 7, 7};
    // Cleared so that the 2 below can't be a value left from the first call.
    got = 0;
    EXPECT_TRUE(calls.dispatch(5, long_form));
    EXPECT_EQ(got, 2U);
    EXPECT_FALSE(calls.dispatch(5, frame("srv_state", Json::array({"not bytes"}))));
}

}  // namespace
}  // namespace zk
