#include "engine/app/App.h"

#include "engine/core/Engine.h"
#include "engine/core/MainLoop.h"
#include "engine/core/SceneTree.h"
#include "engine/input/Input.h"
#include "engine/input/InputMap.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace zk {
namespace {

// Counts frames and physics ticks and quits the tree after a set number of frames.
class FrameProbe : public Node {
public:
    int frames = 0;
    int ticks = 0;
    int quit_after = 100;  // a safety net, so a broken loop fails instead of hanging
    int exit_code = 99;
    std::function<void(int frame)> on_process;
    std::function<void(int frame)> on_physics;  // frame is the one being run

protected:
    void physics_process(double) override {
        ++ticks;
        if (on_physics) on_physics(frames + 1);
    }
    void process(double) override {
        ++frames;
        if (on_process) on_process(frames);
        if (frames >= quit_after) tree()->quit(exit_code);
    }
};

void push(const SDL_Event& event) {
    SDL_Event copy = event;
    ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
}

SDL_Event window_event(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    return e;
}

SDL_Event typed_event(SDL_EventType type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

SDL_Event key_down(SDL_Scancode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    return e;
}

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::set_physics_ticks_per_second(1000);
        Engine::set_max_fps(0);
        probe = tree.root()->make_child<FrameProbe>();
    }
    void TearDown() override {
        app.shutdown();
        Engine::set_physics_ticks_per_second(Engine::DEFAULT_PHYSICS_TICKS_PER_SECOND);
        Engine::set_max_fps(0);
        Input::singleton().release_all();
        Input::singleton().end_frame();
    }

    void init_headless() { ASSERT_TRUE(app.init(AppConfig{"test", 320, 200, true, true})); }
    // Runs one frame after the events with an action held from code: whether the frame still
    // saw it held.
    bool held_through_a_frame_after(std::initializer_list<SDL_Event> events) {
        Input::singleton().action_press("app_test_hold");
        bool held_in_frame = true;
        probe->on_process = [&](int) { held_in_frame = Input::singleton().is_action_pressed("app_test_hold"); };
        probe->quit_after = 1;
        for (const SDL_Event& e : events) push(e);
        app.run(tree, loop);
        return held_in_frame;
    }

    App app;
    SceneTree tree;
    MainLoop loop{tree};
    FrameProbe* probe = nullptr;
};

TEST_F(AppTest, HeadlessRunEndsWithTheTreesExitCodeAndTicksAlongRealTime) {
    init_headless();
    EXPECT_FALSE(app.has_window());
    EXPECT_EQ(app.window_size(), Vec2(320, 200));
    probe->quit_after = 20;
    probe->exit_code = 5;

    EXPECT_EQ(app.run(tree, loop), 5);
    EXPECT_EQ(probe->frames, 20);
    // With no fps cap a headless frame lasts at least one tick, so after the first frame every
    // frame brings at least one; a slow machine brings more, up to the per-frame limit.
    EXPECT_GE(probe->ticks, 20 - 2);
    EXPECT_LE(probe->ticks, 20 * MainLoop::MAX_PHYSICS_STEPS_PER_FRAME);
}

TEST_F(AppTest, SecondInitIsRefusedAndShutdownTwiceIsHarmless) {
    init_headless();
    EXPECT_FALSE(app.init(AppConfig{}));
    app.shutdown();
    app.shutdown();
    EXPECT_TRUE(app.init(AppConfig{"again", 64, 64, true, true}));
}

TEST_F(AppTest, HeadlessClipboardStaysInTheProcess) {
    init_headless();
    EXPECT_TRUE(app.clipboard_set("seed 1234"));
    EXPECT_EQ(app.clipboard_get(), "seed 1234");
}

TEST_F(AppTest, WindowCloseQuitsWithCodeZeroWhenNobodyListens) {
    init_headless();
    push(typed_event(SDL_QUIT));
    EXPECT_EQ(app.run(tree, loop), 0);
    EXPECT_EQ(probe->frames, 0);
}

TEST_F(AppTest, WindowCloseGoesToTheListenerOncePerFrame) {
    init_headless();
    int closes = 0;
    app.close_requested.connect([&] { ++closes; });
    push(window_event(SDL_WINDOWEVENT_CLOSE));
    push(typed_event(SDL_QUIT));
    probe->quit_after = 3;
    probe->exit_code = 7;

    EXPECT_EQ(app.run(tree, loop), 7) << "the listener, not the app, decides to quit";
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(probe->frames, 3);
}

TEST_F(AppTest, PolledPressIsJustPressedInThatFramesPhysicsAndProcessOnly) {
    InputMap::singleton().add_action("app_test_throttle");
    InputMap::singleton().action_add_key("app_test_throttle", Key::W);
    // Two ticks fit in every frame after the first, so the press frame surely has physics.
    Engine::set_max_fps(500);
    init_headless();

    std::vector<InputEvent> seen;
    app.input_event.connect([&](const InputEvent& e) { seen.push_back(e); });
    std::vector<int> physics_just;
    std::vector<int> process_just;
    probe->on_physics = [&](int frame) {
        if (Input::singleton().is_action_just_pressed("app_test_throttle")) physics_just.push_back(frame);
    };
    probe->on_process = [&](int frame) {
        if (frame == 2) push(key_down(SDL_SCANCODE_W));  // polled at the start of frame 3
        if (Input::singleton().is_action_just_pressed("app_test_throttle")) process_just.push_back(frame);
    };
    probe->quit_after = 5;

    app.run(tree, loop);
    InputMap::singleton().erase_action("app_test_throttle");

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].key, Key::W);
    EXPECT_EQ(process_just, std::vector<int>{3});
    ASSERT_FALSE(physics_just.empty());
    EXPECT_EQ(physics_just.front(), 3);
    EXPECT_EQ(physics_just.back(), 3);
    EXPECT_TRUE(Input::singleton().is_action_pressed("app_test_throttle"));
}

