/*
 * Runs SaveManager on real files in a throwaway user folder and checks what a commit writes, which
 * of the main, temporary and backup files a load picks, and what becomes of a damaged or
 * unreadable one. Coins number the generations of a profile, so comparing one number tells which
 * save survived. The fixture makes and reads save texts through separate managers in scratch
 * folders, which leaves the folder under test as the test arranged it. Loads that could hang, eat
 * memory or need reduced rights run in a child process, and the parent judges them by exit code,
 * files and log.
 */
#include "save/SaveManager.h"

#include "engine/core/SceneTree.h"
#include "engine/os/Crypto.h"
#include "engine/os/Files.h"
#include "support/ChildProcess.h"
#include "support/TempContent.h"
#include "support/TempDir.h"
#include "support/TempUserDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace zk {
namespace {

constexpr const char* MAIN = SaveManager::MAIN_FILE;
constexpr const char* TEMP = SaveManager::TEMP_FILE;
constexpr const char* BACKUP = SaveManager::BACKUP_FILE;
constexpr const char* CORRUPT = SaveManager::CORRUPT_FILE;

class SaveManagerTest : public ::testing::Test {
protected:
    std::string path(const char* name) const { return Files::join(user.path(SaveManager::SAVE_FOLDER), name); }
    // Ignores whether the read worked, so tests ask Files::exists where the absence of a file is
    // the point.
    std::string read(const char* name) const {
        std::string text;
        Files::read_text(path(name), text);
        return text;
    }
    void write(const char* name, const std::string& text) const {
        // Tests plant files before any manager has made the folder, or after removing it, so it is
        // made here first.
        Files::make_dirs(user.path(SaveManager::SAVE_FOLDER));
        Files::write_text(path(name), text);
    }
    // The added newline pins the message to the end of its line: a logged line that goes on after
    // the expected text does not match, while whatever stands before it is free.
    bool logged(const std::string& line_end) const { return user.log_text().find(line_end + "\n") != std::string::npos; }

    // Coins mark a generation of the profile.
    void commit_generation(SaveManager& m, std::int64_t coins) const {
        m.data.coins = coins;
        // A fatal assertion returns from this helper alone; the calling test goes on after a
        // failed commit.
        ASSERT_TRUE(m.commit());
    }
    // The save file text of a profile with these coins, as a save would write it.
    std::string envelope_of(std::int64_t coins) const {
        // A real save in a scratch folder makes the text, so its checksum fits its payload and the
        // tests need not build the format by hand.
        test::TempDir scratch;
        SaveManager m;
        m.save_dir = scratch.path();
        m.data.player_id = ID;
        m.data.coins = coins;
        m.save_game();
        std::string text;
        Files::read_text(Files::join(scratch.path(), MAIN), text);
        return text;
    }
    // The coins of the profile a file holds, when it verifies on its own.
    std::optional<std::int64_t> generation_in(const std::string& text) const {
        // The text becomes the main file of an otherwise empty folder. With no temporary or backup
        // file to fall back on, a true load_game means that this very text verified. When it does
        // not, the new profile goes to the scratch folder, and the empty result compares unequal
        // to any expected number.
        test::TempDir scratch;
        Files::write_text(Files::join(scratch.path(), MAIN), text);
        SaveManager m;
        m.save_dir = scratch.path();
        if (!m.load_game()) return std::nullopt;
        return m.data.coins;
    }

