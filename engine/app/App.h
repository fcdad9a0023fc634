// The program shell: the window and GL ES context (or none, headless), the frame loop that feeds
// input and real time to a MainLoop, and the system's window and lifecycle events as signals.
#pragma once

#include "engine/app/FramePacer.h"
#include "engine/app/GlSurface.h"
#include "engine/core/Signal.h"
#include "engine/input/InputEvent.h"
#include "engine/input/SdlEventTranslator.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

#include <SDL.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

class MainLoop;
class SceneTree;

struct AppConfig {
    std::string title;
    int width = 1280;
    int height = 720;
    bool headless = false;
    bool resizable = true;
};

class App {
public:
    // The longest real time one frame may report, so a stall (debugger, disk) is not simulated.
    static constexpr double MAX_FRAME_DELTA = 0.25;

    App() = default;
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Opens a window with an OpenGL ES 3.0 context, unless config.headless or OS::headless() asks
    // for none. When no display can be had it says so on stderr and goes on headless, which
    // has_window() tells. False only when SDL's event system cannot start or init ran already.
    bool init(const AppConfig& config);
    // Runs frames until the tree asks to quit and returns its exit code. A frame: poll events
    // (each is parsed by Input, then emitted on input_event), main_loop.iteration, with a window
    // clear + draw_frame + swap (only draw_frame once presentation is handed over),
    // Input::end_frame, then idle out Engine::max_fps() (MainLoop::idle). Every swap, on whichever thread it
    // runs, is held to the display's refresh period where vsync does not hold it. Headless
    // with no fps cap, frames are held to the physics rate so a server does not spin. While it
    // runs, app_paused and back_requested are passed on to the tree's signals of those names.
    int run(SceneTree& tree, MainLoop& main_loop);
    // Destroys the context and window and stops SDL; safe to call twice.
    void shutdown();

    bool has_window() const { return _window != nullptr; }
    // In window coordinates, as input positions are; headless, the size asked for.
    Vec2 window_size() const;
    void set_title(std::string_view title);
    void set_clear_color(const Color& color) { _clear_color = color; }

    // The window's context for a renderer that draws on a thread of its own; call it only with
    // a window. After hand_over_presentation, draw_frame's receiver clears and shows the
    // window itself and the frame loop makes no GL call.
    GlSurface gl_surface();
    void hand_over_presentation() { _presents_itself = false; }
    // Benchmarks switch the frame pacer off (see FramePacer::set_enabled).
    void set_frame_pacing(bool on) { _pacer.set_enabled(on); }

    // Headless, the clipboard lives inside the process.
    std::string clipboard_get() const;
    bool clipboard_set(std::string_view text);

    Signal<const InputEvent&> input_event;
    // Between the frame's clear and swap: where the renderer draws. Headless it is emitted
    // too, with no GL, so drawing code runs into a recording renderer.
    Signal<> draw_frame;
    // The window's close button or a quit signal to the process. With no receiver the tree quits
    // with code 0; a receiver decides itself (save first, then SceneTree::quit).
    Signal<> close_requested;
    // Sent to the background (a phone's home button); every held input is released first. Each
    // pause is followed by at most one resume, however many system events announced it.
    Signal<> app_paused;
    Signal<> app_resumed;
    // The window lost the keyboard focus (another window was clicked): every held input is
    // released first, but the game goes on, so this is no pause.
    Signal<> focus_lost;
    // The system back button (Android), once per press.
    Signal<> back_requested;

private:
    bool open_window(const AppConfig& config);
    void close_window();
    // Drains SDL's queue; true when something asked to close.
    bool poll_events();
    void handle_window_event(const SDL_WindowEvent& event, bool& close);
    void set_paused(bool paused);
    void lose_focus();
    void read_refresh_rate();
    void draw();
    // Idles (MainLoop::idle) until a frame begun at frame_start has used its share of the fps cap.
    void wait_frame_budget(std::chrono::steady_clock::time_point frame_start) const;

    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    SdlEventTranslator _translator;
    FramePacer _pacer;
    std::vector<InputEvent> _events;
    Color _clear_color{0.06, 0.07, 0.09};
    Vec2 _size;
    std::string _clipboard;
    bool _sdl_started = false;
    bool _paused = false;
    bool _presents_itself = true;
};

}  // namespace zk
