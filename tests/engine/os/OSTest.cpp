/*
 * Checks command line options, feature flags and the user folder, all of which OS keeps as state
 * for the whole process. A test that changes any of it must therefore put it back, or later tests
 * would see the change.
 */
#include "engine/os/OS.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace zk {
namespace {

// Clears the arguments and the headless flag after each test, even one that stopped at a failed
// ASSERT.
class OSArgs : public ::testing::Test {
protected:
    void TearDown() override {
        OS::set_user_args({});
        OS::set_headless(false);
    }
};

TEST_F(OSArgs, EngineOptionsAreKeptApartFromUserArgs) {
    // The first --headless sets the engine flag and is removed. The one after "--" is passed on as
    // a user argument, and the separator itself is dropped.
    const char* argv[] = {"zovakrant", "--headless", "--race", "--track=a", "--", "--headless", "x"};
    OS::set_cmdline(7, argv);
    EXPECT_TRUE(OS::headless());
    EXPECT_EQ(OS::user_args(), (std::vector<std::string>{"--race", "--track=a", "--headless", "x"}));
}

TEST_F(OSArgs, LastValueOfARepeatedOptionWins) {
    OS::set_user_args({"--track=a", "--bike=b", "--track=c"});
    std::string v;
    ASSERT_TRUE(OS::user_arg_value("--track=", v));
    EXPECT_EQ(v, "c");
    EXPECT_FALSE(OS::user_arg_value("--level=", v));
    EXPECT_TRUE(OS::has_user_arg("--bike=b"));
}

TEST(OSFeatures, SetAndClear) {
    EXPECT_FALSE(OS::has_feature("mobile"));
    OS::set_feature("mobile", true);
    EXPECT_TRUE(OS::has_feature("mobile"));
    OS::set_feature("mobile", false);
    EXPECT_FALSE(OS::has_feature("mobile"));
}

TEST(OSPaths, UserPathsStayUnderTheUserFolder) {
    const std::string saved = OS::user_data_dir();
    OS::set_user_data_dir("/tmp/zk_user");
    EXPECT_EQ(OS::user_path("logs/game.log"), "/tmp/zk_user/logs/game.log");
    OS::set_user_data_dir(saved);
}

// The test binary sets a folder of its own before any test, for itself and for the programs its
// tests start, so no test reaches the player's saves or log.
TEST(OSPaths, TestsRunOnATemporaryUserFolderOfTheirOwn) {
    const std::string dir = OS::user_data_dir();
    const std::string temp = std::filesystem::temp_directory_path().string();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(dir.rfind(temp, 0), 0u) << "the user folder is " << dir << ", not under " << temp;
    const char* env = std::getenv("ZOVAKRANT_USER_DIR");
    ASSERT_NE(env, nullptr) << "child processes would use the real folder";
    EXPECT_EQ(std::string(env), dir);
}

}  // namespace
}  // namespace zk
