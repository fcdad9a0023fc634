// Stretches of built-in tracks drawn through the real GL ES backend and captured, so that the
// track art can be looked at: set ZK_KEEP_TRACK_SHOTS to a folder to keep the images.
#include "TrackView.h"

#include "support/BuiltinContent.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace zk {
namespace {

struct Stretch {
    const char* name;
    const char* track;
    double x;       // world x at the centre of the screen
    double lift;    // px the centre lies above the ground there
    double zoom;
};

// Each shows a good part of the art: crust and strata everywhere; a tunnel's end, a shortcut deck
// with its coins and nitro; the inside of a tunnel with its lamps; a rope bridge over a spike
// field; a checkpoint on decorated dirt; the start gate; a bridge over spikes deep in a tunnel.
constexpr Stretch STRETCHES[] = {
    {"sunset_deck", "sunset_beach", 22050.0, 220.0, 0.5},
    {"sunset_tunnel", "sunset_beach", 12500.0, 120.0, 1.0},
    {"volcano_bridge", "volcano_rush", 8450.0, 200.0, 0.5},
    {"valle_checkpoint", "valle_rojo", 4300.0, 160.0, 1.0},
    {"valle_start", "valle_rojo", 400.0, 200.0, 1.0},
    {"caverns_bridge", "crystal_caverns", 13100.0, 250.0, 0.7},
};

double spread(const Image& shot) {
    double lo = 1.0, hi = 0.0;
    for (int y = 0; y < shot.height(); y += 8) {
        for (int x = 0; x < shot.width(); x += 8) {
            const Color c = shot.pixel(x, y);
            const double v = (c.r + c.g + c.b) / 3.0;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    return hi - lo;
}

TEST(TrackShot, StretchesOfTwoTracksDrawWithTheirArt) {
    test::TrackView view;
    if (!view.ok()) GTEST_SKIP() << "no GL ES display on this machine";
    test::TempDir dir;
    const char* keep = std::getenv("ZK_KEEP_TRACK_SHOTS");
    const TrackProfile::Terrains terrains = test::builtin_terrains();
    for (const Stretch& s : STRETCHES) {
        TrackManager& track = view.build(test::builtin_track(s.track), terrains);
        view.look_at({s.x, track.ground_y_at(s.x) - s.lift}, s.zoom);
        for (int i = 0; i < 3; ++i) view.frame();
        const std::optional<Image> shot = view.capture();
        ASSERT_TRUE(shot) << s.name;
        ASSERT_EQ(shot->width(), test::TrackView::WIDTH);
        const std::string png = dir.file(std::string(s.name) + ".png");
        ASSERT_TRUE(shot->save_png(png)) << png;
        if (keep) {
            std::filesystem::create_directories(keep);
            std::filesystem::copy_file(png, std::filesystem::path(keep) / (std::string(s.name) + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        EXPECT_GT(spread(*shot), 0.3) << s.name << ": a flat picture";
    }
}

}  // namespace
}  // namespace zk
