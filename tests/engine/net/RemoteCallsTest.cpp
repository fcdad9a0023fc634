#include "engine/net/RemoteCalls.h"

#include "engine/net/RemoteCallCodec.h"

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
    EXPECT_EQ(got.size(), 1U);
}

}  // namespace
}  // namespace zk
