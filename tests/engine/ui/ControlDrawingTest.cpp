/*
 * Checks what controls write into their draw lists and what a renderer hands to its backend from
 * them. A test builds controls under the fixture's tree, calls frame(), and then reads the
 * control's own list, its queued redraw flag or the items kept by the recording backend. Input
 * goes through the fixture's router, so a hover arrives as a real motion event.
 */
#include "UiFixture.h"

#include "engine/render/RecordingBackend.h"
#include "engine/scene/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Theme.h"

#include <functional>
#include <vector>

namespace zk::ui_test {
namespace {

// A control whose drawing the test writes.
class Canvas : public Control {
public:
    // Must be set before a frame draws the canvas, as calling an empty std::function throws.
    std::function<void(Canvas&)> paint;

protected:
    void draw() override { paint(*this); }
};

class ControlDrawingTest : public UiFixture {
protected:
    ControlDrawingTest() {
        auto backend = std::make_unique<RecordingBackend>();
        // Taken before the move: the renderer owns the backend from then on, so this pointer is
        // good only as long as the renderer lives.
        recording = backend.get();
        renderer = std::make_unique<Renderer>(std::move(backend));
    }
    void frame() { renderer->draw(*tree.root(), WINDOW); }

    RecordingBackend* recording = nullptr;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(ControlDrawingTest, StyleBoxesFillAndFrameAnyRadiusUpToAPill) {
    auto* canvas = tree.root()->make_child<Canvas>();
    canvas->set_offsets(0, 0, 200, 40);
    // On a box 40 high, 20 is exactly the pill radius, and 500 must come down to fit.
    for (const double radius : {0.0, 3.0, 20.0, 500.0}) {
        StyleBox box = StyleBox::flat({0.05, 0.05, 0.06, 0.95}, radius, {14, 0, 14, 0});
        box.border_color = {1, 1, 1, 0.25};
        box.border_width = 2;
        canvas->paint = [&](Canvas& c) { box.draw(c, Rect2({0, 0}, c.size())); };
        // Assigning paint is a plain member write the control cannot notice, so without this the
        // list would still hold the last radius.
        canvas->queue_redraw();
        frame();
        const auto& commands = canvas->draw_list().commands();
        ASSERT_EQ(commands.size(), 2u) << "radius " << radius;
        EXPECT_EQ(commands[0].op, DrawOp::POLYGON);
        EXPECT_GE(commands[0].triangle_count(), 2u) << "radius " << radius << ": the outline must stay simple";
        EXPECT_EQ(commands[1].op, DrawOp::POLYLINE);
        // Inside the box, but for the hair by which the border's joints cut the round corners' chords.
        const Rect2 bounds = canvas->draw_list().bounds();
        constexpr double HAIR = 0.05;
        EXPECT_NEAR(bounds.position.x, 0, HAIR) << "radius " << radius;
        EXPECT_NEAR(bounds.position.y, 0, HAIR) << "radius " << radius;
        EXPECT_NEAR(bounds.end().x, 200, HAIR) << "radius " << radius;
        EXPECT_NEAR(bounds.end().y, 40, HAIR) << "radius " << radius;
    }
}

TEST_F(ControlDrawingTest, AButtonRedrawsWhenItsLookChangesOnly) {
    auto* button = tree.root()->make_child<Button>("PLAY");
    button->set_offsets(100, 100, 300, 176);
    frame();
    EXPECT_FALSE(button->is_redraw_queued());
    router.route(mouse_motion({150, 150}));
    EXPECT_TRUE(button->is_redraw_queued()) << "hover changes the look";
    frame();
    // Still inside the button, which is hovered already, so its look stays the same.
    router.route(mouse_motion({160, 150}));
    EXPECT_FALSE(button->is_redraw_queued());
    button->set_offsets(100, 100, 320, 176);
    frame();
    EXPECT_EQ(button->draw_list().bounds().size.x, 220) << "a new size draws anew";
}

TEST_F(ControlDrawingTest, ThemeAndModulatePassToTheChildren) {
    auto own = std::make_shared<Theme>(Theme::get_default());
    own->font_color = {1.0, 0.82, 0.25};
    auto* panel = tree.root()->make_child<Panel>();
    panel->set_theme(own);
    panel->set_modulate({1, 1, 1, 0.5});
    auto* label = panel->make_child<Label>("1250");
    // With no colour of its own, the label takes the one from its parent's theme.
    EXPECT_EQ(label->color(), own->font_color);
    label->set_color({1, 1, 1});
    EXPECT_EQ(label->color(), Color(1, 1, 1));
    frame();
    // The panel comes first, then its child, which carries the alpha set on the panel alone.
    ASSERT_EQ(recording->items().size(), 2u);
    EXPECT_EQ(recording->items()[1].name, "Label");
    EXPECT_EQ(recording->items()[1].modulate.a, 0.5);
}

}  // namespace
}  // namespace zk::ui_test
