#include "support/SpawnedProgram.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace zk {
namespace {

// The load tool reads the game's content, and with it the game's log: that log belongs in the
// user folder the tool is given, never in one of its own under the user's home.
TEST(NetLoad, KeepsItsLogInTheUserFolderItIsGiven) {
    test::TempDir home;
    test::TempDir user;
    test::SpawnedProgram tool;
    ASSERT_TRUE(tool.start(test::build_dir() + "/net_load", {"--rooms=0"},
                           {"HOME=" + home.path(), "ZOVAKRANT_USER_DIR=" + user.path()}, home.file("out.txt")));
    EXPECT_EQ(tool.wait_exit(30.0), 2) << "a bad room count ends with the usage text";
    EXPECT_TRUE(std::filesystem::exists(user.file("logs/game.log")));
    EXPECT_FALSE(std::filesystem::exists(home.file(".local"))) << "the tool wrote under the home folder";
}

}  // namespace
}  // namespace zk
