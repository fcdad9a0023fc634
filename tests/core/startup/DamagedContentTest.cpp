// Damaged copies of the real content records, one value at a time: each copy is refused when it
// is loaded, naming its file and field, or it loads and a race on it runs ten seconds with no
// crash, hang or NaN. Every copy runs in a child process of its own, a few at a time, so a
// crash or a hang counts as an outcome instead of ending the run.
#include "RaceRun.h"

#include "data/GameData.h"
#include "engine/os/Files.h"
#include "engine/os/OS.h"
#include "race/scenes/OfflineRace.h"
#include "save/SaveManager.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "vehicles/Chassis.h"
#include "vehicles/Motorcycle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <list>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace zk {
namespace {

namespace fs = std::filesystem;
using test::ChildProcess;

constexpr double RACE_SECONDS = 10.0;
constexpr int PARALLEL = 4;
#ifdef __SANITIZE_ADDRESS__
constexpr auto HANG_LIMIT = std::chrono::seconds(240);
#else
constexpr auto HANG_LIMIT = std::chrono::seconds(60);
#endif
constexpr rlim_t MEMORY_LIMIT = 3ull << 30;

// What each child reports through its exit code.
enum Report { RACED = 0, REFUSED = 10, REFUSED_UNNAMED = 11, NOT_A_NUMBER = 12, NO_RACE = 13 };

// The values every number of a record is damaged with: beyond any range, far below zero, zero,
// next to nothing, and the largest 32-bit integer.
const double BAD_VALUES[] = {1e300, -1e9, 0.0, 1e-6, 2147483647.0};
// Values at the ends of what the game accepts, where the riding is most likely to break down.
const std::map<std::string, std::vector<double>> EDGE_VALUES = {
    {"vehicles/weight", {1.0, 1000.0}},          {"vehicles/wheel_radius", {5.0, 200.0}},
    {"vehicles/wheelbase", {20.0, 1000.0}},      {"vehicles/max_speed", {20000.0}},
    {"vehicles/torque", {2e6}},                  {"vehicles/brake_power", {2e6}},
    {"vehicles/susp_stiffness", {10000.0}},      {"vehicles/susp_compression", {10000.0}},
    {"vehicles/susp_rebound", {10000.0}},        {"vehicles/susp_travel", {200.0}},
    {"vehicles/air_control", {100.0}},           {"vehicles/grip", {10.0}},
    {"vehicles/acceleration", {1.0}},            {"vehicles/stability", {1.0}},
    {"terrains/grip", {10.0}},                   {"terrains/rolling_resistance", {10.0}},
    {"terrains/drive_efficiency", {2.0}},        {"terrains/roughness", {50.0}},
    {"terrains/bounce", {1.0}},                  {"terrains/spray_weight", {-5000.0, 5000.0}},
    {"tracks/wind", {-1000.0, 1000.0}},          {"tracks/gravity_scale", {0.05, 2.0}},
    {"tracks/fuel_drain", {10.0}},               {"tracks/mountain", {10000.0}},
    {"tracks/start_length", {20000.0}},          {"tracks/end_length", {20000.0}},
    {"tracks/checkpoint_spacing", {500.0}},      {"tracks/coins_per_group", {50.0}},
    {"tracks/coin_spacing", {1000.0}},           {"tracks/coin_height", {-10000.0, 10000.0}},
    {"tracks/nitro_height", {-10000.0, 10000.0}}, {"tracks/laps", {10.0}},
    {"tracks/segments[0].length", {20000.0}},    {"tracks/segments[0].amount", {-10000.0, 10000.0}},
    {"tracks/segments[0].count", {100.0}},       {"tracks/zones[0].start_x", {-1e6, 1e6}},
    {"upgrades/max_level", {20.0}},              {"upgrades/mods[engine_torque]", {-0.1, 0.4}},
    {"upgrades/mods[max_speed]", {-0.1, 0.4}},   {"upgrades/adds[stability]", {-0.2, 0.2}},
};

struct Damage {
    std::string folder;  // "vehicles", "terrains", "tracks" or "upgrades"
    std::string file;
    std::string field;   // as a refusal names it: "weight", "segments[0].length", "props[3]"
    Json::json_pointer pointer;
    double value;
    std::vector<std::string> race_args;
};

std::string content_root() { return OS::resource_path("data"); }

Damage base_of(std::string folder, std::string file, std::vector<std::string> race_args) {
    Damage d;
    d.folder = std::move(folder);
    d.file = std::move(file);
    d.value = 0.0;
    d.race_args = std::move(race_args);
    return d;
}

Json read_record(const std::string& folder, const std::string& file) {
    std::string text, error;
    Json j;
    Files::read_text(Files::join(Files::join(content_root(), folder), file), text);
    EXPECT_TRUE(JsonText::parse(text, j, error)) << folder << "/" << file << ": " << error;
    return j;
}

// The values of a packed array's first entry, of a colour's first channel, or of every number of
// a list's first nested record.
void add_damages(std::vector<Damage>& out, const Damage& base, const Json& fields, std::size_t packed_stride) {
    for (const auto& [key, value] : fields.items()) {
        const Json::json_pointer at = Json::json_pointer("/fields") / key;
        std::vector<std::pair<std::string, Json::json_pointer>> targets;
        if (value.is_number() && !value.is_boolean()) {
            targets.push_back({key, at});
        } else if (value.is_array() && !value.empty() && value[0].is_object()) {
            for (const auto& [sub, v] : value[0].items()) {
                if (v.is_number()) targets.push_back({key + "[0]." + sub, at / 0 / sub});
            }
        } else if (value.is_array() && !value.empty()) {
            const bool colour = value.size() == 4 && key.find("color") != std::string::npos;
            const bool packed = !colour && key != "costs";
            const std::size_t n = packed ? std::min(value.size(), packed_stride) : 1;
            for (std::size_t i = 0; i < n; ++i) targets.push_back({colour ? key : key + "[" + std::to_string(i) + "]", at / i});
        } else if (value.is_object()) {
            for (const auto& [sub, v] : value.items()) {
                if (v.is_number()) targets.push_back({key + "[" + sub + "]", at / sub});
            }
        }
        for (const auto& [field, pointer] : targets) {
            std::vector<double> values(std::begin(BAD_VALUES), std::end(BAD_VALUES));
            if (const auto edges = EDGE_VALUES.find(base.folder + "/" + field); edges != EDGE_VALUES.end()) {
                values.insert(values.end(), edges->second.begin(), edges->second.end());
            }
            for (const double bad : values) {
                Damage d = base;
                d.field = field;
                d.pointer = pointer;
                d.value = bad;
                out.push_back(d);
            }
        }
    }
}

// Every number of one bike, one terrain, one upgrade and the plain fields of one track; each
// packed array on a track that has entries in it.
std::vector<Damage> all_damages() {
    std::vector<Damage> out;
    const std::vector<std::string> practice = {"--race", "--track=practica", "--bike=rookie"};
    add_damages(out, base_of("vehicles", "rookie.json", practice), read_record("vehicles", "rookie.json")["fields"], 1);
    add_damages(out, base_of("terrains", "dirt.json", practice), read_record("terrains", "dirt.json")["fields"], 1);
    add_damages(out, base_of("upgrades", "engine.json", practice), read_record("upgrades", "engine.json")["fields"], 1);
    add_damages(out, base_of("upgrades", "stability.json", practice),
                read_record("upgrades", "stability.json")["fields"], 1);
    Json plain = read_record("tracks", "practica.json")["fields"];
    for (const char* packed : {"props", "tunnels", "bridges", "shortcuts"}) plain.erase(packed);
    add_damages(out, base_of("tracks", "practica.json", practice), plain, 1);
    const std::map<std::string, std::pair<std::string, std::size_t>> packed = {
        {"props", {"sky_islands.json", TrackData::PROP_STRIDE}},
        {"tunnels", {"crystal_caverns.json", TrackData::TUNNEL_STRIDE}},
        {"bridges", {"sky_islands.json", TrackData::BRIDGE_STRIDE}},
        {"shortcuts", {"frozen_peaks.json", TrackData::SHORTCUT_STRIDE}},
    };
    for (const auto& [key, where] : packed) {
        const Json fields = read_record("tracks", where.first)["fields"];
        const std::string track = where.first.substr(0, where.first.size() - 5);
        add_damages(out, base_of("tracks", where.first, {"--race", "--track=" + track, "--bike=rookie"}),
                    Json{{key, fields[key]}}, where.second);
    }
    return out;
}

// A copy of the whole catalogue with the one damaged value in it.
void write_damaged_copy(const Damage& d, const std::string& root) {
    fs::copy(content_root(), root, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    Json record = read_record(d.folder, d.file);
    record[d.pointer] = d.value;
    Files::write_text(Files::join(Files::join(root, d.folder), d.file), record.dump(2));
}

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

bool record_loaded(const Damage& d, const std::string& id) {
    if (d.folder == "vehicles") return GameData::vehicles().count(id) > 0;
    if (d.folder == "terrains") return GameData::terrains().count(id) > 0;
    if (d.folder == "upgrades") return GameData::upgrades().count(id) > 0;
    return GameData::tracks().count(id) > 0;
}

// In the child: load, and race when the record came through.
int load_and_race(const Damage& d, const std::string& root) {
    ChildProcess::limit_memory(MEMORY_LIMIT);
    GameData::set_content_root(root);
    test::RaceRun run(d.race_args);
    const std::string id = d.file.substr(0, d.file.size() - 5);
    if (!record_loaded(d, id)) {
        // The refusal's line names the file and the field; a rule across fields (a packed array's
        // entries, an upgrade's top level) names the field among the others.
        const std::string log = run.user.log_text();
        const std::size_t line = log.find(d.file + ": ");
        const std::string refusal = line == std::string::npos ? "" : log.substr(line, log.find('\n', line) - line);
        return refusal.find(d.field.substr(0, d.field.find_first_of("[."))) != std::string::npos ? REFUSED : REFUSED_UNNAMED;
    }
    // Every upgrade at its top, so a damaged one takes effect.
    SaveManager& save = *SaveManager::instance();
    for (const auto& [upgrade_id, upgrade] : GameData::upgrades()) save.data.upgrades["rookie"][upgrade_id] = upgrade->max_level;
    if (!run.wait_for_race()) return NO_RACE;
    for (double t = 0.0; t < RACE_SECONDS; t += test::RaceRun::FRAME) {
        run.frame();
        const OfflineRace* race = run.scene();
        if (race == nullptr) return NO_RACE;
        const Chassis& chassis = *race->moto->chassis();
        if (!finite(chassis.global_position()) || !finite(chassis.linear_velocity) ||
            !std::isfinite(chassis.global_rotation())) {
            return NOT_A_NUMBER;
        }
    }
    return RACED;
}

std::string describe(const Damage& d) {
    return d.folder + "/" + d.file + " " + d.field + " = " + Log::fmt("%g", d.value);
}

struct Running {
    std::unique_ptr<test::TempDir> root;
    std::unique_ptr<ChildProcess> child;
    const Damage* damage;
    ChildProcess::Clock::time_point deadline;
};

TEST(DamagedContent, EveryDamagedRecordIsRefusedOrRacesTenSecondsWithoutCrashHangOrNaN) {
    const std::vector<Damage> damages = all_damages();
    ASSERT_GT(damages.size(), 100u);
    std::map<std::string, int> counts;
    std::vector<std::string> faults;
    std::list<Running> running;
    std::size_t next = 0;
    while (next < damages.size() || !running.empty()) {
        while (next < damages.size() && running.size() < PARALLEL) {
            Running r;
            r.damage = &damages[next++];
            r.root = std::make_unique<test::TempDir>();
            write_damaged_copy(*r.damage, r.root->path());
            const Damage* d = r.damage;
            const std::string root = r.root->path();
            r.child = std::make_unique<ChildProcess>([d, root] { return load_and_race(*d, root); });
            r.deadline = ChildProcess::Clock::now() + HANG_LIMIT;
            running.push_back(std::move(r));
        }
        for (auto it = running.begin(); it != running.end();) {
            ChildProcess::Outcome out;
            if (!it->child->ended(it->deadline, out)) {
                ++it;
                continue;
            }
            std::string outcome;
            if (out.end == ChildProcess::End::HUNG) {
                outcome = "hung";
            } else if (out.end == ChildProcess::End::CRASHED) {
                outcome = "crashed (signal " + std::to_string(out.code) + ")";
            } else if (out.code == RACED) {
                outcome = "loaded and raced";
            } else if (out.code == REFUSED) {
                outcome = "refused";
            } else if (out.code == REFUSED_UNNAMED) {
                outcome = "refused without naming the file and field";
            } else if (out.code == NOT_A_NUMBER) {
                outcome = "NaN in the race";
            } else {
                outcome = "no race (exit " + std::to_string(out.code) + ")";
            }
            ++counts[outcome.substr(0, outcome.find(" ("))];
            if (outcome != "loaded and raced" && outcome != "refused") faults.push_back(describe(*it->damage) + ": " + outcome);
            it = running.erase(it);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::string table;
    for (const auto& [outcome, n] : counts) table += Log::fmt("  %-45s %d\n", outcome.c_str(), n);
    std::printf("Damaged content, %zu copies:\n%s", damages.size(), table.c_str());
    ::testing::Test::RecordProperty("outcomes", table);
    EXPECT_TRUE(faults.empty()) << faults.size() << " damaged copies went wrong:\n" << [&] {
        std::string all;
        for (const std::string& f : faults) all += "  " + f + "\n";
        return all;
    }();
    EXPECT_GT(counts["refused"], 0);
    EXPECT_GT(counts["loaded and raced"], 0);
}

}  // namespace
}  // namespace zk
