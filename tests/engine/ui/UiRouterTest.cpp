/*
 * Sends made-up mouse, key and touch events through the fixture's router and checks who gets them:
 * raw hooks first, then the controls under the pointer, then the unhandled hooks. Probe controls
 * note what reaches them in `got`, in their own coordinates, and their `uses` flag says whether
 * they consume it, while `record_unhandled` collects what comes out past the controls. The result
 * of `route` and `click` tells whether somebody kept the event. Later steps of a test build on
 * state left by earlier ones, such as a held button or a paused tree, so their order matters.
 */
#include "Probe.h"
#include "UiFixture.h"

#include "engine/scene/CanvasLayer.h"
#include "engine/ui/Button.h"

#include <string>
#include <vector>

namespace zk::ui_test {
namespace {

using Filter = Control::MouseFilter;
using Type = InputEvent::Type;

class UiRouterTest : public UiFixture {
protected:
    // `r` is a position and a size in the parent's space, while set_offsets wants two corners:
    // {50, 50, 450, 150} becomes left 50, top 50, right 500, bottom 200. By default a probe both
    // stops and uses what it gets.
    Probe* probe(Node* parent, const Rect2& r, std::string name, Filter filter = Filter::STOP, bool uses = true) {
        auto* p = parent->make_child<Probe>(std::move(name), uses);
        p->set_offsets(r.position.x, r.position.y, r.end().x, r.end().y);
        p->set_mouse_filter(filter);
        return p;
    }
    // Records every unhandled event; returns what `take` says.
    void record_unhandled(bool take = false, const Node* owner = nullptr) {
        // `take` is captured by value because the hook outlives this call.
        router.on_unhandled_input(owner, [this, take](const InputEvent& e) {
            unhandled.push_back(e.type);
            return take;
        });
    }
    std::vector<Type> unhandled;
};

TEST_F(UiRouterTest, RawHooksSeeEveryEventBeforeTheControlsAndMayKeepIt) {
    auto* button = tree.root()->make_child<Button>("PLAY");
    button->set_offsets(100, 100, 300, 176);
    int presses = 0;
    button->pressed.connect([&] { ++presses; });
    std::vector<Type> raw;
    bool keep = false;
    // The hook reads `keep` by reference, so setting it further down changes the hook already
    // registered.
    router.on_raw_input(nullptr, [&](const InputEvent& e) {
        raw.push_back(e.type);
        return keep;
    });
    record_unhandled();

    EXPECT_TRUE(click({150, 130}));
    // A click is a press and a release, hence two raw events for one `pressed` signal.
    EXPECT_EQ(raw, (std::vector<Type>{Type::MOUSE_BUTTON, Type::MOUSE_BUTTON}));
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(unhandled.empty()) << "the button used the click";

    keep = true;
    // The click still counts as handled, now because the raw hook kept both halves.
    EXPECT_TRUE(click({150, 130}));
    EXPECT_EQ(presses, 1) << "a raw hook that keeps the event hides it from the controls";
    EXPECT_TRUE(unhandled.empty());
}

TEST_F(UiRouterTest, TheTopmostControlTakesThePointer_LayerThenZThenTreeOrder) {
    // The higher layer is added first on purpose: by tree order alone the hud would win.
    auto* pause_layer = tree.root()->make_child<CanvasLayer>();
    pause_layer->set_layer(80);
    auto* hud_layer = tree.root()->make_child<CanvasLayer>();
    hud_layer->set_layer(30);
    auto* menu = probe(pause_layer, {0, 0, 400, 400}, "menu");
    auto* hud = probe(hud_layer, {0, 0, 400, 400}, "hud");
    auto* world = probe(tree.root(), {0, 0, 400, 400}, "world");
    // z ranks controls only inside one layer. Even 100 does not lift this one over layer 30, which
    // the last check of the test confirms.
    world->set_z_index(100);

    click({10, 10});
    EXPECT_EQ(menu->got.size(), 2u) << "layer 80 is above layer 30 although it comes first in the tree";
    EXPECT_TRUE(hud->got.empty());

    // With the menu's layer hidden, layer 30 is on top. The two new probes cover the same 50 by 50
    // corner, so nothing but order and z can decide between them.
    pause_layer->set_visible(false);
    auto* badge = probe(hud, {0, 0, 50, 50}, "badge");
    auto* later = probe(hud, {0, 0, 50, 50}, "later");
    click({10, 10});
    EXPECT_EQ(later->got.size(), 2u) << "the later sibling draws over the earlier";
    badge->set_z_index(1);
    // Drops the two events of the previous click, so the empty check below speaks of the next
    // click only.
    later->got.clear();
    click({10, 10});
    EXPECT_EQ(badge->got.size(), 2u) << "a higher z draws over tree order";
    EXPECT_TRUE(later->got.empty());
    EXPECT_TRUE(world->got.empty());
}

TEST_F(UiRouterTest, PassBubblesToTheParentIgnoreLetsThroughAndStopEndsTheEvent) {
    record_unhandled();
    auto* screen = probe(tree.root(), {100, 100, 600, 600}, "screen", Filter::STOP, false);
    auto* row = probe(screen, {50, 50, 450, 150}, "row", Filter::PASS, false);
    // Offsets add up through the parents: the row starts at (150, 150) and the icon at (160, 160)
    // on screen, so the point (170, 170) lies over all three. It is (20, 20) to the row and (70,
    // 70) to the screen.
    auto* icon = probe(row, {10, 10, 60, 60}, "icon", Filter::IGNORE);

    // Neither the row nor the screen uses the press, yet route returns true, since a STOP filter
    // alone is enough to end the event.
    EXPECT_TRUE(router.route(mouse_button({170, 170}, true)));
    ASSERT_EQ(row->got.size(), 1u);
    EXPECT_EQ(row->got[0].event.position, Vec2(20, 20)) << "positions arrive in the control's own space";
    ASSERT_EQ(screen->got.size(), 1u) << "PASS lets what the row does not use go on to its parent";
    EXPECT_EQ(screen->got[0].event.position, Vec2(70, 70));
    EXPECT_TRUE(icon->got.empty()) << "IGNORE never receives";
    EXPECT_TRUE(unhandled.empty()) << "the STOP screen kept it from the game";

    // Now row and screen both pass the event on and neither uses it, so the release climbs out of
    // the controls and reaches the hook.
    screen->set_mouse_filter(Filter::PASS);
    router.route(mouse_button({170, 170}, false));
    EXPECT_EQ(unhandled, std::vector<Type>{Type::MOUSE_BUTTON}) << "nobody used or stopped it";

    row->uses = true;
    screen->got.clear();
    router.route(mouse_button({170, 170}, true));
    EXPECT_TRUE(screen->got.empty()) << "a used event bubbles no further";
}

TEST_F(UiRouterTest, WhatNoControlUsesReachesTheGameHooksInOrderUntilOneTakesIt) {
    std::vector<std::string> calls;
    router.on_unhandled_input(nullptr, [&](const InputEvent&) {
        calls.push_back("first");
        return false;
    });
    router.on_unhandled_input(nullptr, [&](const InputEvent&) {
        calls.push_back("second");
        return true;
    });
    // This hook would take the event as well. Its absence from `calls` shows that the walk ends at
    // the first hook returning true.
    router.on_unhandled_input(nullptr, [&](const InputEvent&) {
        calls.push_back("third");
        return true;
    });
    EXPECT_TRUE(router.route(key(Key::ESCAPE)));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    // Touch goes past the controls even over one that stops the mouse.
    probe(tree.root(), {0, 0, 1280, 720}, "veil");
    calls.clear();
    router.route(touch({640, 360}, true));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(UiRouterTest, HooksFollowTheirOwnersPauseAndLifetime) {
    auto* menu = tree.root()->make_child<Node>("pause_menu");
    // ALWAYS keeps the menu's hook alive in a pause; `screen` stays with the default mode, and its
    // hook is skipped.
    menu->set_process_mode(ProcessMode::ALWAYS);
    auto* screen = tree.root()->make_child<Node>("screen");
    std::vector<std::string> calls;
    router.on_unhandled_input(menu, [&](const InputEvent&) {
        calls.push_back("menu");
        return false;
    });
    // Both hooks return false, so neither can hide the other by taking the key.
    router.on_unhandled_input(screen, [&](const InputEvent&) {
        calls.push_back("screen");
        return false;
    });
    tree.set_paused(true);
    router.route(key(Key::P));
    EXPECT_EQ(calls, std::vector<std::string>{"menu"});
    // The pause has to end first, or it would explain the screen's silence as well as its deletion
    // does.
    tree.set_paused(false);
    screen->queue_free();
    // queue_free only marks the node; the step carries the removal out, and the hook goes with its
    // owner.
    tree.process_step(0.016);
    calls.clear();
    router.route(key(Key::P));
    EXPECT_EQ(calls, std::vector<std::string>{"menu"});
}

TEST_F(UiRouterTest, PausedControlsTakeNoPointerAndDoNotStopIt) {
    record_unhandled();
    auto* hud_button = probe(tree.root(), {0, 0, 100, 100}, "hud");
    auto* veil = tree.root()->make_child<CanvasLayer>()->make_child<Probe>("veil", true);
    veil->set_offsets(0, 0, 1280, 720);
    veil->set_process_mode(ProcessMode::ALWAYS);
    veil->set_z_index(-1);
    // Hidden at first, so the first click meets only the paused hud probe.
    veil->hide();
    tree.set_paused(true);
    // Unpaused, that probe would use the click. Paused, it is passed over, and press and release
    // both reach the recorder, which declines them.
    EXPECT_FALSE(click({50, 50}));
    EXPECT_TRUE(hud_button->got.empty());
    EXPECT_EQ(unhandled.size(), 2u);
    veil->show();
    EXPECT_TRUE(click({50, 50}));
    EXPECT_EQ(veil->got.size(), 2u);
}

TEST_F(UiRouterTest, APressCapturesThePointerUntilTheLastButtonIsUp) {
    auto* a = probe(tree.root(), {0, 0, 100, 100}, "a");
    auto* b = probe(tree.root(), {200, 0, 100, 100}, "b");
    std::vector<std::string> hover;
    for (Probe* p : {a, b}) {
        p->mouse_entered.connect([&hover, p] { hover.push_back("+" + p->name()); });
        p->mouse_exited.connect([&hover, p] { hover.push_back("-" + p->name()); });
    }
    router.route(mouse_motion({50, 50}));
    router.route(mouse_button({50, 50}, true));
    router.route(mouse_button({50, 50}, true, MouseButton::RIGHT));
    router.route(mouse_motion({250, 50}));
    // Lets go of the second button over `b`. The first is still held, so the capture stays with
    // `a`.
    router.route(mouse_button({250, 50}, false, MouseButton::RIGHT));
    router.route(mouse_motion({260, 50}));
    router.route(mouse_button({260, 50}, false));
    // The seven are three moves, two presses and two releases, the last release included although
    // it happens over `b`.
    EXPECT_EQ(a->got.size(), 7u) << "moves and releases went to the captured control";
    // x = 260 lies far outside the control's width of 100: captured positions are not clamped to
    // its rectangle.
    EXPECT_EQ(a->got.back().event.position, Vec2(260, 50));
    EXPECT_TRUE(b->got.empty());
    EXPECT_EQ(hover, (std::vector<std::string>{"+a", "-a", "+b"})) << "b is hovered only once the capture ends";
    // The first event `b` receives, as the release that ended the capture still belonged to `a`.
    router.route(mouse_motion({255, 50}));
    EXPECT_EQ(b->got.size(), 1u);
}

TEST_F(UiRouterTest, HidingOrRemovingAControlEndsItsHoverFocusAndCapture) {
    auto* a = probe(tree.root(), {0, 0, 100, 100}, "a");
    a->set_focus_mode(Control::FocusMode::ALL);
    int exits = 0;
    int focus_lost = 0;
    a->mouse_exited.connect([&] { ++exits; });
    a->focus_exited.connect([&] { ++focus_lost; });
    // The move sets the hover; the press then gives focus, which the focus mode set above allows.
    router.route(mouse_motion({50, 50}));
    router.route(mouse_button({50, 50}, true));
    EXPECT_TRUE(a->is_hovered());
    EXPECT_TRUE(a->has_focus());
    // Hover and focus must be gone as soon as hide returns, with no tree step in between.
    a->hide();
    EXPECT_EQ(router.hovered(), nullptr);
    EXPECT_EQ(router.focus_owner(), nullptr);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(focus_lost, 1);

    a->show();
    // Focus is taken anew so that the removal has something to end; the second focus_exited comes
    // from there.
    a->grab_focus();
    auto detached = tree.root()->remove_child(a);
    EXPECT_EQ(router.focus_owner(), nullptr);
    EXPECT_EQ(focus_lost, 2);
}

}  // namespace
}  // namespace zk::ui_test