    // A fixed id tells a profile planted by a test from a newly made one, whose id must differ.
    static constexpr const char* ID = "00112233445566778899aabb";
    // Tests that set no save_dir rely on a new manager pointing at the save folder in here.
    test::TempUserDir user;
    test::TempContent content;
};

TEST_F(SaveManagerTest, AFirstStartMakesAndSavesANewProfileThenTheSecondSaveKeepsABackup) {
    SaveManager m;
    int loaded = 0;
    m.profile_loaded.connect([&] { ++loaded; });
    // The counters may already stand above zero, so the test compares them before and after the
    // load.
    const int errors = Log::error_count(), warns = Log::warn_count();
    // False means that no stored profile was loaded, not that the start failed: a new one is made
    // and written at once.
    EXPECT_FALSE(m.load_game());
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(PlayerData::is_valid_player_id(m.data.player_id));
    EXPECT_TRUE(Files::exists(path(MAIN)));
    EXPECT_FALSE(Files::exists(path(BACKUP)));
    EXPECT_FALSE(Files::exists(path(TEMP)));
    EXPECT_EQ(Log::error_count(), errors);
    EXPECT_EQ(Log::warn_count(), warns);

    commit_generation(m, 50);
    // The load's own save had no earlier main file to keep. This commit does, so generation 0
    // moves to the backup and 50 becomes the main file.
    EXPECT_EQ(generation_in(read(BACKUP)), 0);
    EXPECT_EQ(generation_in(read(MAIN)), 50);

    SaveManager again;
    EXPECT_TRUE(again.load_game());
    EXPECT_EQ(again.data, m.data);
    EXPECT_EQ(again.recoveries(), 0);
}

TEST_F(SaveManagerTest, TheEnvelopeCarriesTheChecksumOfThePayloadText) {
    SaveManager m;
    m.load_game();
    // The accent and the quotes need care in JSON text, which is then escaped once more as a
    // string inside the envelope.
    m.data.player_name = "Zo\u00eb \"Flash\"";
    ASSERT_TRUE(m.commit());
    Json envelope;
    std::string error;
    ASSERT_TRUE(JsonText::parse(read(MAIN), envelope, error));
    EXPECT_EQ(envelope["format"], 1);
    EXPECT_EQ(envelope["schema"], 1);
    // The payload is a string holding JSON, not a nested object, so the checksum covers exact
    // bytes and does not depend on how a parser would write the object again.
    const std::string payload = envelope["payload"].get<std::string>();
    EXPECT_EQ(envelope["checksum"].get<std::string>(), Crypto::sha256_hex(payload));
    EXPECT_EQ(payload, m.data.to_dict().dump());

    // The format field lies outside the payload, so changing it leaves the checksum valid.
    envelope["format"] = 7;  // not tested on load
    write(MAIN, envelope.dump());
    SaveManager again;
    EXPECT_TRUE(again.load_game());
    EXPECT_EQ(again.data.player_name, "Zo\u00eb \"Flash\"");
    EXPECT_EQ(again.recoveries(), 0);
}

TEST_F(SaveManagerTest, CommitAnnouncesThenWritesAndClearsTheDirtyFlag) {
    SaveManager m;
    m.load_game();
    std::vector<std::string> events;
    m.changed.connect([&] { events.push_back(read(MAIN).empty() ? "changed" : "changed, old file"); });
    m.saved.connect([&] { events.push_back("saved"); });
    // True with a clean flag too: having nothing to save counts as success, and no signal is sent.
    EXPECT_TRUE(m.save_if_dirty());
    EXPECT_TRUE(events.empty()) << "nothing to save";

    m.mark_dirty();
    EXPECT_TRUE(m.is_dirty());
    EXPECT_TRUE(m.save_if_dirty());
    EXPECT_FALSE(m.is_dirty());
    // Changed without mark_dirty: commit writes whether or not the flag was set before.
    m.data.coins = 9;
    EXPECT_TRUE(m.commit());
    // The first "saved" comes from save_if_dirty, which announces no change; the pair after it
    // comes from commit.
    EXPECT_EQ(events, (std::vector<std::string>{"saved", "changed, old file", "saved"}));
    EXPECT_EQ(generation_in(read(MAIN)), 9);
}

TEST_F(SaveManagerTest, AFailedWriteChangesNoFileAndStaysDirtyForTheNextChance) {
    SaveManager m;
    m.load_game();
    commit_generation(m, 1);
    commit_generation(m, 2);
    const std::string main_before = read(MAIN), backup_before = read(BACKUP);
    std::filesystem::create_directory(path(TEMP));  // the temporary file cannot be opened

    m.data.coins = 3;
    EXPECT_FALSE(m.commit());
    EXPECT_TRUE(m.is_dirty());
    EXPECT_EQ(read(MAIN), main_before);
    EXPECT_EQ(read(BACKUP), backup_before);
    // Error 21 is EISDIR on Linux: the open met the directory made above.
    EXPECT_TRUE(logged("[ERROR] [SaveManager] Could not write " + path(TEMP) + " (error 21)"));

    std::filesystem::remove(path(TEMP));
    // This depends on the flag left by the failed commit. Had it been cleared, the call would
    // return true without writing and the main file would still hold generation 2.
    EXPECT_TRUE(m.save_if_dirty());
    EXPECT_EQ(generation_in(read(MAIN)), 3);
}

// Damage done to one file of the three, each in turn.
struct Damage {
    const char* name;
    std::string (*apply)(const std::string& text);
    const char* log_reason;  // the line's end after the path; empty for the checksum warning
};

// Inside the envelope the payload's quotes are escaped, so the search text is the eight characters
// coins\": and the digit follows it. Flipping the lowest bit of an ASCII digit gives another
// digit, 2 becoming 3, so the JSON stays well formed and just the checksum can tell.
std::string flip_payload_byte(const std::string& text) {
    std::string out = text;
    const std::size_t at = out.find("coins\\\":") + 8;  // a digit inside the payload text
    out[at] = static_cast<char>(out[at] ^ 1);
    return out;
}
std::string truncate_half(const std::string& text) { return text.substr(0, text.size() / 2); }
std::string not_json(const std::string&) { return "profile, but not as you know it"; }
// Skips the 12 characters of the key and opening quote, then swaps the 64 hex digits of one
// SHA-256 for those of another. The length and form stay right, so the comparison itself has to
// fail.
std::string wrong_checksum(const std::string& text) {
    std::string out = text;
    const std::size_t at = out.find("\"checksum\":\"") + 12;
    out.replace(at, 64, Crypto::sha256_hex("something else"));
    return out;
}
std::string empty(const std::string&) { return ""; }

// The two entries with an empty reason still parse and fail at the checksum; the other three are
// turned down before it.
const Damage DAMAGES[] = {
    {"flipped payload byte", flip_payload_byte, ""},
    {"truncated", truncate_half, "not JSON"},
    {"not JSON", not_json, "not JSON"},
    {"wrong checksum", wrong_checksum, ""},
    {"empty", empty, "empty"},
};

// Traces the three files through a load and the next save. With the main file damaged, the load
// takes 3 from the temporary file, and the save of 4 sets the main file aside and makes 3 the
// backup. With either other file damaged, the main file's 2 is loaded and becomes the backup,
// replacing whatever was there. Either way two good generations remain: 4 and the one loaded.
TEST_F(SaveManagerTest, RecoveryPicksTheFirstGoodFileKeepsTheDamagedOneAndLeavesTwoGoodGenerations) {
    struct Case {
        const char* damaged;
        std::int64_t loaded;     // generation the load gives
        std::int64_t kept_backup;  // generation in the backup after the next save
    };
    // The backup holds generation 1, the main file 2, and a temporary file 3 whose promotion
    // never happened.
    const Case cases[] = {{MAIN, 3, 3}, {TEMP, 2, 2}, {BACKUP, 2, 2}};
    for (const Damage& damage : DAMAGES) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(damage.name) + " " + c.damaged);
            // Clears the previous round's files, above all the set-aside one, which would
            // otherwise carry over into this case.
            std::filesystem::remove_all(user.path(SaveManager::SAVE_FOLDER));
            write(BACKUP, envelope_of(1));
            write(MAIN, envelope_of(2));
            write(TEMP, envelope_of(3));
            const std::string bad = damage.apply(read(c.damaged));
            write(c.damaged, bad);
            const int recoveries_logged = Log::warn_count();

