// Changes the current scene behind a short fade to near-black: the new scene is requested from
// the loader, taken when it is ready while the screen is dark, swapped in with the game
// unpaused, and faded back. One change at a time. A global singleton.
#pragma once

#include "engine/core/Node.h"
#include "engine/core/Tween.h"

#include <functional>
#include <memory>
#include <string>

namespace zk {

class FadeRect;

class SceneManager : public Node {
public:
    static constexpr double FADE_TIME = 0.18;
    static constexpr int FADE_LAYER = 100;

    SceneManager();
    ~SceneManager() override;
    // The first SceneManager made, until it is destroyed.
    static SceneManager* instance();

    void goto_scene(const std::string& path);
    void reload_current();

    bool is_changing() const { return _changing; }
    const std::string& current_path() const { return _current_path; }
    double fade_opacity() const;

    Signal<const std::string&> scene_changed;

protected:
    void enter_tree() override;
    void process(double delta) override;

private:
    enum class Phase { IDLE, FADING_OUT, LOADING, WAITING_FRAME, FADING_IN };

    void _fade_to(double opacity, std::function<void()> then);
    void _take_loaded_scene();
    void _finish();

    FadeRect* _fade = nullptr;
    std::shared_ptr<Tween> _tween;
    std::string _target;
    std::string _current_path;
    Phase _phase = Phase::IDLE;
    bool _changing = false;
    bool _swapped = false;
};

}  // namespace zk
