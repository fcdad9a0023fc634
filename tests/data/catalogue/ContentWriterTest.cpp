/*
 * Checks that the content files under data/ agree with the records built in code, from two sides.
 * One test has the writer produce a fresh catalogue in a temporary folder and compares it with the
 * committed files text for text. The fixture-based tests point GameData at the committed folder
 * and compare what it loads with ContentDefs, including the order of the play lists. The content
 * root is shared static state, so the fixture sets it before each of its tests and sets it again
 * afterwards.
 */
#include "data/catalogue/ContentWriter.h"

#include "core/Log.h"
#include "data/catalogue/ContentDefs.h"
#include "data/GameData.h"
#include "engine/os/Files.h"
#include "support/TempDir.h"
#include "support/TempUserDir.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace zk {
namespace {

const std::string COMMITTED = Files::join(ZK_SOURCE_DIR, "data");
constexpr std::string_view FOLDERS[] = {GameData::VEHICLE_FOLDER, GameData::TERRAIN_FOLDER, GameData::TRACK_FOLDER,
                                        GameData::UPGRADE_FOLDER};

// Keeps the names in the order list_dir gives them. Callers compare two results as vectors, so a
// difference in order counts as a difference too.
std::vector<std::string> record_files(const std::string& folder) {
    std::vector<std::string> names, out;
    Files::list_dir(folder, names);
    for (const std::string& n : names) {
        if (n.ends_with(GameData::RECORD_SUFFIX)) out.push_back(n);
    }
    return out;
}

TEST(ContentWriter, CommittedContentIsWhatTheGeneratorWritesNow) {
    test::TempDir fresh;
    const ContentWriter::Result result = ContentWriter::write_catalogue(fresh.path());
    ASSERT_TRUE(result.ok) << result.error;
    // One file per record: 10 vehicles, 11 terrains, 10 tracks and 7 upgrades make 38. Adding or
    // removing a record means changing this number and the log line expected further down.
    EXPECT_EQ(result.files, 38);

    for (const std::string_view folder : FOLDERS) {
        const std::string generated = Files::join(fresh.path(), folder);
        const std::string committed = Files::join(COMMITTED, folder);
        // The loop below walks only the generated names, so a leftover committed file with no
        // record behind it shows up here and nowhere else.
        EXPECT_EQ(record_files(committed), record_files(generated))
            << committed << " holds other files than tools/generate_content writes: run it and commit data/";
        for (const std::string& name : record_files(generated)) {
            std::string want, have;
            Files::read_text(Files::join(generated, name), want);
            Files::read_text(Files::join(committed, name), have);
            EXPECT_EQ(have, want) << Files::join(committed, name)
                                  << " is stale: run tools/generate_content and commit data/";
        }
    }
}

// The target path is already a plain file, so no subfolder can be made in it. The error has to
// name the folder that failed, and no file may be counted as written.
TEST(ContentWriter, RefusesAFolderItCannotCreate) {
    test::TempDir dir;
    Files::write_text(dir.file("taken"), "a file, not a folder");
    const ContentWriter::Result result = ContentWriter::write_catalogue(dir.file("taken"));
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("vehicles"), std::string::npos) << result.error;
    EXPECT_EQ(result.files, 0);
}

// The committed files, loaded as the game loads them, give back the catalogue's records.
class CommittedContent : public ::testing::Test {
protected:
    void SetUp() override { GameData::set_content_root(COMMITTED); }
    void TearDown() override { GameData::set_content_root(""); }

    // Being a member, it is built before SetUp and destroyed after TearDown, so the log read in a
    // test covers the loading as well.
    test::TempUserDir user;
};

// Equal sizes plus every built id being found rule out extra loaded records, as long as the built
// ids are distinct. A failed ASSERT leaves only this helper, so the caller still checks the
// remaining catalogues.
template <class T>
void expect_loaded(const GameData::Catalogue<T>& loaded, const std::vector<T>& built) {
    ASSERT_EQ(loaded.size(), built.size());
    for (const T& record : built) {
        const auto it = loaded.find(record.id);
        ASSERT_NE(it, loaded.end()) << record.id;
        EXPECT_EQ(*it->second, record) << record.id;
    }
}

TEST_F(CommittedContent, LoadsEveryRecordAsTheCatalogueBuildsIt) {
    // The counter is static and may already hold errors from earlier tests, so only its change is
    // checked.
    const int errors = Log::error_count();
    expect_loaded(GameData::vehicles(), ContentDefs::vehicles());
    expect_loaded(GameData::terrains(), ContentDefs::terrains());
    expect_loaded(GameData::tracks(), ContentDefs::tracks());
    expect_loaded(GameData::upgrades(), ContentDefs::upgrades());
    EXPECT_EQ(Log::error_count(), errors);
    EXPECT_NE(user.log_text().find("[INFO] [GameData] Content: 10 bikes, 11 terrains, 10 tracks, 7 upgrades\n"),
              std::string::npos);
}

// The order is part of the contract and is not alphabetical: rookie comes before falcon. A new
// record must be put at its place in these lists.
TEST_F(CommittedContent, ListsComeOutInPlayOrder) {
    std::vector<std::string> bikes, tracks, upgrades;
    for (const auto& v : GameData::vehicle_list()) bikes.push_back(v->id);
    for (const auto& t : GameData::track_list()) tracks.push_back(t->id);
    for (const auto& u : GameData::upgrade_list()) upgrades.push_back(u->id);
    EXPECT_EQ(bikes, (std::vector<std::string>{"rookie", "falcon", "ranger", "titan", "storm", "ghoul", "orbit", "neon",
                                               "wave", "arena"}));
    EXPECT_EQ(tracks, (std::vector<std::string>{"practica", "valle_rojo", "frozen_peaks", "haunted_hollow",
                                                "sunset_beach", "crystal_caverns", "sky_islands", "volcano_rush",
                                                "sakura_peaks", "savanna_run"}));
    EXPECT_EQ(upgrades, (std::vector<std::string>{"engine", "suspension", "tires", "chassis", "traction", "stability",
                                                  "control"}));
}

}  // namespace
}  // namespace zk
