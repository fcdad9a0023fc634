// The developer commands' clock on a tree without a renderer: when the timed options fire, what
// the screenshots are called, when the program quits, and the statistics line. Without anything
// drawn a shot cannot be taken: it is logged with its error at once and counts as saved.
#include "dev/DevCommands.h"
#include "engine/core/Engine.h"
#include "engine/core/MainLoop.h"
#include "engine/core/SceneTree.h"
#include "engine/os/OS.h"
#include "support/LineFormat.h"
#include "support/TempDir.h"
#include "support/TempUserDir.h"
#include "vehicles/MotorcycleVisual.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace zk {
namespace {

constexpr double FRAME = 1.0 / 60.0;  // s of real time

// A tree with the node under its root and a plain scene, run a frame of real time at a time.
struct DevBench {
    explicit DevBench(std::vector<std::string> args) {
        OS::set_user_args(std::move(args));
        dev = tree.root()->make_child<DevCommands>();
        tree.change_scene(std::make_unique<Node>("Plain"));
    }
    ~DevBench() { OS::set_user_args({}); }
    // Real seconds until the quit came, or -1 when it did not within `limit`.
    double run_until_quit(double limit) {
        for (int frame = 1; frame * FRAME <= limit; ++frame) {
            loop.iteration(FRAME);
            if (tree.quit_requested()) return frame * FRAME;
        }
        return -1.0;
    }
    std::string capture_line(const std::string& path) const {
        return "Capture " + path + " -> error " + std::to_string(static_cast<int>(FileError::IO));
    }

    test::TempUserDir user;
    SceneTree tree;
    MainLoop loop{tree};
    DevCommands* dev = nullptr;
};

TEST(DevCommandsClock, PeriodicShotsGetNumberedNamesAndTheQuitComesAtItsTime) {
    test::TempDir out;
    DevBench bench({"--shot=" + out.file("a.png"), "--shot-every=2", "--quit-at=7"});
    const double quit = bench.run_until_quit(10.0);
    EXPECT_NEAR(quit, 7.0, FRAME + 1e-9);
    const std::string log = bench.user.log_text();
    for (const char* name : {"a_01.png", "a_02.png", "a_03.png"}) {
        EXPECT_NE(log.find(bench.capture_line(out.file(name))), std::string::npos) << name << " in:\n" << log;
    }
    EXPECT_EQ(log.find("a_04.png"), std::string::npos);
    EXPECT_EQ(DevCommands::numbered_shot("shots/run.v2.png", 12), "shots/run.v2_12.png");
    EXPECT_EQ(DevCommands::numbered_shot("noext", 3), "noext_03.png");
}

TEST(DevCommandsClock, TimedOptionsFireAtTheirTimeOnTheScaledClockAndZeroSwitchesThemOff) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        double quit;  // real s, -1 for none within the run
    };
    const Case cases[] = {
        {"quit waits for the single shot", {"--shot=x.png", "--shot-at=6", "--quit-at=5"}, 6.0},
        {"a shot time of 0 shoots in the first frame", {"--shot=x.png", "--shot-at=0", "--quit-at=1"}, 1.0},
        {"quit without a shot", {"--quit-at=2.5"}, 2.5},
        {"twice the time scale, half the time", {"--timescale=2", "--quit-at=4"}, 2.0},
        {"a quit time of 0 is off", {"--quit-at=0"}, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DevBench bench(c.args);
        const double quit = bench.run_until_quit(8.0);
        if (c.quit < 0.0) {
            EXPECT_EQ(quit, -1.0);
        } else {
            EXPECT_NEAR(quit, c.quit, FRAME + 1e-9);
        }
    }
    EXPECT_EQ(Engine::time_scale(), 1.0) << "the scale goes with the node";
}

TEST(DevCommandsClock, StatsComeOnceASecondInTheirExactFormat) {
    DevBench bench({"--stats"});
    ::testing::internal::CaptureStdout();
    bench.run_until_quit(10.5);
    std::istringstream lines(::testing::internal::GetCapturedStdout());
    int count = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("STATS", 0) != 0) continue;
        ++count;
        EXPECT_TRUE(test::matches_format(line, "STATS fps=%d draw_calls=%d objects_in_frame=%d prims=%d mem_MB=%.0f nodes=%d")) << line;
        EXPECT_NE(line.find(" draw_calls=0 objects_in_frame=0 prims=0 "), std::string::npos) << "nothing is drawn: " << line;
        EXPECT_TRUE(line.ends_with(" nodes=3")) << "root, the node and the scene: " << line;
    }
    // The surplus of each second is dropped, so a line may be lost to rounding.
    EXPECT_GE(count, 9);
    EXPECT_LE(count, 10);
    EXPECT_EQ(DevCommands::stats_line(58, 31, 40, 9000, 113.6, 1066),
              "STATS fps=58 draw_calls=31 objects_in_frame=40 prims=9000 mem_MB=114 nodes=1066");
    EXPECT_EQ(DevCommands::jitter_line(0.33849, false, 61), "JITTER mean_accel=0.338 px/frame^2 (interp=false, fps=61)");
}

TEST(DevCommandsClock, TheLineCheckTellsTheExactFormatFromNearMisses) {
    constexpr const char* JITTER = "JITTER mean_accel=%.3f px/frame^2 (interp=%s, fps=%d)";
    EXPECT_TRUE(test::matches_format(DevCommands::jitter_line(1.5, true, 60), JITTER));
    for (const char* wrong : {"JITTER mean_accel=1.50 px/frame^2 (interp=true, fps=60)",
                              "JITTER mean_accel=1.500 px/frame^2 (interp=true, fps=60) ",
                              "JITTER mean_accel=1.500 px/frame^2 (interp=, fps=60)",
                              "JITTER mean_accel=1.500 px/frame2 (interp=true, fps=60)"}) {
        EXPECT_FALSE(test::matches_format(wrong, JITTER)) << wrong;
    }
    EXPECT_FALSE(test::matches_format("STATS fps=60 mem_MB=1.5", "STATS fps=%d mem_MB=%.0f"));
}

TEST(DevCommandsClock, BadTimeScaleIsRefusedAndTheSwitchesEndWithTheNode) {
    for (const char* bad : {"--timescale=-3", "--timescale=0", "--timescale=fast"}) {
        {
            DevBench bench({bad, "--no-interp"});
            EXPECT_EQ(Engine::time_scale(), 1.0) << bad;
            EXPECT_FALSE(MotorcycleVisual::interpolate);
            EXPECT_NE(bench.user.log_text().find("Invalid value for --timescale=: expected a number above 0"),
                      std::string::npos)
                << bad << ": " << bench.user.log_text();
        }
        EXPECT_TRUE(MotorcycleVisual::interpolate);
    }
}

}  // namespace
}  // namespace zk
