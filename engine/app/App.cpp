/*
 * Brings up SDL in stages, pumps its events into the game's input and signals, and paces the
 * frames that step a scene tree. A missing window is a normal state here: the drawing, clipboard
 * and frame budget code branches on _window, and the loop keeps stepping without one. Each pass of
 * the loop delivers events first, then steps the game, draws, closes the input frame and waits out
 * what is left of the budget. Size changes go to both _size and the translator, so that reported
 * window size and translated input agree.
 */
#include "engine/app/App.h"

#include "engine/core/Engine.h"
#include "engine/core/MainLoop.h"
#include "engine/core/SceneTree.h"
#include "engine/input/Input.h"
#include "engine/os/OS.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdio>

namespace zk {

// Does nothing after a failed init or an earlier shutdown, because _sdl_started is then false.
App::~App() { shutdown(); }

bool App::init(const AppConfig& config) {
    if (_sdl_started) return false;
    // Android's back button then arrives as a key instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Only the event system is required. Video is started separately below, so its failure still
    // leaves a working event queue.
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "App: SDL could not start: %s\n", SDL_GetError());
        return false;
    }
    // Set before the window is tried, so that shutdown also reaches SDL_Quit on the headless
    // returns below.
    _sdl_started = true;
    _size = Vec2(config.width, config.height);
    _translator.set_window_size(_size.x, _size.y);
    _paused = false;
    // Returns before video and game controllers are started, so a headless run has neither.
    if (config.headless || OS::headless()) return true;

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "App: no display (%s); running headless\n", SDL_GetError());
        return true;
    }
    if (!open_window(config)) {
        std::fprintf(stderr, "App: no OpenGL ES 3.0 window (%s); running headless\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return true;
    }
    // Vsync where the driver allows it; the frame pacer and the fps cap hold where it does not.
    SDL_GL_SetSwapInterval(1);
    read_refresh_rate();
    int w = 0;
    int h = 0;
    // The system may grant another size than the one asked for, so the requested size stored above
    // is replaced.
    SDL_GetWindowSize(_window, &w, &h);
    _size = Vec2(w, h);
    _translator.set_window_size(_size.x, _size.y);
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "App: no game controllers (%s)\n", SDL_GetError());
    }
    return true;
}

bool App::open_window(const AppConfig& config) {
    // Attributes must be set before the window is created, since SDL picks the window's pixel
    // format from them. The reset drops values left by earlier code.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Single-sampled: the renderer multisamples into a buffer of its own, which works on every
    // ES 3.0 driver (some report a multisampled window that never antialiases).
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    _window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                               config.height, flags);
    if (!_window) return false;
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        // Clears _window as well, so has_window() reports false after a context failure.
        close_window();
        return false;
    }
    return true;
}

// The context goes before the window it was made for. Nulling both makes a second call harmless
// and switches the other methods to their headless paths.
void App::close_window() {
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    _context = nullptr;
    _window = nullptr;
}

void App::shutdown() {
    if (!_sdl_started) return;
    // Controllers are closed while SDL is still running; SDL_Quit comes last.
    _translator.close_controllers();
    close_window();
    SDL_Quit();
    _sdl_started = false;
}

Vec2 App::window_size() const { return _size; }

void App::set_title(std::string_view title) {
    if (_window) SDL_SetWindowTitle(_window, std::string(title).c_str());
}

std::string App::clipboard_get() const {
    if (!_window) return _clipboard;
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    // SDL allocates the returned text, so it is copied first and then released with SDL's own
    // free, which accepts null.
    SDL_free(text);
    return result;
}

bool App::clipboard_set(std::string_view text) {
    if (!_window) {
        _clipboard = text;
        return true;
    }
    return SDL_SetClipboardText(std::string(text).c_str()) == 0;
}

int App::run(SceneTree& tree, MainLoop& main_loop) {
    using Clock = std::chrono::steady_clock;
    // The nodes hear the system's notices through their tree, for as long as it runs here.
    Connection paused = app_paused.connect([&tree] { tree.app_paused.emit(); });
    Connection back = back_requested.connect([&tree] { tree.back_requested.emit(); });
    Clock::time_point last = Clock::now();
    while (!tree.quit_requested()) {
        const Clock::time_point frame_start = Clock::now();
        // A 2 s stall is reported as 0.25 s. The rest is dropped, not caught up later, because
        // last has already moved to this frame's start.
        const double delta = std::min(std::chrono::duration<double>(frame_start - last).count(), MAX_FRAME_DELTA);
        last = frame_start;

        if (poll_events()) {
            if (close_requested.connection_count() == 0) {
                tree.quit(0);
            } else {
                close_requested.emit();
            }
        }
        // A receiver of an event or of close_requested may have quit the tree, in which case no
        // further step or drawing runs.
        if (tree.quit_requested()) break;
        main_loop.iteration(delta);
        if (_window) {
            draw();
        } else {
            draw_frame.emit();  // drawing code still runs, into the recording renderer
        }
        Input::singleton().end_frame();
        wait_frame_budget(frame_start);
    }
    // The two lambdas hold a reference to tree, which may be destroyed before this App, so they
    // must not stay connected after the loop.
    paused.disconnect();
    back.disconnect();
    return tree.exit_code();
}

