// Whole races through the game's own route into a race (`--race`), ridden by a script that only
// presses and releases the input actions: headless on the practice track, and on the red valley
// through the real GL backend, captured at the countdown, mid-race and at the finish. Set
// ZK_KEEP_RENDER_PNG to a file name to keep the images beside it.
#include "RaceRun.h"

#include "core/RaceResult.h"
#include "engine/app/App.h"
#include "engine/render/GlBackend.h"
#include "engine/scene/Renderer.h"
#include "race/RaceManager.h"
#include "support/TempDir.h"
#include "tracks/TrackManager.h"
#include "engine/ui/Label.h"
#include "ui/GlScreen.h"
#include "ui/RaceHUD.h"
#include "ui/UITheme.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace zk {
namespace {

constexpr double RACE_LIMIT = 240.0;  // s of game time, well over the slowest finish seen

TEST(RaceEndToEnd, AScriptedRiderFinishesThePracticeTrackThroughCrashesAndRespawns) {
    test::RaceRun run({"--race", "--track=practica"});
    ASSERT_TRUE(run.wait_for_race());
    OfflineRace& scene = *run.scene();
    std::optional<RaceResult> result;
    int respawns = 0;
    scene.race->race_finished.connect([&](const RaceResult& r) { result = r; });
    scene.moto->respawned.connect([&] { ++respawns; });
    // Nose down over the first jumps until he is thrown off, then clean riding.
    run.rider.dive = true;
    scene.moto->crashed.connect([&](std::string_view) { run.rider.dive = false; });

    for (double t = 0.0; t < RACE_LIMIT && !result; t += test::RaceRun::FRAME) run.frame();
    ASSERT_TRUE(result) << "no finish within " << RACE_LIMIT << " s; the bike was at x="
                        << scene.moto->chassis()->global_position().x;
    EXPECT_TRUE(result->finished);
    EXPECT_EQ(result->track_id, "practica");
    EXPECT_EQ(result->vehicle_id, "rookie");
    EXPECT_EQ(result->checkpoints_reached, static_cast<int>(scene.track->checkpoints().size()));
    EXPECT_GT(result->checkpoints_reached, 0);
    EXPECT_GE(result->crashes, 1);
    EXPECT_GE(respawns, 1) << "a crash before the finish is followed by a respawn";
    EXPECT_GT(result->time, 0.0);
}

// ---- Through the real GL backend ----

struct Shot {
    const char* name;
    Image image;
};

// The share of a rectangle of the shot that is near one colour.
double share_near(const Image& shot, const Rect2& r, const Color& want) {
    const int near = ui_test::count_pixels(shot, r, [&want](const Color& c) {
        return std::abs(c.r - want.r) + std::abs(c.g - want.g) + std::abs(c.b - want.b) < 0.25;
    });
    return near / (r.size.x * r.size.y);
}

TEST(RaceEndToEnd, TheRedValleyLooksLikeARaceAtTheCountdownMidRaceAndTheFinish) {
    constexpr int W = 1280, H = 720;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    App app;
    ASSERT_TRUE(app.init(AppConfig{"race shots", W, H, false, false}));
    if (!app.has_window()) GTEST_SKIP() << "no GL ES display on this machine";
    auto backend = std::make_unique<GlBackend>();
    if (!backend->ok()) GTEST_SKIP() << "no GL ES backend on this machine";
    Renderer renderer(std::move(backend));

    test::RaceRun run({"--race", "--track=valle_rojo"});
    ASSERT_TRUE(run.wait_for_race());
    OfflineRace& scene = *run.scene();
    bool finished = false;
    scene.race->race_finished.connect([&](const RaceResult&) { finished = true; });
    std::vector<Shot> shots;
    // The game window's clear colour, seen wherever the world draws nothing (the sky, for now):
    // a blue that no earth, cave or stone is painted in.
    const Color clear{0.1, 0.3, 0.95};
    const auto capture = [&](const char* name) {
        glViewport(0, 0, W, H);
        glClearColor(static_cast<float>(clear.r), static_cast<float>(clear.g), static_cast<float>(clear.b), 1.0F);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer.draw(*run.tree.root(), {W, H});
        glFinish();
        std::optional<Image> image = renderer.capture();
        ASSERT_TRUE(image) << name;
        shots.push_back({name, std::move(*image)});
    };

    // Half-way through the countdown, half-way along the track, and half a second after the finish.
    for (int i = 0; i < 90; ++i) run.frame();
    ASSERT_EQ(scene.race->state, RaceManager::State::COUNTDOWN);
    capture("countdown");
    const double half_way = 0.5 * scene.track->finish_x();
    for (double t = 0.0; t < RACE_LIMIT && scene.moto->chassis()->global_position().x < half_way; t += test::RaceRun::FRAME) {
        run.frame();
    }
    capture("mid_race");
    for (double t = 0.0; t < RACE_LIMIT && !finished; t += test::RaceRun::FRAME) run.frame();
    ASSERT_TRUE(finished);
    for (int i = 0; i < 30; ++i) run.frame();
    capture("finish");
    ASSERT_EQ(shots.size(), 3u);

    test::TempDir dir;
    for (const Shot& s : shots) {
        const std::string png = dir.file(std::string(s.name) + ".png");
        ASSERT_TRUE(s.image.save_png(png)) << png;
        ui_test::keep_png(png, s.name);
    }
    // The ground fills the lower part of every shot, right of the word HUD's nitro panel.
    for (const Shot& s : shots) EXPECT_LT(share_near(s.image, Rect2(340, 560, W - 340, 160), clear), 0.05) << s.name;
    // The countdown's orange number stands in the middle of the screen, "FINISH!" in green
    // where the HUD's banner stands (below the word panel), and mid-race the gauge's needle arc
    // is lit.
    EXPECT_GT(share_near(shots[0].image, Rect2(590, 280, 100, 140), UITheme::ACCENT), 0.2);
    const double banner_top = scene.hud->banner()->screen_rect().position.y;
    EXPECT_GT(share_near(shots[2].image, Rect2(530, banner_top - 3.0, 220, 60), UITheme::GOOD), 0.2);
    EXPECT_GT(share_near(shots[1].image, Rect2(1020, 20, 240, 110), Color{1, 1, 1}), 0.02);
}

}  // namespace
}  // namespace zk
