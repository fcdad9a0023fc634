/*
 * Runs the content loader against folders filled with small JSON files and checks both the records
 * that come back and the lines that reach the log. GameData loads on the first query and keeps the
 * result, so files have to be written before that query or be followed by a reload. The fixture
 * supplies the content folder and the user folder whose log text is searched. Error counts are
 * compared with a value taken beforehand, so errors from earlier work do not matter.
 */
#include "data/GameData.h"

#include "core/Log.h"
#include "support/TempContent.h"
#include "support/TempUserDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

class GameDataTest : public ::testing::Test {
protected:
    // The added line break pins the match to the end of a log line: whatever stands before the
    // message is ignored, but nothing may follow it.
    bool logged(const std::string& line_end) const {
        const std::string text = user.log_text();
        return text.find(line_end + "\n") != std::string::npos;
    }

    test::TempUserDir user;
    test::TempContent content;
};

VehicleData bike(const std::string& id, int price = 0) {
    VehicleData v;
    v.id = id;
    v.price = price;
    return v;
}

TrackData track(const std::string& id, int order = 0, int difficulty = 1) {
    TrackData t;
    t.id = id;
    t.order = order;
    t.difficulty = difficulty;
    return t;
}

TEST_F(GameDataTest, BadFilesCostOnlyThemselves) {
    content.write_record("vehicles", "good.json", bike("rookie"));
    content.write("vehicles", "broken.json", "{\"class\": \"VehicleData\", \"fields\": {");
    // Valid JSON, but the price does not fit an int. Such a file leaves two lines in the log: a
    // warning with the field and reason, and an error with the path.
    content.write("vehicles", "huge.json", R"({"class": "VehicleData", "fields": {"id": "big", "price": 1e300}})");
    content.write("vehicles", "notes.txt", "not a record");
    // A well-formed bike in the wrong folder is refused by its class name, so it turns up neither
    // as a track nor as a bike.
    content.write_record("tracks", "bike.json", bike("stray"));
    content.write_record("tracks", "valle.json", track("valle_rojo"));
    // Taken before the first query, because that query does the loading and raises the errors.
    const int errors = Log::error_count();

    ASSERT_EQ(GameData::vehicles().size(), 1u);
    EXPECT_EQ(GameData::vehicles().count("rookie"), 1u);
    ASSERT_EQ(GameData::tracks().size(), 1u);
    EXPECT_EQ(GameData::tracks().count("valle_rojo"), 1u);

    const std::string vehicles = content.folder("vehicles"), tracks = content.folder("tracks");
    EXPECT_TRUE(logged("[ERROR] [GameData] Could not load " + vehicles + "/broken.json"));
    EXPECT_TRUE(logged("[ERROR] [GameData] Could not load " + vehicles + "/huge.json"));
    EXPECT_TRUE(logged("[WARN] [GameData] " + vehicles + "/huge.json: price: out of range"));
    EXPECT_TRUE(logged("[ERROR] [GameData] " + tracks + "/bike.json is not a TrackData"));
    EXPECT_TRUE(logged("[INFO] [GameData] Content: 1 bikes, 0 terrains, 1 tracks, 0 upgrades"));
    EXPECT_EQ(user.log_text().find("notes.txt"), std::string::npos);
    // One error each for broken.json, huge.json and the stray bike; the price warning adds none.
    EXPECT_EQ(Log::error_count(), errors + 3);
}

TEST_F(GameDataTest, AnEmptyCatalogueCountsAsLoadedUntilReload) {
    EXPECT_TRUE(GameData::vehicles().empty());
    EXPECT_TRUE(logged("[INFO] [GameData] Content: 0 bikes, 0 terrains, 0 tracks, 0 upgrades"));

    content.write_record("vehicles", "rookie.json", bike("rookie"));
    // An empty result must not trigger a second load, or this query would already find the bike.
    EXPECT_TRUE(GameData::vehicles().empty());
    GameData::reload();
    EXPECT_EQ(GameData::vehicles().size(), 1u);
}

TEST_F(GameDataTest, OfTwoFilesWithOneIdTheLaterNameWins) {
    // a.json is taken first and b.json replaces its record, so the price ends at 200 instead of
    // 100.
    content.write_record("vehicles", "a.json", bike("rookie", 100));
    content.write_record("vehicles", "b.json", bike("rookie", 200));
    ASSERT_NE(GameData::vehicle("rookie"), nullptr);
    EXPECT_EQ(GameData::vehicle("rookie")->price, 200);
}

TEST_F(GameDataTest, UnknownIdsGiveNothingAndAnError) {
    content.write_record("vehicles", "rookie.json", bike("rookie"));
    content.write_record("tracks", "valle.json", track("valle_rojo"));
    const int errors = Log::error_count();
    EXPECT_EQ(GameData::vehicle("ghost"), nullptr);
    EXPECT_EQ(GameData::track("nowhere"), nullptr);
    EXPECT_TRUE(logged("[ERROR] [GameData] Unknown bike: ghost"));
    EXPECT_TRUE(logged("[ERROR] [GameData] Unknown track: nowhere"));
    EXPECT_EQ(Log::error_count(), errors + 2);
}

TEST_F(GameDataTest, ListsAreSortedByTheirKeys) {
    // File names and ids would both put pro first; only sorting by price (0, 300, 900) puts it
    // last.
    content.write_record("vehicles", "a.json", bike("pro", 900));
    content.write_record("vehicles", "b.json", bike("rookie", 0));
    content.write_record("vehicles", "c.json", bike("scout", 300));
    // Two tracks share order 3, so difficulty decides between them: easy with 2 comes before hard
    // with 4. The track named first leads through order 1 although its difficulty is the highest.
    content.write_record("tracks", "a.json", track("hard", 3, 4));
    content.write_record("tracks", "b.json", track("easy", 3, 2));
    content.write_record("tracks", "c.json", track("first", 1, 5));
    // engine gets no id here and relies on the record's default, which the last check expects to
    // be "engine".
    UpgradeData engine, tyres;
    engine.order = 2;
    tyres.id = "tyres";
    tyres.order = 1;
    content.write_record("upgrades", "engine.json", engine);
    content.write_record("upgrades", "tyres.json", tyres);

    const auto ids = [](const auto& list) {
        std::vector<std::string> out;
        for (const auto& record : list) out.push_back(record->id);
        return out;
    };
    EXPECT_EQ(ids(GameData::vehicle_list()), (std::vector<std::string>{"rookie", "scout", "pro"}));
    EXPECT_EQ(ids(GameData::track_list()), (std::vector<std::string>{"first", "easy", "hard"}));
    EXPECT_EQ(ids(GameData::upgrade_list()), (std::vector<std::string>{"tyres", "engine"}));
}

}  // namespace
}  // namespace zk
