// The layer check on a small tree of its own: a clean tree passes, and each kind of fault is
// found with its file, line and include.
#include "support/TempDir.h"
#include "tools/layer_check/LayerCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zk {
namespace {

constexpr const char* NOTES = R"(# Notes

## Layers

| Folder | What | Uses |
|---|---|---|
| `engine/base` | the floor | |
| `engine/top` | above it | `engine/base` |
| `src/low` | low game code | `engine` |
| `src/high` | high game code | `engine`, `src/low` |
| `src/high/inner` | a sub-folder above its parent | `src/high` |
| `src/fixtures` | what only tests use | `engine` |
| `tests` | game tests may also use | `src/fixtures` |

## A frame

| `src/outside` | not a row: another section | |
)";

// Each test gets its own fixture object, and so a fresh tree on disk that it can spoil without
// affecting the others.
class LayerCheckTest : public ::testing::Test {
protected:
    LayerCheckTest() {
        write("docs/architecture.md", NOTES);
        write("engine/base/Base.h", "#pragma once\n#include <vector>\n");
        write("engine/top/Top.h", "#include \"engine/base/Base.h\"\n");
        // Permitted through the plain `engine` entry, which covers the sub-folder `engine/top` as
        // well.
        write("src/low/Low.h", "#include \"engine/top/Top.h\"\n");
        write("src/high/High.cpp", "#include \"high/High.h\"\n#include \"low/Low.h\"\n");
        write("src/high/High.h", "#pragma once\n");
        write("src/high/inner/Inner.h", "#include \"high/High.h\"\n");
        write("tests/support/Helper.h", "#include \"low/Low.h\"\n");
        // Files under tests/low are judged by the `src/low` row. The second include matches no
        // file in the tree and must bring no finding.
        write("tests/low/LowTest.cpp", "#include \"support/Helper.h\"\n#include \"stdlib_like.h\"\n");
        write("src/fixtures/Fixture.h", "#pragma once\n");
        // Permitted only by the `tests` row, since `src/high` itself does not list `src/fixtures`.
        write("tests/high/HighTest.cpp", "#include \"fixtures/Fixture.h\"\n#include \"high/High.h\"\n");
    }

    // Replaces a file that already exists, which lets a test swap the table or a header. The
    // stream is a temporary, so the text is on disk before the next statement reads it.
    void write(const std::string& rel, const std::string& text) {
        const std::filesystem::path path = std::filesystem::path(dir.path()) / rel;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    // Builds a new check on every call, so the result reflects the tree as it is now. Each finding
    // becomes one string such as "src/low/Up.cpp:2: includes ...".
    std::vector<std::string> findings() {
        LayerCheck check(dir.path(), "Krantolo");
        check.run();
        std::vector<std::string> out;
        for (const LayerCheck::Finding& f : check.findings()) {
            out.push_back(f.file + ":" + std::to_string(f.line) + ": " + f.message);
        }
        return out;
    }

    test::TempDir dir;
};

TEST_F(LayerCheckTest, ReadsTheRowsOfTheLayersSectionBottomFirst) {
    // Parses the text directly, without the tree on disk.
    const std::vector<LayerCheck::Row> rows = LayerCheck::parse_rows(NOTES);
    std::vector<std::string> paths;
    for (const LayerCheck::Row& r : rows) paths.push_back(r.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"engine/base", "engine/top", "src/low", "src/high", "src/high/inner",
                                               "src/fixtures", "tests"}));
    // Index 3 is the `src/high` row; its uses come out split at the comma and without backticks.
    EXPECT_EQ(rows[3].uses, (std::vector<std::string>{"engine", "src/low"}));
    EXPECT_TRUE(rows[0].uses.empty());
}

TEST_F(LayerCheckTest, ACleanTreePasses) { EXPECT_EQ(findings(), std::vector<std::string>{}); }

TEST_F(LayerCheckTest, FindsEachFaultWithItsFileLineAndInclude) {
    const struct {
        const char* name;
        const char* file;
        const char* text;
        const char* expected;
    } cases[] = {
        {"a planted upward include", "src/low/Up.cpp", "// fine\n#include \"high/High.h\"\n",
         "src/low/Up.cpp:2: includes \"high/High.h\" (src/high), which `src/low` does not use"},
        {"a parent reaching into its own sub-folder", "src/high/Reach.cpp", "#include \"high/inner/Inner.h\"\n",
         "src/high/Reach.cpp:1: includes \"high/inner/Inner.h\" (src/high/inner), which `src/high` does not use"},
        {"the engine including the game", "engine/top/Game.cpp", "#include \"src/low/Low.h\"\n",
         "engine/top/Game.cpp:1: includes \"src/low/Low.h\" (src/low), which `engine/top` does not use"},
        {"the engine naming the product", "engine/base/Name.cpp", "\n\nconst char* n = \"KRANTOLO\";\n",
         "engine/base/Name.cpp:3: names the product (Krantolo); the engine knows nothing of the game"},
        {"a file outside every row", "src/stray/Stray.h", "#pragma once\n",
         "src/stray/Stray.h:0: lies in no folder of the layer table"},
        {"an engine test using what only game tests may", "tests/engine/top/TopTest.cpp", "#include \"fixtures/Fixture.h\"\n",
         "tests/engine/top/TopTest.cpp:1: includes \"fixtures/Fixture.h\" (src/fixtures), which `engine/top` does not use"},
        {"a test reaching up through a helper header", "tests/support/Helper.h", "#include \"low/Low.h\"\n#include \"high/High.h\"\n",
         "tests/low/LowTest.cpp:1: includes \"high/High.h\" (src/high), which `src/low` does not use "
         "(through tests/support/Helper.h:2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.file, c.text);
        // Comparing the whole list also proves that the planted file causes no second finding.
        EXPECT_EQ(findings(), std::vector<std::string>{c.expected});
        std::filesystem::remove(std::filesystem::path(dir.path()) / c.file);
        // The helper case overwrites this header and the removal above then deletes it, so it is
        // put back for whichever case follows.
        write("tests/support/Helper.h", "#include \"low/Low.h\"\n");
    }
}

TEST_F(LayerCheckTest, FindsATableThatLetsAFolderUseOneAboveIt) {
    std::string notes = NOTES;
    // The searched text must match the row in NOTES exactly: if it is not found, replace throws
    // std::out_of_range. Neither edit adds a line, so the rows keep their numbers.
    notes.replace(notes.find("| `src/low` | low game code | `engine` |"), std::string("| `src/low` | low game code | `engine` |").size(),
                  "| `src/low` | low game code | `engine`, `src/high` |");
    notes.replace(notes.find("| `engine/base` | the floor | |"), std::string("| `engine/base` | the floor | |").size(),
                  "| `engine/base` | the floor | `src/nowhere` |");
    write("docs/architecture.md", notes);
    EXPECT_EQ(findings(), (std::vector<std::string>{
                              "docs/architecture.md:7: `engine/base` uses `src/nowhere`, which has no row",
                              "docs/architecture.md:9: `src/low` uses `src/high`, which stands above it",
                          }));
}

}  // namespace
}  // namespace zk
