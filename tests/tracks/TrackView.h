// A built track seen through a camera in a real GL ES window (the offscreen driver in tests),
// drawn one frame at a time and read back. Header-only so that the benches can use it too.
#pragma once

#include "data/TrackData.h"
#include "engine/app/App.h"
#include "engine/core/SceneTree.h"
#include "engine/physics/OnScreenNotifier2D.h"
#include "engine/render/GlBackend.h"
#include "engine/scene/Camera2D.h"
#include "engine/scene/Renderer.h"
#include "tracks/TrackManager.h"

#include <GLES3/gl3.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace zk::test {

class TrackView {
public:
    static constexpr int WIDTH = 1280;
    static constexpr int HEIGHT = 720;

    // ok() tells whether a GL window could be had.
    TrackView() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (!app.init(AppConfig{"track view", WIDTH, HEIGHT, false, false}) || !app.has_window()) return;
        auto backend = std::make_unique<GlBackend>();
        if (!backend->ok()) return;
        renderer = std::make_unique<Renderer>(std::move(backend));
        camera = tree.root()->make_child<Camera2D>("Camera");
        _ok = true;
    }
    ~TrackView() { OnScreenNotifier2D::clear_visible_world_rect(); }
    TrackView(const TrackView&) = delete;
    TrackView& operator=(const TrackView&) = delete;

    bool ok() const { return _ok; }

    TrackManager& build(std::shared_ptr<const TrackData> record, const TrackProfile::Terrains& terrains) {
        if (track != nullptr) tree.root()->remove_child(track);
        track = tree.root()->make_child<TrackManager>("Track");
        track->build(std::move(record), terrains);
        const Color& top = track->track()->sky_top;
        sky = top.lerp(track->track()->sky_bottom, 0.6);
        return *track;
    }

    // Centres the camera on a world point; the visible rectangle goes to the on-screen watchers.
    void look_at(Vec2 centre, double zoom = 1.0) {
        camera->set_position(centre);
        camera->set_zoom({zoom, zoom});
        const Vec2 half{0.5 * WIDTH / zoom, 0.5 * HEIGHT / zoom};
        OnScreenNotifier2D::set_visible_world_rect(Rect2(centre - half, half * 2.0));
    }

    // One frame of the track's processing and drawing.
    void frame(double delta = 1.0 / 60.0) {
        tree.process_step(delta);
        glViewport(0, 0, WIDTH, HEIGHT);
        glClearColor(static_cast<float>(sky.r), static_cast<float>(sky.g), static_cast<float>(sky.b), 1.0F);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer->draw(*tree.root(), {WIDTH, HEIGHT});
        glFinish();
    }

    std::optional<Image> capture() { return renderer->capture(); }

    App app;
    SceneTree tree;
    std::unique_ptr<Renderer> renderer;
    Camera2D* camera = nullptr;
    TrackManager* track = nullptr;
    Color sky;

private:
    bool _ok = false;
};

}  // namespace zk::test