            SaveManager m;
            ASSERT_TRUE(m.load_game());
            EXPECT_EQ(m.data.coins, c.loaded);
            // Loading changes nothing on disk here; the damaged file is moved or replaced by the
            // next save.
            EXPECT_EQ(read(c.damaged), bad) << "the load keeps the damaged file";
            // Compares pointers, not text. It works because the cases take their names from the
            // same MAIN constant.
            const bool recovered = c.damaged == MAIN;
            EXPECT_EQ(m.recoveries(), recovered ? 1 : 0);
            if (recovered) {
                const std::string reason = *damage.log_reason ? std::string("Damaged save file ") + path(MAIN) + ": " + damage.log_reason
                                                              : "Wrong checksum in " + path(MAIN);
                EXPECT_TRUE(logged("[WARN] [SaveManager] " + reason));
                EXPECT_TRUE(logged("[WARN] [SaveManager] Profile recovered from profile.tmp"));
            } else {
                EXPECT_EQ(Log::warn_count(), recoveries_logged) << "a good main file is all the load reads";
            }

            commit_generation(m, 4);
            EXPECT_EQ(generation_in(read(MAIN)), 4);
            EXPECT_EQ(generation_in(read(BACKUP)), c.kept_backup);
            EXPECT_FALSE(Files::exists(path(TEMP)));
            if (recovered) {
                EXPECT_EQ(read(CORRUPT), bad) << "a damaged main file is set aside, not made the backup";
            }
        }
    }
}