bool App::poll_events() {
    // A window close also posts SDL_QUIT; both in one frame are one request.
    bool close = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                close = true;
                break;
            case SDL_WINDOWEVENT:
                handle_window_event(event.window, close);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                set_paused(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                set_paused(false);
                break;
            default:
                break;
        }
        _events.clear();
        _translator.translate(event, _events);
        for (const InputEvent& e : _events) {
            // Input is updated before the signal goes out, so a receiver that asks Input already
            // finds this event applied.
            Input::singleton().parse_event(e);
            input_event.emit(e);
            if (e.type == InputEvent::Type::KEY && e.key == Key::BACK && e.pressed && !e.echo) back_requested.emit();
        }
    }
    return close;
}

void App::handle_window_event(const SDL_WindowEvent& event, bool& close) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            _size = Vec2(event.data1, event.data2);
            _translator.set_window_size(_size.x, _size.y);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            lose_focus();
            break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            read_refresh_rate();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            close = true;
            break;
        default:
            break;
    }
}

void App::set_paused(bool paused) {
    // Repeated notices stop here, and so does a return to the foreground without a pause before
    // it.
    if (paused == _paused) return;
    _paused = paused;
    if (paused) {
        Input::singleton().release_all();
        app_paused.emit();
    } else {
        app_resumed.emit();
    }
}

void App::read_refresh_rate() {
    SDL_DisplayMode mode{};
    // A failed query passes 0, which is also SDL's value for an unspecified rate.
    _pacer.set_refresh_rate(SDL_GetWindowDisplayMode(_window, &mode) == 0 ? mode.refresh_rate : 0);
}

void App::lose_focus() {
    // Keys let go in another window never reach this one.
    Input::singleton().release_all();
    focus_lost.emit();
}

// The callbacks capture this and read the members when called, so the App must outlive the surface
// and keep its window open while it is in use.
GlSurface App::gl_surface() {
    GlSurface surface;
    surface.make_current = [this](bool bind) {
        // A context can be current on only one thread at a time; binding null releases it so that
        // another thread can take it.
        return SDL_GL_MakeCurrent(_window, bind ? _context : nullptr) == 0;
    };
    surface.swap = [this] {
        SDL_GL_SwapWindow(_window);
        _pacer.pace();
    };
    surface.drawable_size = [this](int& w, int& h) { SDL_GL_GetDrawableSize(_window, &w, &h); };
    surface.clear_color = [this] { return _clear_color; };
    // SDL frees its per-thread data (the current context, the error text) itself only on the
    // threads it made.
    surface.thread_ends = [] { SDL_TLSCleanup(); };
    return surface;
}

void App::draw() {
    if (!_presents_itself) {
        draw_frame.emit();
        return;
    }
    int w = 0;
    int h = 0;
    // Measured in pixels, which can differ from the window coordinates in _size, and asked each
    // frame so the viewport follows a resize.
    SDL_GL_GetDrawableSize(_window, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(static_cast<GLfloat>(_clear_color.r), static_cast<GLfloat>(_clear_color.g),
                 static_cast<GLfloat>(_clear_color.b), static_cast<GLfloat>(_clear_color.a));
    glClear(GL_COLOR_BUFFER_BIT);
    draw_frame.emit();
    SDL_GL_SwapWindow(_window);
    _pacer.pace();
}

void App::wait_frame_budget(std::chrono::steady_clock::time_point frame_start) const {
    double budget = MainLoop::frame_budget_seconds();
    // With no cap and no window, 120 ticks per second give a budget of 8.3 ms; a frame that used 3
    // ms then idles for 5.3 ms. With a window and no cap there is no wait here.
    if (budget <= 0.0 && !_window) budget = 1.0 / Engine::physics_ticks_per_second();
    if (budget <= 0.0) return;
    const double used = std::chrono::duration<double>(std::chrono::steady_clock::now() - frame_start).count();
    MainLoop::idle(budget - used);
}

}  // namespace zk
