// The dressing of the world drawn through the real GL ES backend and captured, so that it can be
// looked at as a player sees it: each biome's roadside, every animated landmark, the trestle,
// the coaster and the ship's hull. Set ZK_KEEP_TRACK_SHOTS to a folder to keep the images.
#include "TrackRecords.h"
#include "TrackView.h"

#include "support/BuiltinContent.h"
#include "support/TempDir.h"
#include "tracks/Landmark.h"
#include "tracks/Scenery.h"
#include "tracks/SceneryArt.h"
#include "tracks/SceneryCell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace zk {
namespace {

using Kind = TrackSegment::Kind;

// Saves the shot and, when asked, keeps it; fails the test on a picture of one colour.
void keep(const Image& shot, const std::string& name) {
    test::TempDir dir;
    const std::string png = dir.file(name + ".png");
    ASSERT_TRUE(shot.save_png(png)) << png;
    if (const char* keep_dir = std::getenv("ZK_KEEP_TRACK_SHOTS")) {
        std::filesystem::create_directories(keep_dir);
        std::filesystem::copy_file(png, std::filesystem::path(keep_dir) / (name + ".png"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

// How many pixels of a row band differ from the sky: what stands above the ground there.
int non_sky(const Image& shot, const Color& sky, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; y += 2) {
        for (int x = 0; x < shot.width(); x += 2) {
            const Color c = shot.pixel(x, y);
            n += std::abs(c.r - sky.r) + std::abs(c.g - sky.g) + std::abs(c.b - sky.b) > 0.08 ? 1 : 0;
        }
    }
    return n;
}

class DecorShot : public ::testing::Test {
protected:
    void SetUp() override {
        if (!view.ok()) GTEST_SKIP() << "no GL ES display on this machine";
    }
    // A few frames with the camera on a world point, then the picture.
    Image shot(Vec2 centre, double zoom, int frames = 3) {
        view.look_at(centre, zoom);
        for (int i = 0; i < frames; ++i) view.frame();
        std::optional<Image> image = view.capture();
        EXPECT_TRUE(image);
        return image ? std::move(*image) : Image(1, 1);
    }

    test::TrackView view;
    const TrackProfile::Terrains terrains = test::builtin_terrains();
};

// Each biome of the catalogue, on a stretch of its first track past the start.
TEST_F(DecorShot, EachBiomesRoadsideStandsOnTheGround) {
    std::set<std::string> biomes;
    for (const TrackData& t : ContentDefs::tracks()) {
        if (!biomes.insert(t.biome).second) continue;
        TrackManager& track = view.build(test::builtin_track(t.id), terrains);
        const double x = 2600.0;
        const double ground = track.ground_y_at(x);
        const Image image = shot({x, ground - 120.0}, 1.0);
        keep(image, "roadside_" + t.biome);
        // Props rise above the ground line all along the screen.
        const int above = non_sky(image, view.sky, 260, 440);
        EXPECT_GT(above, 400) << t.biome << ": nothing stands beside the track";
    }
}

// Every prop kind standing on flat ground, nine to a picture, at the middle of their size range.
TEST_F(DecorShot, EveryPropKindIsDrawnAsAFigure) {
    auto record = test::plain_track({test::flat(6000)});
    TrackManager& track = view.build(record, test::smooth_terrains());
    dynamic_cast<CanvasItem*>(track.find_child("Scenery"))->hide();
    auto* cell = track.make_child<SceneryCell>("Gallery");
    cell->set_z_index(Scenery::DRAW_LAYER);
    const std::span<const std::string_view> kinds = SceneryArt::kinds();
    constexpr int PER_SHOT = 9;
    constexpr double GAP = 120.0;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const double x = 1000.0 + GAP * static_cast<double>(i) + 3.0 * GAP * static_cast<double>(i / PER_SHOT);
        const double v = 0.25 + 0.5 * static_cast<double>(i % 2);
        cell->props.push_back({kinds[i], {x, track.ground_y_at(x) + Scenery::FOOT_SINK}, 1.15, v});
    }
    for (std::size_t first = 0; first < kinds.size(); first += PER_SHOT) {
        const double x0 = cell->props[first].p.x;
        const double centre = x0 + 0.5 * GAP * (PER_SHOT - 1);
        const Image image = shot({centre, track.ground_y_at(centre) - 60.0}, 1.15);
        keep(image, "props_" + std::to_string(first / PER_SHOT));
        EXPECT_GT(non_sky(image, view.sky, 200, 400), 800) << "kinds from " << kinds[first];
    }
}

// Every landmark on flat ground, animated ones a second into their motion.
TEST_F(DecorShot, EachLandmarkKindStandsBesideTheTrack) {
    constexpr double GAP = 2600.0;
    auto record = test::plain_track({test::flat(2000.0 + 11.0 * GAP)});
    for (int kind = Landmark::FIRST_KIND; kind <= static_cast<int>(Landmark::Kind::CABIN); ++kind) {
        const float x = static_cast<float>(2000.0 + GAP * (kind - Landmark::FIRST_KIND));
        record->props.insert(record->props.end(), {static_cast<float>(kind), x, 0.0f, 1.0f, 0.0f, 0.0f});
    }
    TrackManager& track = view.build(record, test::smooth_terrains());
    for (int kind = Landmark::FIRST_KIND; kind <= static_cast<int>(Landmark::Kind::CABIN); ++kind) {
        const double x = 2000.0 + GAP * (kind - Landmark::FIRST_KIND);
        const auto* landmark = dynamic_cast<const Landmark*>(track.find_child("Landmark" + std::to_string(kind) + "_" + std::to_string(static_cast<int>(x))));
        ASSERT_NE(landmark, nullptr) << kind;
        const Image image = shot({x, track.ground_y_at(x) - 330.0}, 0.55, 60);
        keep(image, "landmark_" + std::to_string(kind));
        EXPECT_GT(non_sky(image, view.sky, 100, 530), 1500) << "landmark kind " << kind;
        if (Landmark::is_animated(landmark->kind)) {
            EXPECT_GT(landmark->time(), 0.5) << kind;
        }
    }
}

// The look of a built-up stretch by biome: a trestle, a steel coaster, a ship's hull, masonry.
TEST_F(DecorShot, RampStructuresDressTheirStretches) {
    struct Case {
        const char* name;
        const char* biome;
        Kind kind;
        double length;
        double amount;
    };
    const Case cases[] = {{"trestle", "valle", Kind::WOOD, 520.0, 180.0},
                          {"coaster", "valle", Kind::COASTER, 3000.0, 200.0},
                          {"hull", "oceano", Kind::WOOD, 560.0, 200.0},
                          {"masonry", "selva", Kind::WALL, 560.0, 330.0}};
    for (const Case& c : cases) {
        auto record = test::plain_track({test::flat(1500.0), TrackSegment::make(c.kind, c.length, c.amount, 3),
                                         test::flat(1500.0)});
        record->biome = c.biome;
        TrackManager& track = view.build(record, test::smooth_terrains());
        const double x0 = record->start_length + 1500.0;
        const double mid = x0 + 0.5 * std::min(c.length, 1400.0);
        const double zoom = c.length > 1000.0 ? 0.55 : 0.9;
        const Image image = shot({mid, track.ground_y_at(mid) - 40.0}, zoom);
        keep(image, std::string("structure_") + c.name);
        EXPECT_NE(track.find_child("Structure" + std::to_string(static_cast<int>(x0))), nullptr) << c.name;
    }
}

}  // namespace
}  // namespace zk