// Two faults in a row, with one save between them. If that save moved the damaged main file over
// the backup, generation 1 would be gone, and the second fault would leave no file that verifies.
TEST_F(SaveManagerTest, AfterRecoveringFromTheBackupOneMoreFaultStillLosesNothing) {
    SaveManager first;
    first.load_game();
    commit_generation(first, 1);
    commit_generation(first, 2);
    // Turns generation 2 into a believable 3, so the coins expected below also show that the
    // altered number was not taken.
    write(MAIN, flip_payload_byte(read(MAIN)));

    SaveManager m;
    ASSERT_TRUE(m.load_game());
    EXPECT_EQ(m.data.coins, 1);
    EXPECT_TRUE(logged("[WARN] [SaveManager] Wrong checksum in " + path(MAIN)));
    EXPECT_TRUE(logged("[WARN] [SaveManager] Profile recovered from profile.bak"));
    commit_generation(m, 5);
    EXPECT_EQ(generation_in(read(BACKUP)), 1) << "the good backup survives the save after a recovery";

    write(MAIN, truncate_half(read(MAIN)));
    SaveManager after_second_fault;
    ASSERT_TRUE(after_second_fault.load_game());
    EXPECT_EQ(after_second_fault.data.coins, 1);
}

TEST_F(SaveManagerTest, WithoutTheMainFileTheNewerTemporaryFileWinsAndTheNextSaveKeepsIt) {
    write(BACKUP, envelope_of(1));
    write(TEMP, envelope_of(2));
    SaveManager m;
    ASSERT_TRUE(m.load_game());
    EXPECT_EQ(m.data.coins, 2);
    EXPECT_TRUE(logged("[WARN] [SaveManager] Profile recovered from profile.tmp"));

    // The recovered file is an interrupted save: it becomes the backup, not scrap for the next write.
    commit_generation(m, 3);
    EXPECT_EQ(generation_in(read(MAIN)), 3);
    EXPECT_EQ(generation_in(read(BACKUP)), 2);
    // There was no main file, so there was nothing damaged to set aside.
    EXPECT_FALSE(Files::exists(path(CORRUPT)));
}

TEST_F(SaveManagerTest, WhenNothingVerifiesTheMainFileIsSetAsideAndANewProfileSaved) {
    write(MAIN, "garbage");
    write(TEMP, "");
    // Well-formed and carrying the fixed id, so the id check below shows that its payload was not
    // used despite the bad checksum.
    write(BACKUP, wrong_checksum(envelope_of(1)));
    SaveManager m;
    int loaded = 0;
    m.profile_loaded.connect([&] { ++loaded; });
    EXPECT_FALSE(m.load_game());
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(logged("[ERROR] [SaveManager] All save files are corrupt; creating a new profile"));
    EXPECT_EQ(read(CORRUPT), "garbage");
    EXPECT_NE(m.data.player_id, ID);
    // The new profile is already on disk when load_game returns; no commit was made here.
    EXPECT_EQ(generation_in(read(MAIN)), 0);
}

