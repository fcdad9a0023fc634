/*
 * Checks how command-line options become the server's settings: defaults, repeated options,
 * lenient number reading and refused ranges. Each case goes through the static parse or
 * lenient_int, so no server is started and no port is opened.
 */
#include "multiplayer/server/ServerOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

TEST(ServerOptions, DefaultsAndTheLastOfTwoValues) {
    ServerOptions o;
    std::string error;
    ASSERT_TRUE(ServerOptions::parse({"--server"}, o, error));
    EXPECT_EQ(o.port, 24680);
    EXPECT_EQ(o.peer_limit(), 264);
    EXPECT_EQ(o.config.max_connections, 256);
    EXPECT_EQ(o.config.max_rooms, 100);
    EXPECT_EQ(o.config.min_players, 2);
    // The same options object is parsed into again. The later --port wins, 0 is a legal value for
    // rooms and connections, and --portx=5 neither fails the parse nor passes for --port.
    ASSERT_TRUE(ServerOptions::parse({"--port=30001", "--max-rooms=0", "--port=30002", "--min-players=1",
                                      "--max-connections=0", "--portx=5"},
                                     o, error));
    EXPECT_EQ(o.port, 30002);
    EXPECT_EQ(o.config.max_rooms, 0);
    EXPECT_EQ(o.config.min_players, 1);
    // The peer limit is the connection limit plus 8: 256 gives 264, and 0 still gives 8.
    EXPECT_EQ(o.peer_limit(), 8);
}

TEST(ServerOptions, NumbersAreReadLenientlyAndNeverThrow) {
    struct Case {
        const char* text;
        std::int64_t value;
    };
    // Digits are gathered across other characters up to a decimal point, a minus counts only in
    // front, and overflow stops at the largest value.
    for (const Case& c : {Case{"24680", 24680}, Case{"2a4b6", 246}, Case{"-12", -12}, Case{"1-2", 12}, Case{"31.9", 31},
                          Case{"", 0}, Case{"abc", 0}, Case{"99999999999999999999999", INT64_MAX}}) {
        EXPECT_EQ(ServerOptions::lenient_int(c.text), c.value) << c.text;
    }
}

TEST(ServerOptions, ValuesOutsideTheirRangeAreRefusedNeverWrapped) {
    // 4088 connections would need 4096 peers, one over the 4095 accepted below.
    for (const char* bad : {"--port=65536", "--port=0", "--port=-5", "--port=90000000000000000000",
                            "--max-connections=4088", "--max-connections=-1", "--max-rooms=90001", "--max-rooms=-3",
                            "--min-players=9", "--min-players=-1", "--port=abc"}) {
        ServerOptions o;
        std::string error;
        EXPECT_FALSE(ServerOptions::parse({bad}, o, error)) << bad << " was taken";
        // Keeps the equals sign, so "--port=0" is looked up in the message as "--port=".
        const std::string option(bad, std::string(bad).find('=') + 1);
        EXPECT_NE(error.find("Invalid value for " + option), std::string::npos) << error;
        EXPECT_NE(error.find("expected a whole number from"), std::string::npos) << error;
    }
    ServerOptions o;
    std::string error;
    EXPECT_TRUE(ServerOptions::parse({"--port=65535", "--max-connections=4087", "--max-rooms=90000"}, o, error));
    EXPECT_EQ(o.peer_limit(), 4095) << "the most peers the transport can hold";
}

}  // namespace
}  // namespace zk
