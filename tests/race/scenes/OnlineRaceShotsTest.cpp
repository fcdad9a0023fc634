// The online race through the real GL backend, as a player sees it: two other players' ghost
// bikes with their name tags beside the local bike on valle_rojo, and the server's results.
// Set ZK_KEEP_RACE_SHOTS to a folder to keep the pictures.
#include "OnlineRaceFixture.h"

#include "camera/RaceCamera.h"
#include "engine/app/App.h"
#include "engine/render/GlBackend.h"
#include "engine/scene/Renderer.h"
#include "multiplayer/RemoteBike.h"
#include "support/BuiltinContent.h"
#include "ui/ResultsScreen.h"
#include "ui/UITheme.h"
#include "vehicles/MotorcycleVisual.h"
#include "vehicles/SpriteArt.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace zk {
namespace {

constexpr int W = 1280;
constexpr int H = 720;

class OnlineRaceShots : public test::OnlineRaceFixture {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (!app.init(AppConfig{"online shots", W, H, false, false}) || !app.has_window()) GTEST_SKIP() << "no GL ES display";
        auto backend = std::make_unique<GlBackend>();
        if (!backend->ok()) GTEST_SKIP() << "no GL ES backend";
        renderer = std::make_unique<Renderer>(std::move(backend));
        UITheme::install();
        third_bike = "falcon";
        std::shared_ptr<const TrackData> valle = test::builtin_track("valle_rojo");
        ASSERT_NE(valle, nullptr);
        auto record = std::make_shared<TrackData>(*valle);
        record->id = "sprint";  // the name the preparation gives
        start(record, -3000);
    }
    Image shot(const std::string& name) {
        glViewport(0, 0, W, H);
        glClearColor(0.06F, 0.07F, 0.09F, 1.0F);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer->draw(*tree.root(), {W, H});
        glFinish();
        std::optional<Image> image = renderer->capture();
        EXPECT_TRUE(image);
        if (!image) return Image();
        if (const char* keep = std::getenv("ZK_KEEP_RACE_SHOTS")) {
            std::filesystem::create_directories(keep);
            image->save_png((std::filesystem::path(keep) / (name + ".png")).string());
        }
        return *image;
    }
    // The other two racers on the ground beside the local bike, one ahead and one behind.
    void others_beside(double ahead, double behind) {
        const double ride = bike().ride_height();
        const auto on_ground = [&](int slot, double x, int rank) {
            const Transform2D xf = track().ground_transform_at(x, ride);
            SnapshotEntry e;
            e.slot = slot;
            e.rank = rank;
            e.pose.pos = xf.origin;
            e.pose.rot = xf.rotation();
            e.pose.vel = {600.0, 0.0};
            e.pose.rear_comp = 0.35;
            e.pose.front_comp = 0.3;
            e.pose.rear_angle = 0.8 * slot;
            e.pose.front_angle = 0.5 * slot;
            return e;
        };
        snapshot({on_ground(0, bike_x() + ahead, 1), on_ground(MY_SLOT, bike_x(), 2), on_ground(2, bike_x() + behind, 3)},
                 NetInterpolator::INTERP_DELAY_MS);
    }

    App app;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(OnlineRaceShots, TwoRemoteBikesWithTheirNameTagsAndTheLiveStandings) {
    bike().teleport(track().ground_transform_at(2600.0, bike().ride_height()));
    run(1.0);  // settle on the ground, the standings filled
    others_beside(260.0, -230.0);
    run(0.3);
    ASSERT_TRUE(scene->remotes.at(0)->is_visible());
    ASSERT_TRUE(scene->remotes.at(2)->is_visible());
    ASSERT_EQ(scene->hud->standings().size(), 3U);
    const Image image = shot("online_race");
    ASSERT_GT(image.width(), 0);
    // The tags stand over the ghosts: light text on the dark sky above each (60 % of white).
    for (const int slot : {0, 2}) {
        const Vec2 at = scene->camera->world_to_screen(scene->remotes.at(slot)->state()->entry.pose.pos);
        int light = 0;
        for (int y = static_cast<int>(at.y) - 140; y < static_cast<int>(at.y) - 100; ++y) {
            for (int x = static_cast<int>(at.x) - 60; x < static_cast<int>(at.x) + 60; ++x) {
                const Color c = image.pixel(x, y);
                light += c.r > 0.45 && c.g > 0.45 && c.b > 0.45 ? 1 : 0;
            }
        }
        EXPECT_GT(light, 40) << "the name tag of slot " << slot;
    }
    // The classic look shows the paints and suits the server holds for each player.
    SpriteArt::set_enabled(false);
    for (RemoteBike* remote : {scene->remotes.at(0), scene->remotes.at(2)}) remote->queue_redraw();
    bike().visual()->queue_redraw();
    shot("online_race_classic");
    SpriteArt::set_enabled(true);
}

TEST_F(OnlineRaceShots, TheServersResults) {
    const Json players = Json::array({
        {{"slot", 0}, {"name", "Ana"}, {"position", 1}, {"finished", true}, {"time_ms", 76980}, {"coins", 140},
         {"crashes", 0}, {"reward", {{"finish", 150}, {"time_bonus", 90}, {"position_bonus", 75}, {"pickups", 280}, {"total", 595}}}},
        {{"slot", 1}, {"name", "Bel"}, {"position", 2}, {"finished", true}, {"time_ms", 77600}, {"coins", 131},
         {"crashes", 1}, {"reward", {{"finish", 150}, {"time_bonus", 90}, {"position_bonus", 60}, {"pickups", 262}, {"total", 562}}}},
        {{"slot", 2}, {"name", "Cas"}, {"position", 3}, {"finished", false}, {"time_ms", -1}, {"coins", 20},
         {"crashes", 4}, {"reward", {{"pickups", 40}, {"total", 40}}}},
    });
    client.from_server("cli_results", Json::array({{{"track", "sprint"}, {"players", players}, {"count", 3}}}));
    run(OnlineRace::RESULTS_DELAY + 0.8);  // the screen, and its panel popped in
    ASSERT_TRUE(scene->results->is_showing());
    const Image image = shot("online_results");
    ASSERT_GT(image.width(), 0);
    const Color middle = image.pixel(W / 2, H / 2);
    const Color corner = image.pixel(8, H - 8);
    EXPECT_GT(std::abs(middle.r - corner.r) + std::abs(middle.g - corner.g) + std::abs(middle.b - corner.b), 0.02)
        << "the panel stands out of the dimmed race";
}

}  // namespace
}  // namespace zk
