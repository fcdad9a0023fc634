/*
 * Exercises file operations on a real file system, each test in a temporary folder of its own.
 * Failures come back as FileError values, and text or names are handed out through parameters.
 * Files works on whole paths, while File keeps one open file with a position for writing.
 */
#include "engine/os/File.h"
#include "engine/os/Files.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace zk {
namespace {

TEST(Files, WriteReadRenameRemoveRoundTrip) {
    test::TempDir dir;
    const std::string a = dir.file("a.txt"), b = dir.file("b.txt");
    ASSERT_EQ(Files::write_text(a, "first", true), FileError::OK);
    ASSERT_EQ(Files::write_text(b, "second"), FileError::OK);
    ASSERT_EQ(Files::rename_replace(a, b, true), FileError::OK);
    std::string text;
    ASSERT_EQ(Files::read_text(b, text), FileError::OK);
    EXPECT_EQ(text, "first");
    EXPECT_FALSE(Files::exists(a));
    // Five bytes is the length of "first", so the six-byte "second" was replaced and not partly
    // overwritten.
    EXPECT_EQ(Files::size(b), 5);
    EXPECT_EQ(Files::remove(b), FileError::OK);
    // For a missing file, size gives -1 where the other calls give an error value.
    EXPECT_EQ(Files::size(b), -1);
}

TEST(Files, MissingThingsReportNotFound) {
    test::TempDir dir;
    std::string text;
    std::vector<std::string> names;
    EXPECT_EQ(Files::read_text(dir.file("none"), text), FileError::NOT_FOUND);
    EXPECT_EQ(Files::list_dir(dir.file("none"), names), FileError::NOT_FOUND);
    EXPECT_EQ(Files::remove(dir.file("none")), FileError::NOT_FOUND);
    EXPECT_EQ(Files::rename_replace(dir.file("none"), dir.file("x")), FileError::NOT_FOUND);
}

TEST(Files, MakeDirsAndListSorted) {
    test::TempDir dir;
    const std::string sub = Files::join(dir.path(), "x/y/z");
    ASSERT_EQ(Files::make_dirs(sub), FileError::OK);
    ASSERT_EQ(Files::make_dirs(sub), FileError::OK) << "making an existing folder is not an error";
    // Written out of order, so the sorted list can't come from the order of creation.
    for (const char* n : {"c.json", "a.json", "b.txt"}) Files::write_text(Files::join(sub, n), n);
    std::vector<std::string> names;
    ASSERT_EQ(Files::list_dir(sub, names), FileError::OK);
    EXPECT_EQ(names, (std::vector<std::string>{"a.json", "b.txt", "c.json"}));
    // The path exists but is a file, which is an error, unlike the existing folder above.
    EXPECT_EQ(Files::make_dirs(Files::join(sub, "a.json")), FileError::NOT_A_DIRECTORY);
}

// A pipe would block the reader until someone writes, and /dev/zero never ends.
TEST(Files, ReadRegularTakesOnlyRegularFilesUpToItsCap) {
    test::TempDir dir;
    const std::string file = dir.file("file"), fifo = dir.file("fifo"), zero = dir.file("zero"), big = dir.file("big");
    ASSERT_EQ(Files::write_text(file, "12345678"), FileError::OK);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", zero);
    Files::write_text(big, "");
    // 64 MiB against a cap of 1 MiB in the table, so the size check can be tested without filling
    // the disk.
    std::filesystem::resize_file(big, 64u << 20);  // sparse: nothing is written
    std::filesystem::create_symlink(file, dir.file("link"));
    struct Case {
        std::string path;
        std::size_t cap;
        FileError expected;
        const char* text;
    };
    // The cap is inclusive: eight bytes pass with a cap of 8 and fail with 7. Links are judged by
    // their target, so the one to a regular file is read and the one to /dev/zero is refused.
    const Case cases[] = {
        {file, 8, FileError::OK, "12345678"},   {file, 7, FileError::TOO_LARGE, ""},
        {dir.file("link"), 8, FileError::OK, "12345678"}, {fifo, 1024, FileError::NOT_REGULAR, ""},
        {zero, 1024, FileError::NOT_REGULAR, ""}, {dir.path(), 1024, FileError::NOT_REGULAR, ""},
        {big, 1u << 20, FileError::TOO_LARGE, ""}, {dir.file("none"), 1024, FileError::NOT_FOUND, ""},
    };
    for (const Case& c : cases) {
        // Filled beforehand, because a failed read must leave the text empty and not keep what was
        // there.
        std::string text = "left over";
        EXPECT_EQ(Files::read_regular(c.path, c.cap, text), c.expected) << c.path;
        EXPECT_EQ(text, c.text) << c.path;
    }
}

TEST(File, AppendsAfterSeekEndAndSyncs) {
    test::TempDir dir;
    const std::string p = dir.file("log");
    Files::write_text(p, "one\n");
    File f;
    ASSERT_EQ(f.open(p, File::Mode::READ_WRITE), FileError::OK);
    // Moves the position behind "one\n". Writing at the start instead would replace those four
    // bytes and leave a size of 4, not 8.
    ASSERT_EQ(f.seek_end(), FileError::OK);
    ASSERT_EQ(f.write("two\n"), FileError::OK);
    EXPECT_EQ(f.sync(), FileError::OK);
    EXPECT_EQ(f.size(), 8);
    std::string text;
    // Reads by path while the file is still open, so the write must be visible without closing.
    Files::read_text(p, text);
    EXPECT_EQ(text, "one\ntwo\n");
}

}  // namespace
}  // namespace zk
