// The game program itself as a developer's test bench, each run a process with a folder of its
// own under the offscreen video driver: a race that writes numbered screenshots and prints its
// STATS and JITTER lines before it quits on time, and the bike sheet saved as a picture.
#include "engine/os/Files.h"
#include "engine/render/Image.h"
#include "support/GameProcess.h"
#include "support/LineFormat.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace zk {
namespace {

constexpr double RUN_LIMIT = 180.0;  // s of real time for a run of a few seconds of game time
constexpr int WIDTH = 1280;          // the window's size
constexpr int HEIGHT = 720;

// One run of the game binary, its user folder and output in the folder given.
struct Outcome {
    int code = -1;
    std::string output;
};

// A drawing game under AddressSanitizer lets go of the GL driver at exit, which is unloaded before
// the leak check: what the driver held then shows as leaked from a nameless library (see
// tests/support/KeepGlDriverLoaded.cpp, which keeps it for the in-process tests). These runs keep
// every other check.
std::string without_leak_check() {
    const char* inherited = std::getenv("ASAN_OPTIONS");
    return std::string("ASAN_OPTIONS=") + (inherited != nullptr ? std::string(inherited) + ":" : "") + "detect_leaks=0";
}

Outcome run_game(const test::TempDir& dir, const std::vector<std::string>& args) {
    test::GameProcess game(dir, "game");
    Outcome run;
    if (!game.start("zovakrant", args, {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", without_leak_check()})) return run;
    run.code = game.process.wait_exit(RUN_LIMIT);
    run.output = game.output();
    return run;
}

// Fields that a drawn race never shows as 0. The sanitizer's allocator tells no heap figures.
#ifdef __SANITIZE_ADDRESS__
constexpr const char* DRAWN_NOTHING[] = {" draw_calls=0 ", " objects_in_frame=0 ", " prims=0 "};
#else
constexpr const char* DRAWN_NOTHING[] = {" draw_calls=0 ", " objects_in_frame=0 ", " prims=0 ", " mem_MB=0 "};
#endif

bool drew_without_gl(const Outcome& run) { return run.output.find("running headless") != std::string::npos; }

std::vector<std::string> lines_starting(const std::string& text, const std::string& prefix) {
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    }
    return found;
}

bool near(const Color& a, const Color& b) {
    constexpr double TOLERANCE = 2.0 / 255.0;
    return std::abs(a.r - b.r) <= TOLERANCE && std::abs(a.g - b.g) <= TOLERANCE && std::abs(a.b - b.b) <= TOLERANCE;
}

// The shots go to a folder that does not exist: each is logged with its error, and the quit
// still comes.
TEST(DevProgram, ARacePrintsItsFiguresAndQuitsOnTimeThoughNoShotCanBeWritten) {
    test::TempDir dir;
    const Outcome run = run_game(dir, {"--race", "--track=valle_rojo", "--autodrive", "--stats", "--jitter",
                                   "--shot=" + dir.file("shots/race.png"), "--shot-every=2", "--quit-at=7"});
    if (drew_without_gl(run)) GTEST_SKIP() << "no GL ES display on this machine";
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_FALSE(Files::exists(dir.file("shots/race_01.png")));
    const std::string failed = "Capture " + dir.file("shots/race_01.png") + " -> error ";
    const std::size_t at = run.output.find(failed);
    ASSERT_NE(at, std::string::npos) << run.output;
    EXPECT_NE(run.output.compare(at + failed.size(), 2, "0\n"), 0) << "the write failed, and says so";

    const std::vector<std::string> stats_lines = lines_starting(run.output, "STATS");
    EXPECT_GE(stats_lines.size(), 5U) << run.output;
    for (const std::string& line : stats_lines) {
        EXPECT_TRUE(test::matches_format(line, "STATS fps=%d draw_calls=%d objects_in_frame=%d prims=%d mem_MB=%.0f nodes=%d")) << line;
        for (const char* none : DRAWN_NOTHING) {
            EXPECT_EQ(line.find(none), std::string::npos) << "a drawn race has calls, objects, primitives and memory: " << line;
        }
    }
    const std::vector<std::string> jitter_lines = lines_starting(run.output, "JITTER");
    EXPECT_EQ(jitter_lines.size(), 2U) << "reports at 4 and 7 s:\n" << run.output;
    for (const std::string& line : jitter_lines) {
        EXPECT_TRUE(test::matches_format(line, "JITTER mean_accel=%.3f px/frame^2 (interp=%s, fps=%d)")) << line;
        EXPECT_NE(line.find("(interp=true,"), std::string::npos) << line;
    }
}

TEST(DevProgram, PeriodicShotsAreWrittenUnderTheirNumberedNames) {
    test::TempDir dir;
    const Outcome run = run_game(dir, {"--race", "--track=valle_rojo", "--autodrive", "--shot=" + dir.file("a.png"),
                                   "--shot-every=2", "--quit-at=7"});
    if (drew_without_gl(run)) GTEST_SKIP() << "no GL ES display on this machine";
    ASSERT_EQ(run.code, 0) << run.output;
    for (const char* name : {"a_01.png", "a_02.png", "a_03.png"}) {
        SCOPED_TRACE(name);
        const std::optional<Image> shot = Image::load_png(dir.file(name));
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->width(), WIDTH);
        EXPECT_EQ(shot->height(), HEIGHT);
        EXPECT_NE(run.output.find(std::string("Capture ") + dir.file(name) + " -> error 0"), std::string::npos);
        EXPECT_FALSE(near(shot->pixel(10, 10), shot->pixel(WIDTH / 2, HEIGHT - 10))) << "sky and ground differ";
    }
    EXPECT_FALSE(Files::exists(dir.file("a_04.png")));
    EXPECT_FALSE(Files::exists(dir.file("a.png")));
}

struct SheetCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<int> bike_columns;  // x of the cells that must show a bike, px
};
void PrintTo(const SheetCase& c, std::ostream* out) { *out << c.name; }

class BikeSheetProgram : public ::testing::TestWithParam<SheetCase> {};

TEST_P(BikeSheetProgram, SavesTheSheetAsItStandsAndQuits) {
    const SheetCase& c = GetParam();
    test::TempDir dir;
    std::vector<std::string> args = {"--bike-sheet", "--shot=" + dir.file("sheet.png")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome run = run_game(dir, args);
    if (drew_without_gl(run)) GTEST_SKIP() << "no GL ES display on this machine";
    ASSERT_EQ(run.code, 0) << run.output;
    const std::optional<Image> sheet = Image::load_png(dir.file("sheet.png"));
    ASSERT_TRUE(sheet) << run.output;
    EXPECT_TRUE(near(sheet->pixel(4, 4), Color{0.22, 0.28, 0.36})) << "the background";
    EXPECT_TRUE(near(sheet->pixel(4, HEIGHT - 4), Color{0.4, 0.2, 0.14})) << "the ground";
    const Color background = sheet->pixel(4, 4);
    int drawn_columns = 0;
    for (const int x : c.bike_columns) {
        for (int y = HEIGHT / 4; y < HEIGHT * 3 / 4; y += 4) {
            if (!near(sheet->pixel(x, y), background)) {
                ++drawn_columns;
                break;
            }
        }
    }
    EXPECT_EQ(drawn_columns, static_cast<int>(c.bike_columns.size()));
    if (c.bike_columns.empty()) {
        for (int x = 0; x < WIDTH; x += 16) EXPECT_TRUE(near(sheet->pixel(x, HEIGHT / 2), background)) << x;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Options, BikeSheetProgram,
    ::testing::Values(SheetCase{"Catalogue", {}, {64, 640, 1216}},
                      SheetCase{"TwoBikesWornOut", {"--bikes=titan,nope,rookie", "--cond=1,1,1", "--classic"}, {320, 960}},
                      SheetCase{"NoSuchBike", {"--bikes=nope"}, {}}),
    [](const ::testing::TestParamInfo<SheetCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace zk
