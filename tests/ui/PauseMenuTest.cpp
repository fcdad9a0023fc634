/*
 * Checks the pause menu in two settings. The first puts the menu and a running race in one tree,
 * routes keys, joypad buttons and clicks to it, and steps the tree by hand. The menu's signals go
 * to a single log, so their order can be compared along with the paused state at the moment of
 * resuming. The second runs the real app loop on SDL events, where a node in the tree notes the
 * menu's state each frame and queues the next event. The tree's paused flag is what ties these
 * together: the menu sets it, and the race clock stands or runs by it.
 */
#include "engine/ui/Probe.h"
#include "engine/ui/UiFixture.h"

#include "core/InputConfig.h"
#include "engine/app/App.h"
#include "engine/core/Engine.h"
#include "engine/core/MainLoop.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "race/RaceManager.h"
#include "ui/PauseMenu.h"
#include "ui/UITheme.h"

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

namespace zk::ui_test {
namespace {

// A pause menu over a race that is running, with every signal written to one log.
class PauseMenuTest : public UiFixture {
protected:
    PauseMenuTest() {
        InputConfig::register_defaults();
        UITheme::install();
        race = tree.root()->make_child<RaceManager>();
        race->setup(3);
        // Starts without a countdown, so the clock moves from the first physics ticks.
        race->begin(true);
        menu = tree.root()->make_child<PauseMenu>();
        // Records the paused state at the moment of the signal. "paused=0" means the tree was
        // already running again when the listeners were told.
        menu->resumed.connect([this] { log.push_back(tree.is_paused() ? "resumed paused=1" : "resumed paused=0"); });
        menu->restart_requested.connect([this] { log.push_back("restart"); });
        menu->quit_requested.connect([this] { log.push_back("quit"); });
    }

    // Presses and releases a key as a player would; true when something used the press.
    bool press(Key k) {
        const bool used = router.route(key(k, true));
        router.route(key(k, false));
        return used;
    }
    // The race clock after a tenth of a second of physics ticks.
    double clock_after_ticks() {
        // 12 ticks of 1/120 s make 0.1 s. No process step runs here, so the menu's animation
        // stands still meanwhile.
        for (int i = 0; i < 12; ++i) tree.physics_step(1.0 / 120.0);
        return race->elapsed;
    }
    // Null when the node is absent or is no Button, so a renamed node shows up as a null pointer.
    Button* button(const char* name) const { return dynamic_cast<Button*>(menu->find_child(name, true)); }
    // A click in the middle of the button, after the pop-in has settled.
    void click_button(const char* name) {
        // The column grows to full size as it opens, so a button's centre is settled once that has
        // ended. This step moves the animation on even though the tree is paused.
        tree.process_step(0.5);
        const Button* b = button(name);
        ASSERT_NE(b, nullptr) << name;
        click(b->screen_rect().center());
    }

