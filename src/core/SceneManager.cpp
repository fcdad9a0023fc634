/*
 * Runs a scene change as a small state machine driven by tween callbacks and by process.
 * goto_scene requests the load and starts the fade to dark; when that ends, process polls the
 * loader, swaps the scene in, waits one more call and fades back. _finish then returns to idle and
 * announces the new scene. _changing stays set from the accepted request until _finish and turns
 * further requests away, while _swapped remembers whether a new scene really came in.
 */
#include "core/SceneManager.h"

#include "core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneTree.h"
#include "engine/render/Viewport.h"
#include "engine/scene/CanvasItem.h"
#include "engine/scene/CanvasLayer.h"

namespace zk {
namespace {

SceneManager* g_instance = nullptr;
constexpr const char* CTX = "SceneManager";

}  // namespace

// Covers the whole window; it is a plain canvas item, not a control, so it never takes clicks.
class FadeRect : public CanvasItem {
public:
    static constexpr Color COLOR{0.05, 0.04, 0.06, 1.0};

    FadeRect() : CanvasItem("Fade") {}

    double opacity() const { return _opacity; }
    void set_opacity(double opacity) {
        _opacity = opacity;
        // Hidden at zero, so the rectangle is out of the way between changes.
        set_visible(opacity > 0.0);
        queue_redraw();
    }

protected:
    void draw() override {
        draw_rect({Vec2{}, Viewport::size()}, COLOR.with_alpha(_opacity));
    }

private:
    double _opacity = 0.0;
};

SceneManager::SceneManager() : Node("SceneManager") {
    // A change can start from a paused game, and process must keep polling the loader then.
    set_process_mode(ProcessMode::ALWAYS);
    if (g_instance == nullptr) g_instance = this;
}

SceneManager::~SceneManager() {
    if (g_instance == this) g_instance = nullptr;
}

SceneManager* SceneManager::instance() { return g_instance; }

void SceneManager::enter_tree() {
    // Entering the tree again keeps the layer and rectangle already made.
    if (_fade != nullptr) return;
    auto* layer = make_child<CanvasLayer>("FadeLayer");
    layer->set_layer(FADE_LAYER);
    _fade = layer->make_child<FadeRect>();
    _fade->set_opacity(0.0);
}

double SceneManager::fade_opacity() const { return _fade != nullptr ? _fade->opacity() : 0.0; }

void SceneManager::goto_scene(const std::string& path) {
    if (_changing) {
        Log::warn("goto_scene ignored, a change is already in progress: " + path, CTX);
        return;
    }
    _changing = true;
    // Checked before any fading, so a wrong path leaves the screen as it was.
    if (!SceneLoader::exists(path)) {
        Log::error("The scene does not exist: " + path, CTX);
        _changing = false;
        return;
    }
    _target = path;
    _swapped = false;
    SceneLoader::request_load(path);
    _phase = Phase::FADING_OUT;
    // process does nothing while fading out, so a scene that loads faster than the fade still
    // waits for full dark.
    _fade_to(1.0, [this] { _phase = Phase::LOADING; });
}

void SceneManager::reload_current() {
    // The path is empty until a first change has succeeded; scenes put in place by other code are
    // not known here.
    if (!_current_path.empty()) goto_scene(_current_path);
}

void SceneManager::process(double /*delta*/) {
    if (_phase == Phase::LOADING) {
        const auto status = SceneLoader::load_status(_target);
        if (status == SceneLoader::Status::IN_PROGRESS) return;
        if (status == SceneLoader::Status::LOADED) {
            _take_loaded_scene();
            return;
        }
        Log::error("Failed to load the scene: " + _target, CTX);
        // The old scene stays and is faded back in; _swapped is still false, so no signal goes
        // out.
        _phase = Phase::FADING_IN;
        _fade_to(0.0, [this] { _finish(); });
    } else if (_phase == Phase::WAITING_FRAME) {
        // The new scene has had its first frame behind the dark screen.
        _phase = Phase::FADING_IN;
        _fade_to(0.0, [this] { _finish(); });
    }
}

void SceneManager::_take_loaded_scene() {
    // Done before the scene is built, so the pause ends even when instantiate fails.
    tree()->set_paused(false);
    SceneLoader::Error error = SceneLoader::Error::OK;
    std::unique_ptr<Node> scene = SceneLoader::instantiate(_target, &error);
    if (!scene) {
        Log::error(Log::fmt("Could not change to the scene (error %d): %s", static_cast<int>(error), _target.c_str()), CTX);
    } else {
        tree()->change_scene(std::move(scene));
        _current_path = _target;
        _swapped = true;
    }
    _phase = Phase::WAITING_FRAME;
}

void SceneManager::_fade_to(double opacity, std::function<void()> then) {
    // Stops a fade still under way, so that two tweens never drive the opacity at once. The new
    // one starts from the current opacity, not from a fixed end.
    if (_tween) _tween->kill();
    _tween = tree()->create_tween(this);
    _tween->set_process_always(true);
    FadeRect* fade = _fade;
    _tween->tween_property<double>([fade](double v) { fade->set_opacity(v); }, fade->opacity(), opacity, FADE_TIME);
    _tween->tween_callback(std::move(then));
}

void SceneManager::_finish() {
    _phase = Phase::IDLE;
    // Cleared before the signal, so a listener can ask for the next change at once.
    _changing = false;
    if (_swapped) scene_changed.emit(_current_path);
}

}  // namespace zk
