/*
 * Times writing and reading back a filled profile through the save manager. Each benchmark
 * declares its folder before its manager, so saves go to a temporary directory while the manager
 * lives, and the folder, destroyed last, puts the old directory back. The load benchmark must
 * commit before its timed loop, as it reads what those commits wrote.
 */
#include "data/GameData.h"
#include "engine/os/OS.h"
#include "save/SaveManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

namespace {

// A user folder of the bench's own on the machine's disk, so the durable writes hit real storage
// and the player's files are never touched.
class BenchFolder {
public:
    // The current user directory is read here, before the body redirects it; read any later, the
    // destructor would restore the temporary path.
    BenchFolder() : _saved_user_dir(zk::OS::user_data_dir()) {
        std::random_device rd;
        _path = std::filesystem::temp_directory_path() / ("zk_bench_" + std::to_string(rd()));
        std::filesystem::create_directories(_path / "content");
        zk::OS::set_user_data_dir(_path.string());
        zk::GameData::set_content_root((_path / "content").string());
    }
    ~BenchFolder() {
        zk::GameData::set_content_root("");
        zk::OS::set_user_data_dir(_saved_user_dir);
        std::error_code ec;
        // The overload with an error code keeps a failed deletion from throwing out of the
        // destructor.
        std::filesystem::remove_all(_path, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

private:
    std::string _saved_user_dir;
    std::filesystem::path _path;
};

// A long-played profile: every bike owned, upgraded and painted, every track raced.
zk::PlayerData full_profile() {
    zk::PlayerData p = zk::PlayerData::new_profile();
    p.player_name = "Night Rider";
    p.coins = 123456;
    for (int b = 0; b < 12; ++b) {
        const std::string bike = "bike_" + std::to_string(b);
        p.unlocked_vehicles.push_back(bike);
        for (const char* upgrade : {"engine", "exhaust", "frame", "tyres", "suspension", "brakes"}) {
            // Levels run from 0 to 5 and are the same for all six parts of a bike: bike_0 gets 3,
            // bike_3 gets 0.
            p.upgrades[bike][upgrade] = (b + 3) % 6;
        }
        p.customization[bike] = {b % 9, (b * 5) % 9};
    }
    for (int t = 0; t < 24; ++t) {
        const std::string track = "track_" + std::to_string(t);
        p.unlocked_tracks.push_back(track);
        p.records[track] = {61.25 + t * 3.5, "bike_" + std::to_string(t % 12), "2024-05-17"};
    }
    p.stats = {412, 380, 977, 250000, 120, 260};
    return p;
}

void BM_SaveCommitDurable(benchmark::State& state) {
    BenchFolder folder;
    zk::SaveManager manager;
    manager.data = full_profile();
    for (auto _ : state) {
        // Changes the profile, so no commit writes the same data as the one before.
        ++manager.data.coins;
        if (!manager.commit()) state.SkipWithError("commit failed");
    }
}
BENCHMARK(BM_SaveCommitDurable)->Unit(benchmark::kMillisecond);

void BM_SaveLoadVerified(benchmark::State& state) {
    BenchFolder folder;
    zk::SaveManager manager;
    manager.data = full_profile();
    manager.commit();
    manager.commit();  // a backup too, as in play
    for (auto _ : state) {
        if (!manager.load_game()) state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_SaveLoadVerified)->Unit(benchmark::kMillisecond);

}  // namespace
