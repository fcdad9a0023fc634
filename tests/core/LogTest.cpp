/*
 * Checks the log from the outside: what each line looks like, where it goes, when the file is
 * rotated and what happens when it cannot be opened. Each test works in a temporary user folder.
 * The file is opened by the first line of a run, and Log::shutdown() ends that run, so a test
 * calls it to play several runs within one process.
 */
#include "core/Log.h"

#include "engine/os/Files.h"
#include "support/TempUserDir.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace zk {
namespace {

// The newline that ends the last line adds no empty entry, so the size is the number of lines
// written.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class LogTest : public ::testing::Test {
protected:
    std::string log_path() const { return user.path(Log::LOG_FILE); }
    std::string old_path() const { return user.path(Log::OLD_LOG_FILE); }
    // Puts a log of an exact size in place before the logger opens it. The filler has no newline,
    // so the first line logged after it is joined to it.
    void fill_log(std::int64_t bytes) const {
        Files::make_dirs(user.path(Log::LOG_DIR));
        Files::write_text(log_path(), std::string(static_cast<std::size_t>(bytes), 'x'));
    }

    test::TempUserDir user;
};

TEST_F(LogTest, LinesReachTheFileFormattedBeforeTheCallReturns) {
    // The counts are static and carry on from earlier lines, so the test compares differences.
    const int warns = Log::warn_count(), errors = Log::error_count();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Log::info("Game started");
    Log::warn("Wrong checksum", "SaveManager");
    Log::error("Could not save", "SaveManager");
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();

    const std::string stamp = R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2})";
    const std::vector<std::regex> expected = {
        std::regex(stamp + R"( \[INFO\] Game started)"),
        std::regex(stamp + R"( \[WARN\] \[SaveManager\] Wrong checksum)"),
        std::regex(stamp + R"( \[ERROR\] \[SaveManager\] Could not save)"),
    };
    // The file is read with no shutdown in between, so each line must already have been written
    // out. Standard output gets the same three lines; standard error gets just the warning and the
    // error, without time or level.
    for (const std::string& text : {user.log_text(), out}) {
        const std::vector<std::string> lines = lines_of(text);
        ASSERT_EQ(lines.size(), expected.size()) << text;
        for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_TRUE(std::regex_match(lines[i], expected[i])) << lines[i];
    }
    EXPECT_EQ(err, "[SaveManager] Wrong checksum\n[SaveManager] Could not save\n");
    EXPECT_EQ(Log::warn_count(), warns + 1);
    EXPECT_EQ(Log::error_count(), errors + 1);
}

TEST_F(LogTest, ANewRunAppendsToTheLastOne) {
    Log::info("first run");
    Log::shutdown();
    Log::info("second run");
    const std::vector<std::string> lines = lines_of(user.log_text());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].ends_with("first run"));
    EXPECT_TRUE(lines[1].ends_with("second run"));
}

TEST_F(LogTest, RotatesOnlyAFileAboveTheLimitAtOpening) {
    struct Case {
        std::int64_t size;
        bool rotated;
    };
    // The limit itself is still allowed: a file of MAX_BYTES is kept and appended to, and one byte
    // more moves it aside.
    for (const Case& c : {Case{Log::MAX_BYTES, false}, Case{Log::MAX_BYTES + 1, true}}) {
        SCOPED_TRACE(c.size);
        // Clears what an earlier case may have left, or the check for the old file would say
        // nothing about this one.
        Files::remove(old_path());
        fill_log(c.size);
        Log::info("hello");
        Log::info("again");  // still the same open file: one run never rotates
        Log::shutdown();
        EXPECT_EQ(Files::exists(old_path()), c.rotated);
        if (c.rotated) {
            EXPECT_EQ(Files::size(old_path()), c.size);
        }
        const std::string text = user.log_text();
        // Without rotation the filler must still be at the front; after it the new file starts
        // empty. The filler is cut off below before the lines are counted.
        const std::string kept(c.rotated ? 0 : static_cast<std::size_t>(c.size), 'x');
        ASSERT_TRUE(text.starts_with(kept));
        const std::vector<std::string> lines = lines_of(text.substr(kept.size()));
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_TRUE(lines[1].ends_with("[INFO] again"));
    }
}

TEST_F(LogTest, AFileThatCannotBeOpenedIsNotRetriedInTheSameRun) {
    // A plain file under the folder's name makes opening fail whatever rights the test runs with.
    Files::write_text(user.path(Log::LOG_DIR), "a file where the folder should be");
    testing::internal::CaptureStderr();
    Log::info("to standard output only");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Log: could not open " + log_path() + " (error "), std::string::npos) << err;

    Files::remove(user.path(Log::LOG_DIR));
    Files::make_dirs(user.path(Log::LOG_DIR));
    // The way is clear now, so a missing file means that the logger remembers its failure and does
    // not try again for each line.
    Log::warn("still not in a file");
    EXPECT_FALSE(Files::exists(log_path()));

    // Ending the run also forgets the failure, and the next line opens the file as usual.
    Log::shutdown();
    Log::info("next run");
    EXPECT_TRUE(lines_of(user.log_text()).back().ends_with("next run"));
}

}  // namespace
}  // namespace zk