TEST_F(AppTest, FocusLossReleasesInputButIsNoPause) {
    init_headless();
    int paused = 0;
    int focus_lost = 0;
    app.app_paused.connect([&] { ++paused; });
    app.focus_lost.connect([&] { ++focus_lost; });
    EXPECT_FALSE(held_through_a_frame_after({window_event(SDL_WINDOWEVENT_FOCUS_LOST)}));
    EXPECT_EQ(focus_lost, 1);
    EXPECT_EQ(paused, 0) << "another window was clicked; the game did not go to the background";
}

TEST_F(AppTest, BackgroundReleasesInputAndPausesOnceUntilResumed) {
    init_headless();
    int paused = 0;
    int resumed = 0;
    app.app_paused.connect([&] { ++paused; });
    app.app_resumed.connect([&] { ++resumed; });
    EXPECT_FALSE(held_through_a_frame_after(
        {typed_event(SDL_APP_WILLENTERBACKGROUND), typed_event(SDL_APP_WILLENTERBACKGROUND)}));
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(resumed, 0);

    SceneTree second;
    MainLoop second_loop(second);
    second.root()->make_child<FrameProbe>()->quit_after = 1;
    push(typed_event(SDL_APP_DIDENTERFOREGROUND));
    push(window_event(SDL_WINDOWEVENT_FOCUS_GAINED));
    app.run(second, second_loop);
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(resumed, 1);
}

TEST_F(AppTest, BackButtonIsSignalledOncePerPress) {
    init_headless();
    int backs = 0;
    app.back_requested.connect([&] { ++backs; });
    SDL_Event repeat = key_down(SDL_SCANCODE_AC_BACK);
    repeat.key.repeat = 1;
    push(key_down(SDL_SCANCODE_AC_BACK));
    push(repeat);
    probe->quit_after = 1;
    app.run(tree, loop);
    EXPECT_EQ(backs, 1);
}

TEST_F(AppTest, TheTreeHearsBackgroundingAndTheBackButtonOnlyWhileItRuns) {
    init_headless();
    int paused = 0;
    int backs = 0;
    tree.app_paused.connect([&] { ++paused; });
    tree.back_requested.connect([&] { ++backs; });
    push(typed_event(SDL_APP_WILLENTERBACKGROUND));
    push(key_down(SDL_SCANCODE_AC_BACK));
    probe->quit_after = 1;
    app.run(tree, loop);
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(backs, 1);
    app.back_requested.emit();  // after the run the app no longer reaches the tree
    EXPECT_EQ(backs, 1);
}

TEST_F(AppTest, WindowGetsAGlEsContextAndEachFrameIsClearedBeforeDrawing) {
    // The tests run on the offscreen driver; a desktop run of the binary should not pop windows.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ASSERT_TRUE(app.init(AppConfig{"window test", 320, 200, false, false}));
    if (!app.has_window()) GTEST_SKIP() << "no GL ES display on this machine";
    EXPECT_EQ(app.window_size(), Vec2(320, 200));

    app.set_clear_color(Color(1.0, 0.0, 1.0));
    std::string version;
    std::vector<std::vector<GLubyte>> pixels;
    app.draw_frame.connect([&] {
        version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        std::vector<GLubyte> px(4);
        glReadPixels(160, 100, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        pixels.push_back(px);
    });
    probe->quit_after = 2;

    EXPECT_EQ(app.run(tree, loop), 99);
    EXPECT_EQ(version.rfind("OpenGL ES 3", 0), 0u) << version;
    ASSERT_EQ(pixels.size(), 2u);
    EXPECT_EQ(pixels[1], (std::vector<GLubyte>{255, 0, 255, 255}));
}

// The offscreen driver ignores the swap interval, as do virtual displays: without the pacer the
// loop would draw as fast as the processor allows.
TEST_F(AppTest, AWindowWhoseSwapDoesNotWaitIsHeldToTheRefreshPeriod) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ASSERT_TRUE(app.init(AppConfig{"paced", 64, 64, false, false}));
    if (!app.has_window()) GTEST_SKIP() << "no GL ES display on this machine";
    constexpr int FRAMES = 13;
    probe->quit_after = FRAMES;
    const auto start = std::chrono::steady_clock::now();
    app.run(tree, loop);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // At most 144 Hz, the fastest rate a display may report, so FRAMES - 1 periods at the least.
    EXPECT_GE(seconds, (FRAMES - 1) / 144.0) << FRAMES << " frames in " << seconds << " s";
}

}  // namespace
}  // namespace zk
