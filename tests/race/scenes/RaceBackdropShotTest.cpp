// Races drawn whole through the real GL ES backend (backdrop, world, foreground, darkness and
// overlays together) and captured: every catalogue track on its busiest stretch, a night track
// lit by the headlamp, the sea's underwater scene and the hazard lines. Set ZK_KEEP_RACE_SHOTS
// to a folder to keep the pictures and look at them side by side.
#include "support/DrawnRace.h"

#include "engine/ui/Label.h"
#include "race/backdrop/Backdrop.h"
#include "race/backdrop/HiddenRows.h"
#include "race/backdrop/NightDarkness.h"
#include "race/scenes/GroundCover.h"
#include "support/TempDir.h"
#include "ui/HazardHUD.h"
#include "vehicles/Chassis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace zk {
namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr int PROBES = 12;

double brightness(const Color& c) { return (c.r + c.g + c.b) / 3.0; }

double fixed_clock() { return 12.5; }

// The largest difference of one channel between two pictures of one size.
double largest_difference(const Image& a, const Image& b) {
    double most = 0.0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const Color p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    }
    return most;
}

// The spread of brightness over a grid of the picture: a flat picture has none.
double spread(const Image& shot, int y0, int y1) {
    double lo = 1.0, hi = 0.0;
    for (int y = y0; y < y1; y += 6) {
        for (int x = 0; x < shot.width(); x += 6) {
            lo = std::min(lo, brightness(shot.pixel(x, y)));
            hi = std::max(hi, brightness(shot.pixel(x, y)));
        }
    }
    return hi - lo;
}

class RaceBackdropShot : public ::testing::Test {
protected:
    void SetUp() override {
        if (!race.open(WIDTH, HEIGHT)) GTEST_SKIP() << "no GL ES display on this machine";
    }
    void TearDown() override { Backdrop::set_clock(nullptr); }