    RaceManager* race = nullptr;
    PauseMenu* menu = nullptr;
    std::vector<std::string> log;
};

TEST_F(PauseMenuTest, ThePauseActionOpensAndClosesAndTheRaceClockStandsStillMeanwhile) {
    const double before = clock_after_ticks();
    EXPECT_TRUE(press(Key::ESCAPE));
    EXPECT_TRUE(menu->is_open());
    EXPECT_TRUE(tree.is_paused());
    // Exact equality is meant: the paused ticks must add nothing at all to the clock.
    EXPECT_EQ(clock_after_ticks(), before);
    EXPECT_TRUE(press(Key::P));
    EXPECT_FALSE(menu->is_open());
    EXPECT_FALSE(tree.is_paused());
    EXPECT_GT(clock_after_ticks(), before);
    // The joypad's start button is the same action.
    router.route(joy_button(JoyButton::START));
    EXPECT_TRUE(menu->is_open());
    // One entry, from closing with P. Neither opening writes to the log.
    EXPECT_EQ(log, (std::vector<std::string>{"resumed paused=0"}));
}

TEST_F(PauseMenuTest, TheColumnPopsInWhileTheGameIsPaused) {
    menu->open();
    const Control* column = dynamic_cast<Control*>(menu->find_child("Column", true));
    ASSERT_NE(column, nullptr);
    // A step of no length applies the starting pose without moving the animation on.
    tree.process_step(0.0);
    EXPECT_EQ(column->modulate().a, 0.0);
    EXPECT_NEAR(column->scale().x, 0.92, 1e-9);
    tree.process_step(PauseMenu::FADE_TIME * 0.5);
    EXPECT_NEAR(column->modulate().a, 0.5, 1e-6);
    // Together with the half fade before it, this takes both the fade and the growth past their
    // ends, so the final values can be compared exactly.
    tree.process_step(PauseMenu::POP_TIME);
    EXPECT_EQ(column->modulate().a, 1.0);
    EXPECT_EQ(column->scale(), (Vec2{1.0, 1.0}));
    // The pivot is half the size, so the column grows about its middle and not from a corner.
    EXPECT_EQ(column->pivot(), column->size() * 0.5);
}

struct ButtonCase {
    const char* button;
    std::vector<std::string> log;
};

TEST_F(PauseMenuTest, EveryButtonResumesFirstThenAsksForWhatItNames) {
    const ButtonCase cases[] = {
        {"Resume", {"resumed paused=0"}},
        {"Restart", {"resumed paused=0", "restart"}},
        {"Quit", {"resumed paused=0", "quit"}},
    };
    for (const ButtonCase& c : cases) {
        // The log runs on from case to case, so it is emptied before each. Reopening also shows
        // that the menu can be used again after every button.
        log.clear();
        menu->open();
        click_button(c.button);
        EXPECT_EQ(log, c.log) << c.button;
        EXPECT_FALSE(menu->is_open()) << c.button;
        EXPECT_FALSE(tree.is_paused()) << c.button;
    }
}

TEST_F(PauseMenuTest, ResumeHasTheFocusSoAJoypadCanLeaveTheMenu) {
    menu->open();
    EXPECT_TRUE(button("Resume")->has_focus());
    router.route(joy_button(JoyButton::DPAD_DOWN));
    EXPECT_TRUE(button("Restart")->has_focus());
    router.route(joy_button(JoyButton::A));
    router.route(joy_button(JoyButton::A, false));
    EXPECT_EQ(log, (std::vector<std::string>{"resumed paused=0", "restart"}));
    EXPECT_EQ(router.focus_owner(), nullptr);  // a closed menu keeps no key for itself
}

TEST_F(PauseMenuTest, OnlineOnlyResumeAndLeaveShowAndNothingPauses) {
    menu->set_online_mode();
    const Button* restart = button("Restart");
    const Button* quit = button("Quit");
    // Both pointers are used below, so a missing button stops the test here.
    ASSERT_TRUE(restart && quit);
    EXPECT_FALSE(restart->is_visible());
    // The label changes but the node is still called "Quit", so looking it up by name goes on
    // working.
    EXPECT_EQ(quit->text(), "LEAVE RACE");
    const double before = clock_after_ticks();
    press(Key::ESCAPE);
    EXPECT_TRUE(menu->is_open());
    EXPECT_FALSE(tree.is_paused());
    EXPECT_GT(clock_after_ticks(), before);
    click_button("Quit");
    EXPECT_EQ(log, (std::vector<std::string>{"resumed paused=0", "quit"}));
}

TEST_F(PauseMenuTest, WhileDisabledNothingOpensItButThePauseKeyIsStillTaken) {
    // The four ways in that follow, the key, the system's back request, the app's pause notice and
    // a direct open(), must all leave the menu closed.
    menu->enabled = false;
    EXPECT_TRUE(press(Key::ESCAPE));
    tree.back_requested.emit();
    tree.app_paused.emit();
    menu->open();  // the HUD's pause button
    EXPECT_FALSE(menu->is_open());
    EXPECT_FALSE(tree.is_paused());
}

TEST_F(PauseMenuTest, AKeyThatAFocusedControlUsesIsNoPause) {
    auto* other = tree.root()->make_child<Probe>("Field", true);
    other->set_focus_mode(Control::FocusMode::ALL);
    other->set_offsets(0, 0, 100, 40);
    // The focused control gets Escape first, and the menu acts on what is left over.
    other->grab_focus();
    press(Key::ESCAPE);
    EXPECT_FALSE(menu->is_open());
}

// The system's own notices, from SDL through the app that runs the tree.
class PauseMenuAppTest : public ::testing::Test {
protected:
    // Calls on_frame in each frame's process step, paused or not, and ends the run after the last.
    class Frames : public Node {
    public:
        // The menu pauses the tree in the first frame. A node that stopped with it would not reach
        // quit(), and the run would not end.
        Frames() { set_process_mode(ProcessMode::ALWAYS); }
        // Must be set before the loop runs, because calling an empty std::function throws.
        std::function<void(int frame)> on_frame;
        int last = 1;

    protected:
        void process(double) override {
            on_frame(++_frame);
            if (_frame >= last) tree()->quit(0);
        }

    private:
        int _frame = 0;
    };

    void SetUp() override {
        Engine::set_physics_ticks_per_second(1000);
        ASSERT_TRUE(app.init(AppConfig{"pause test", 320, 200, true, true}));
        menu = tree.root()->make_child<PauseMenu>();
        frames = tree.root()->make_child<Frames>();
    }
    void TearDown() override {
        app.shutdown();
        // The tick rate and the input state are global and outlive the fixture, so both are put
        // back for the tests that follow.
        Engine::set_physics_ticks_per_second(Engine::DEFAULT_PHYSICS_TICKS_PER_SECOND);
        Input::singleton().release_all();
        Input::singleton().end_frame();
    }
    // Polled at the start of the next frame.
    static void push(Uint32 type, SDL_Scancode key = SDL_SCANCODE_UNKNOWN) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = key;
        // SDL returns 1 when the event was queued, 0 when a filter dropped it and a negative value
        // on error.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    App app;
    SceneTree tree;
    // Takes a reference to the tree, so it has to stay declared after it.
    MainLoop loop{tree};
    PauseMenu* menu = nullptr;
    Frames* frames = nullptr;
};

TEST_F(PauseMenuAppTest, GoingToTheBackgroundOpensAndPausesAndTheBackButtonToggles) {
    std::vector<std::string> seen;
    frames->last = 3;
    frames->on_frame = [&](int) {
        seen.push_back(std::string(menu->is_open() ? "open" : "closed") + (tree.is_paused() ? " paused" : ""));
        // Queued during this frame and polled at the start of the next: frame 1 shows the
        // background notice, frames 2 and 3 the back key of the frame before.
        push(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK);
    };
    push(SDL_APP_WILLENTERBACKGROUND);
    app.run(tree, loop);
    EXPECT_EQ(seen, (std::vector<std::string>{"open paused", "closed", "open paused"}));
}

}  // namespace
}  // namespace zk::ui_test