// Each load runs in a child with a time and memory limit: before the files were checked, a pipe
// hung the start and /dev/zero grew memory until the program aborted.
TEST_F(SaveManagerTest, APipeADeviceAFolderOrAGiantFileInPlaceOfTheProfileIsDamagedAndRecovered) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        // Gets the main file's path and must create something there; the save folder has to exist
        // by then.
        std::function<void(const std::string&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"pipe", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, "not a regular file"},
        {"link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "not a regular file"},
        {"folder", [](const std::string& p) { fs::create_directory(p); }, "not a regular file"},
        {"giant file", [](const std::string& p) {
             // resize_file needs an existing file, so a one-byte file is made first and then
             // stretched to one byte past the limit.
             Files::write_text(p, "{");
             fs::resize_file(p, SaveManager::MAX_FILE_BYTES + 1);  // sparse: nothing is written
         }, "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(user.path(SaveManager::SAVE_FOLDER));
        // Comes before make because it also creates the save folder, besides giving the load a
        // profile to recover.
        write(BACKUP, envelope_of(1));
        c.make(path(MAIN));
        // Must come before the fork, which copies the log's state into the child. The checks below
        // read lines that the child logs.
        Log::shutdown();
        test::ChildProcess child([] {
            // One GiB of address space, set inside the child so that the test process keeps its
            // own limits.
            test::ChildProcess::limit_memory(1ull << 30);
            SaveManager m;
            // The whole condition chooses the code: 0 needs both a true load and the backup's
            // coins, and anything else gives 1.
            return m.load_game() && m.data.coins == 1 ? 0 : 1;
        });
        const test::ChildProcess::Outcome out = child.wait_for(std::chrono::seconds(20));
        EXPECT_EQ(out.end, test::ChildProcess::End::EXITED) << "the load hung or crashed";
        EXPECT_EQ(out.code, 0) << "the backup was not loaded";
        EXPECT_TRUE(logged(std::string("[WARN] [SaveManager] Damaged save file ") + path(MAIN) + ": " + c.reason));
        EXPECT_TRUE(logged("[WARN] [SaveManager] Profile recovered from profile.bak"));
    }
}

// Root reads every file, so the child drops to an unprivileged user for these two.
class UnreadableSaveTest : public SaveManagerTest {
protected:
    // Everything of the test's user folder open to the child, but the save files under test.
    void open_user_folder_to_the_child() const {
        namespace fs = std::filesystem;
        // Shut down before the child is forked and before the loop below, which also opens the
        // files outside the save folder, so that an unprivileged child can write there.
        Log::shutdown();
        fs::permissions(user.path(""), fs::perms::all);
        for (const auto& entry : fs::recursive_directory_iterator(user.path(""))) {
            // Files directly in the save folder keep their permissions, as the tests set those
            // themselves.
            if (entry.path().parent_path() != user.path(SaveManager::SAVE_FOLDER)) fs::permissions(entry.path(), fs::perms::all);
        }
        // In a folder it can write to, a process may replace a file it cannot read. Until a test
        // closes the folder again, keeping the old profile is therefore up to SaveManager, not to
        // the file system.
        fs::permissions(user.path(SaveManager::SAVE_FOLDER), fs::perms::all);
    }
    // 0 when the child loaded no profile and refused to save the new one.
    static int load_and_try_to_save() {
        SaveManager m;
        if (m.load_game()) return 1;
        m.data.coins = 5;
        // Code 2 is a save that went through and 1 a profile that was loaded, so the caller can
        // say which of the two happened.
        return m.commit() ? 2 : 0;
    }
    void expect_child_refused_to_save() const {
        // True drops a child of root to an unprivileged user. When the tests run as another user,
        // the child keeps that user, and the permissions set by the test deny it the read.
        test::ChildProcess child(load_and_try_to_save, true);
        const test::ChildProcess::Outcome out = child.wait_for(std::chrono::seconds(20));
        ASSERT_EQ(out.end, test::ChildProcess::End::EXITED);
        // Checked before the code is read as a verdict; otherwise a failed setup would be reported
        // as a saved profile.
        ASSERT_NE(out.code, test::ChildProcess::SETUP_FAILED) << "could not drop to an unprivileged user";
        EXPECT_EQ(out.code, 0) << (out.code == 1 ? "a profile was loaded" : "the new profile was saved");
    }
};

