// An offline race on a track of the test's own, drawn at a window size through the real GL ES
// backend under the offscreen driver: the screenshot tests and the frame bench share it. The
// race runs on the built-in bikes and terrains; the bike can be put anywhere along the track
// and ridden on by the scripted rider.
#pragma once

#include "support/ScriptedRider.h"
#include "support/TempContent.h"

#include "camera/RaceCamera.h"
#include "core/GameManager.h"
#include "data/catalogue/ContentDefs.h"
#include "data/GameData.h"
#include "engine/app/App.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneTree.h"
#include "engine/render/GlBackend.h"
#include "engine/scene/Renderer.h"
#include "race/RaceManager.h"
#include "race/scenes/OfflineRace.h"
#include "tracks/TrackManager.h"
#include "tracks/TrackProfile.h"
#include "ui/UITheme.h"
#include "vehicles/Motorcycle.h"

#include <GLES3/gl3.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace zk::test {

class DrawnRace {
    // First, so that the window and its context outlive everything drawn in them.
    App _app;

public:
    static constexpr int TICKS_PER_SECOND = 120;
    static constexpr double TICK = 1.0 / TICKS_PER_SECOND;
    static constexpr double FRAME = 2.0 * TICK;  // 60 frames a second
    static constexpr double SETTLE = 1.3;        // s after the countdown

    // False without a GL ES display.
    bool open(int width, int height) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        _size = {static_cast<double>(width), static_cast<double>(height)};
        if (!_app.init(AppConfig{"race", width, height, false, false}) || !_app.has_window()) return false;
        auto backend = std::make_unique<GlBackend>();
        if (!backend->ok()) return false;
        renderer = std::make_unique<Renderer>(std::move(backend));
        UITheme::install();
        for (const TerrainData& t : ContentDefs::terrains()) _content.write_record("terrains", t.id + ".json", t);
        for (const VehicleData& v : ContentDefs::vehicles()) _content.write_record("vehicles", v.id + ".json", v);
        return true;
    }

    // A fresh race on the track on `bike`, its countdown skipped; false when it was not built.
    bool start(const TrackData& track, const std::string& bike = "rookie") {
        end();
        _content.write_record("tracks", track.id + ".json", track);
        GameData::reload();
        Engine::set_physics_ticks_per_second(TICKS_PER_SECOND);
        _tree = std::make_unique<SceneTree>();
        auto* game = _tree->root()->make_child<GameManager>();
        game->current_request.track_id = track.id;
        game->current_request.vehicle_id = bike;
        game->current_request.mode = "race";
        scene = _tree->root()->make_child<OfflineRace>();
        if (scene->moto == nullptr) return false;
        // Past the countdown and its "GO!", which would hide the middle of the screen.
        for (double t = 0.0; t < RaceManager::COUNTDOWN_SECONDS + SETTLE; t += FRAME) step();
        return true;
    }

    // The bike standing on the ground at x, rider on and driving, the camera on it.
    void place(double x) {
        const double y = scene->track->ground_y_at(x) - scene->moto->ride_height();
        const double slope = TrackProfile::slope_angle_at(scene->track->points(), x);
        scene->moto->recover(Transform2D::from(slope, {x, y}));
        // The rig places the chassis in the next tick; the camera then jumps to it.
        step();
        scene->camera->snap_to_target();
    }

    // The x, among `samples` spread evenly along the course, where a frame draws the most
    // triangles: the busiest stretch of the track.
    double busiest_x(int samples) {
        double best_x = 0.0;
        int best = -1;
        const double finish = scene->track->finish_x();
        for (int i = 1; i <= samples; ++i) {
            const double x = finish * i / (samples + 1);
            place(x);
            frame();
            if (renderer->stats().primitives > best) {
                best = renderer->stats().primitives;
                best_x = x;
            }
        }
        return best_x;
    }

    // Two physics ticks with the rider's hands, then the frame step.
    void step() {
        for (int i = 0; i < 2; ++i) {
            rider.step(*scene->moto, *scene->track);
            _tree->physics_step(TICK);
        }
        _tree->process_step(FRAME);
    }

    void draw() {
        glViewport(0, 0, static_cast<GLsizei>(_size.x), static_cast<GLsizei>(_size.y));
        glClear(GL_COLOR_BUFFER_BIT);
        renderer->draw(*_tree->root(), _size);
        glFinish();
    }

    void frame() {
        step();
        draw();
    }

    std::optional<Image> capture() { return renderer->capture(); }

    void end() {
        rider.release();
        _tree.reset();
        scene = nullptr;
        Engine::set_physics_ticks_per_second(Engine::DEFAULT_PHYSICS_TICKS_PER_SECOND);
    }
    ~DrawnRace() { end(); }

    std::unique_ptr<Renderer> renderer;
    OfflineRace* scene = nullptr;
    ScriptedRider rider;

private:
    Vec2 _size;
    TempContent _content;
    std::unique_ptr<SceneTree> _tree;
};

}  // namespace zk::test