    // A few frames, then the picture, kept where ZK_KEEP_RACE_SHOTS says.
    Image shoot(const std::string& name, int frames = 4) {
        for (int i = 0; i < frames; ++i) race.frame();
        std::optional<Image> shot = race.capture();
        EXPECT_TRUE(shot) << name;
        if (!shot) return {};
        const std::string png = dir.file(name + ".png");
        EXPECT_TRUE(shot->save_png(png)) << png;
        if (const char* keep = std::getenv("ZK_KEEP_RACE_SHOTS")) {
            std::filesystem::create_directories(keep);
            std::filesystem::copy_file(png, std::filesystem::path(keep) / (name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        return *shot;
    }

    static TrackData catalogue_track(const std::string& id) {
        for (const TrackData& t : ContentDefs::tracks()) {
            if (t.id == id) return t;
        }
        return {};
    }
    // A catalogue track's course under another name, biome and sky.
    struct Look {
        const char* biome;
        Color sky_top, sky_bottom, far_color, near_color;
    };
    static TrackData restyled(const std::string& from, const std::string& id, const Look& look) {
        TrackData t = catalogue_track(from);
        t.id = id;
        t.biome = look.biome;
        t.sky_top = look.sky_top;
        t.sky_bottom = look.sky_bottom;
        t.far_color = look.far_color;
        t.near_color = look.near_color;
        return t;
    }

    test::DrawnRace race;
    test::TempDir dir;
};

TEST_F(RaceBackdropShot, EveryCatalogueTrackShowsItsSkyHillsAndForeground) {
    for (const TrackData& track : ContentDefs::tracks()) {
        ASSERT_TRUE(race.start(track)) << track.id;
        race.place(race.busiest_x(PROBES));
        const Image shot = shoot("track_" + track.id);
        ASSERT_EQ(shot.width(), WIDTH);
        // Sky and hills above, the world below: neither half is one flat colour.
        EXPECT_GT(spread(shot, 0, HEIGHT / 3), 0.08) << track.id << ": a flat sky, no backdrop";
        EXPECT_GT(spread(shot, HEIGHT / 3, HEIGHT), 0.3) << track.id;
        // The foreground's band of silhouettes runs along the bottom edge.
        EXPECT_LT(brightness(shot.pixel(WIDTH / 2, HEIGHT - 3)), 0.2) << track.id;
    }
}

// The backdrop leaves out what the ground hides, and the picture is the one drawn whole: on
// every catalogue track, on its busiest stretch and over its deepest valley. A gradient cut
// short may end a colour level off, as its end colour is rounded to 8 bits, and two where a
// translucent band lies over it.
TEST_F(RaceBackdropShot, LeavingOutWhatTheGroundHidesChangesNoPixel) {
    Backdrop::set_clock(fixed_clock);  // the fixture puts the clock back
    for (const TrackData& track : ContentDefs::tracks()) {
        ASSERT_TRUE(race.start(track)) << track.id;
        const std::span<const Vec2> ground = race.scene->track->points();
        const auto deepest = std::max_element(ground.begin(), ground.end(), [&](Vec2 a, Vec2 b) {
            const bool a_on = a.x > 0.0 && a.x < race.scene->track->finish_x();
            const bool b_on = b.x > 0.0 && b.x < race.scene->track->finish_x();
            return !a_on || (b_on && a.y < b.y);
        });
        auto* surface = dynamic_cast<CanvasItem*>(race.scene->backdrop->find_child("Surface"));
        ASSERT_NE(surface, nullptr);
        for (const double x : {race.busiest_x(PROBES), deepest->x}) {
            race.place(x);
            race.frame();
            HiddenRows rows;
            rows.reset(WIDTH);
            GroundCover::mark(*race.scene->track, *race.scene->camera, {WIDTH, HEIGHT}, rows);
            EXPECT_LT(rows.highest(), HEIGHT) << track.id << " at " << x << ": the ground hides nothing";
            const std::optional<Image> cut = race.capture();
            // The same moment again, only the backdrop painted anew, whole.
            auto mark = std::move(race.scene->backdrop->hidden_by_world);
            race.scene->backdrop->hidden_by_world = nullptr;
            surface->queue_redraw();
            race.draw();
            const std::optional<Image> whole = race.capture();
            race.scene->backdrop->hidden_by_world = std::move(mark);
            ASSERT_TRUE(cut && whole);
            EXPECT_LE(largest_difference(*cut, *whole), 2.5 / 255.0) << track.id << " at " << x;
        }
    }
}

TEST_F(RaceBackdropShot, ANightTrackIsDarkButForTheHeadlampBeam) {
    const TrackData night = restyled("valle_rojo", "night_valley",
                                     {"noche", {0.03, 0.04, 0.12}, {0.12, 0.14, 0.3}, {0.14, 0.15, 0.3}, {0.1, 0.1, 0.22}});
    ASSERT_TRUE(race.start(night, "storm"));  // the strongest lamp of the catalogue
    ASSERT_NE(race.scene->find_child("NightDarkness"), nullptr);
    race.place(4300.0);
    const Image shot = shoot("night_headlamp");
    const Chassis& chassis = *race.scene->moto->chassis();
    const Vec2 lamp = race.scene->camera->world_to_screen(chassis.global_transform().xform(NightDarkness::LAMP_OFFSET));
    const Vec2 ahead = lamp + Vec2::from_angle(chassis.global_rotation()) * 260.0;
    // Far behind the bike, high in the sky, only the dark; ahead of the lamp the beam lights it.
    const Color behind = shot.pixel(static_cast<int>(lamp.x) - 420, 80);
    const Color lit = shot.pixel(static_cast<int>(ahead.x), static_cast<int>(ahead.y));
    EXPECT_LT(brightness(behind), 0.12);
    EXPECT_GT(brightness(lit), brightness(behind) + 0.1);
}

TEST_F(RaceBackdropShot, TheSeaShowsItsUnderwaterScene) {
    const TrackData sea = restyled("sunset_beach", "sea_floor",
                                   {"oceano", {0.05, 0.3, 0.45}, {0.1, 0.55, 0.65}, {0.15, 0.4, 0.5}, {0.1, 0.3, 0.4}});
    ASSERT_TRUE(race.start(sea));
    race.place(race.busiest_x(PROBES));
    const Image shot = shoot("underwater");
    // Blue-green water from top to bottom of the backdrop, and no sun.
    const Color top = shot.pixel(WIDTH * 3 / 4, HEIGHT / 5);
    EXPECT_GT(top.b, top.r + 0.1);
    EXPECT_LT(brightness(top), 0.9);
}

TEST_F(RaceBackdropShot, HazardLinesNameFuelHeadwindAndLowGravity) {
    TrackData stormy = catalogue_track("sky_islands");
    stormy.id = "fuel_islands";
    stormy.fuel_drain = 0.05;
    ASSERT_TRUE(race.start(stormy));
    race.place(1500.0);
    race.scene->moto->physics()->fuel = 0.2;
    const auto* hazards = dynamic_cast<const HazardHUD*>(race.scene->find_child("HazardHUD"));
    ASSERT_NE(hazards, nullptr);
    const Image shot = shoot("hazards", 3);
    ASSERT_NE(hazards->fuel_bar(), nullptr);
    ASSERT_NE(hazards->wind_label(), nullptr);
    ASSERT_NE(hazards->gravity_label(), nullptr);
    // The gravity line's pale blue text shows where the overlay put it.
    const Rect2 line = hazards->gravity_label()->screen_rect();
    int blue = 0;
    for (int y = static_cast<int>(line.position.y); y < static_cast<int>(line.end().y); ++y) {
        for (int x = static_cast<int>(line.position.x); x < static_cast<int>(line.end().x); ++x) {
            const Color c = shot.pixel(x, y);
            blue += (c.b > 0.85 && c.r > 0.6 && c.r < 0.85) ? 1 : 0;
        }
    }
    EXPECT_GT(blue, 40);
}

}  // namespace
}  // namespace zk