TEST_F(UnreadableSaveTest, AProfileThatExistsButCannotBeReadIsNeverOverwrittenByANewOne) {
    const std::string original = envelope_of(7);
    write(MAIN, original);
    open_user_folder_to_the_child();
    // Write permission alone: neither the owner nor the unprivileged child can read the file, yet
    // it plainly exists.
    std::filesystem::permissions(path(MAIN), std::filesystem::perms::owner_write);

    expect_child_refused_to_save();
    // Gives the read right back first, as the parent may not be root and has to compare the
    // content.
    std::filesystem::permissions(path(MAIN), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(read(MAIN), original);
    // An unreadable file is not a damaged one: it is not set aside, and the refused save leaves no
    // temporary file either.
    EXPECT_FALSE(Files::exists(path(CORRUPT)));
    EXPECT_FALSE(Files::exists(path(TEMP)));
    EXPECT_TRUE(logged("[ERROR] [SaveManager] Cannot read the save file " + path(MAIN) + " (access denied)"));
    EXPECT_TRUE(logged("[ERROR] [SaveManager] Save files in " + user.path(SaveManager::SAVE_FOLDER) +
                       " cannot be read; playing a new profile that will not be saved over them"));
    EXPECT_TRUE(logged("[ERROR] [SaveManager] Not saving: the save files in " + user.path(SaveManager::SAVE_FOLDER) +
                       " could not be read"));
}

TEST_F(UnreadableSaveTest, AnUnreadableSaveFolderIsSaidInTheLogAndNotTakenForAFirstRun) {
    const std::string original = envelope_of(7);
    write(MAIN, original);
    open_user_folder_to_the_child();
    const std::string folder = user.path(SaveManager::SAVE_FOLDER);
    // Must follow the helper, which opens this folder. Without any rights on it the child cannot
    // even see whether files are inside, which could pass for an empty folder.
    std::filesystem::permissions(folder, std::filesystem::perms::none);

    expect_child_refused_to_save();
    // Restored before the parent looks inside; without it, a parent that is not root could not
    // reach the file.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    EXPECT_EQ(read(MAIN), original);
    EXPECT_TRUE(logged("[ERROR] [SaveManager] The save folder " + folder + " cannot be read (access denied)"));
    EXPECT_TRUE(logged("[ERROR] [SaveManager] Save files in " + folder +
                       " cannot be read; playing a new profile that will not be saved over them"));
}

TEST_F(SaveManagerTest, LoadingAddsDefaultUnlocksAndRepairsTheSelection) {
    // The first vehicle and the first track keep the ids their types start with, which the
    // expectations below show as rookie and valle_rojo.
    VehicleData rookie, falcon;
    rookie.unlocked_by_default = true;
    falcon.id = "falcon";
    falcon.price = 900;
    content.write_record("vehicles", "rookie.json", rookie);
    content.write_record("vehicles", "falcon.json", falcon);
    TrackData valle, noche;
    valle.unlocked_by_default = true;
    noche.id = "noche";
    noche.unlocked_by_default = true;
    noche.order = 1;
    content.write_record("tracks", "valle.json", valle);
    content.write_record("tracks", "noche.json", noche);

    PlayerData stored;
    stored.player_id = ID;
    // Owns falcon but not the default rookie, and selects a vehicle the catalogue lacks. The track
    // side is the valid counterpart: an unlocked track is selected and should stay.
    stored.unlocked_vehicles = {"falcon"};
    stored.selected_vehicle = "ghost_bike";
    stored.unlocked_tracks = {"noche"};
    stored.selected_track = "noche";
    SaveManager writer;
    writer.data = stored;
    writer.save_game();

    SaveManager m;
    ASSERT_TRUE(m.load_game());
    // Missing defaults are added behind what the player has. The track noche is a default too but
    // already owned, so it does not appear twice.
    EXPECT_EQ(m.data.unlocked_vehicles, (std::vector<std::string>{"falcon", "rookie"}));
    EXPECT_EQ(m.data.selected_vehicle, "falcon");
    EXPECT_EQ(m.data.unlocked_tracks, (std::vector<std::string>{"noche", "valle_rojo"}));
    EXPECT_EQ(m.data.selected_track, "noche");
}

TEST_F(SaveManagerTest, ResettingClearsOnlyFoldersInsideTheUserDataFolder) {
    test::TempDir outside;
    Files::write_text(outside.file("precious.txt"), "keep me");
    std::filesystem::create_directories(user.path("elsewhere"));
    std::filesystem::create_directory_symlink(outside.path(), user.path("link_out"));
    Files::write_text(user.path("top.txt"), "keep me too");

    SaveManager m;
    // Spelling alone does not decide. "save/.." is the user folder itself, "elsewhere/../.." is
    // its parent, and link_out lies inside by name but leads outside.
    const std::string refused[] = {
        outside.path(),
        user.path(""),
        user.path("save/.."),
        user.path("elsewhere/../.."),
        user.path("link_out"),
        "/",
    };
    for (const std::string& dir : refused) {
        const int errors = Log::error_count();
        EXPECT_FALSE(m.reset_directory(dir)) << dir;
        EXPECT_EQ(Log::error_count(), errors + 1) << dir;
    }
    EXPECT_TRUE(Files::exists(outside.file("precious.txt")));
    EXPECT_TRUE(Files::exists(user.path("top.txt")));
    EXPECT_EQ(m.save_dir, user.path("save")) << "a refused reset changes nothing";

    const std::string dev = user.path("dev_save");
    ASSERT_FALSE(m.use_directory(dev)) << "a fresh folder gives a new profile";
    // Leaves a main file with 70 and a backup with 0, so the reset has both to clear along with
    // the stray file.
    commit_generation(m, 70);
    Files::write_text(Files::join(dev, "notes.txt"), "x");
    std::filesystem::create_directory(Files::join(dev, "sub"));
    // False as for a refusal, but here it is the result of loading a cleared folder. The coins
    // back at 0 and the missing files tell the two apart.
    EXPECT_FALSE(m.reset_directory(dev));
    EXPECT_EQ(m.data.coins, 0);
    EXPECT_FALSE(Files::exists(Files::join(dev, "notes.txt")));
    EXPECT_FALSE(Files::exists(Files::join(dev, BACKUP)));
    // The reset removes files lying directly in the folder and leaves subfolders alone.
    EXPECT_TRUE(Files::is_dir(Files::join(dev, "sub")));
    EXPECT_EQ(m.recoveries(), 0);
}

TEST_F(SaveManagerTest, UseDirectoryLoadsFromTheNewFolder) {
    const std::string other = user.path("other");
    {
        // The writer is gone before the second manager exists, so the coins can reach that one
        // through the file alone.
        SaveManager writer;
        writer.save_dir = other;
        writer.data.player_id = ID;
        writer.data.coins = 33;
        writer.save_game();
    }
    SaveManager m;
    EXPECT_TRUE(m.use_directory(other));
    EXPECT_EQ(m.save_dir, other);
    EXPECT_EQ(m.data.coins, 33);
}

TEST_F(SaveManagerTest, TheSingletonLoadsWhenItEntersTheTreeAndKeepsRunningWhilePaused) {
    // The manager that envelope_of makes is destroyed before it returns, so the one created below
    // is the first alive and becomes the singleton.
    write(MAIN, envelope_of(12));
    SceneTree tree;
    auto owned = std::make_unique<SaveManager>();
    SaveManager* m = owned.get();
    EXPECT_EQ(SaveManager::instance(), m);
    SaveManager second;
    EXPECT_EQ(SaveManager::instance(), m) << "the first one made stays the singleton";
    // No load_game call appears here: entering the tree loads the file, which must therefore be
    // written beforehand. Ownership passes to the tree, and m stays a plain pointer for looking at
    // it.
    tree.root()->add_child(std::move(owned));
    EXPECT_EQ(m->data.coins, 12);
    tree.set_paused(true);
    EXPECT_TRUE(m->can_process());
    tree.root()->remove_child(m);
    // Null although second is still alive: the role is not handed on to another manager.
    EXPECT_EQ(SaveManager::instance(), nullptr);
}

}  // namespace
}  // namespace zk
