/*
 * Tests a scroll area over a column taller than itself: its limits, the wheel, clipping, and
 * scrolling to the focused control. Events go through the router, and those the controls leave
 * unused land in a list, which shows whether the area kept them. Row i covers the content from 80
 * * i to 80 * i + 76, and a row's place on screen is 100 plus that, less the scroll.
 */
#include "UiFixture.h"

#include "engine/render/RecordingBackend.h"
#include "engine/scene/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Theme.h"
#include "engine/ui/VBoxContainer.h"

#include <cmath>
#include <string>
#include <vector>

namespace zk::ui_test {
namespace {

// A 300 x 200 area at (100, 100) over a column of ten 76 px buttons 4 px apart: 796 px of content.
class ScrollAreaTest : public UiFixture {
protected:
    ScrollAreaTest() {
        area = tree.root()->make_child<ScrollArea>();
        // Offsets are edges, not a size: 100 to 400 across and 100 to 300 down.
        area->set_offsets(100, 100, 400, 300);
        auto* column = area->make_child<VBoxContainer>();
        for (int i = 0; i < 10; ++i) {
            auto* b = column->make_child<Button>("ROW " + std::to_string(i), "row" + std::to_string(i));
            // No minimum width, so the rows take the width the area gives them.
            b->set_custom_minimum_size({0, 76});
            rows.push_back(b);
        }
        router.on_unhandled_input(nullptr, [this](const InputEvent& e) {
            game.push_back(e.type);
            return true;
        });
    }

    void wheel(Vec2 at, MouseButton direction) {
        router.route(mouse_button(at, true, direction));
        router.route(mouse_button(at, false, direction));
    }

    ScrollArea* area = nullptr;
    std::vector<Button*> rows;
    std::vector<InputEvent::Type> game;
};

TEST_F(ScrollAreaTest, TheContentTakesTheWidthLessTheBarAndScrollsWithinItsHeight) {
    // Ten rows and nine gaps make 10 * 76 + 9 * 4 = 796, less the visible 200.
    EXPECT_EQ(area->max_scroll(), 596);
    EXPECT_EQ(rows[0]->size().x, 300 - area->theme().scroll.bar_width);
    area->set_scroll(10000);
    EXPECT_EQ(area->scroll(), 596);
    EXPECT_EQ(rows[9]->screen_rect().end().y, 300);
    // Follows a scroll of 596, so the 0 below comes from the NaN itself and is not left over.
    area->set_scroll(std::nan(""));
    EXPECT_EQ(area->scroll(), 0);
    EXPECT_EQ(area->minimum_size().y, 0) << "the parent decides how tall the area is";
}

TEST_F(ScrollAreaTest, TheWheelScrollsEvenOverTheButtonsInside) {
    wheel({150, 130}, MouseButton::WHEEL_DOWN);
    wheel({150, 130}, MouseButton::WHEEL_DOWN);
    EXPECT_EQ(area->scroll(), 2 * ScrollArea::WHEEL_STEP);
    wheel({150, 130}, MouseButton::WHEEL_UP);
    wheel({150, 130}, MouseButton::WHEEL_UP);
    // One notch more than was scrolled down. It is held at 0, and the check on game shows that the
    // area still uses the event.
    wheel({150, 130}, MouseButton::WHEEL_UP);
    EXPECT_EQ(area->scroll(), 0);
    EXPECT_TRUE(game.empty());
}

TEST_F(ScrollAreaTest, WhatIsScrolledOutOfTheAreaIsClippedFromDrawingAndClicks) {
    auto backend = std::make_unique<RecordingBackend>();
    RecordingBackend* recording = backend.get();
    Renderer renderer(std::move(backend));
    area->set_scroll(30);
    renderer.draw(*tree.root(), WINDOW);
    // The area draws its bar; rows 0 to 2 reach into it (content 30..230), the rest lie below.
    std::vector<std::string> drawn;
    for (const RecordedItem& item : recording->items()) drawn.push_back(item.name);
    EXPECT_EQ(drawn, (std::vector<std::string>{"ScrollArea", "row0", "row1", "row2"}));
    for (const FrameItem& item : renderer.frame().items) {
        // The clip also applies to the area's own item, not just to its rows.
        EXPECT_TRUE(item.clipped);
        EXPECT_EQ(item.clip, Rect2(100, 100, 300, 200));
    }

    int presses = 0;
    rows[3]->pressed.connect([&] { ++presses; });
    // The row's centre is at 100 + 240 - 30 + 38 = 348, under the area's bottom edge at 300.
    const Vec2 below_area{150, rows[3]->screen_rect().center().y};
    ASSERT_GT(below_area.y, 300);
    click(below_area);
    EXPECT_EQ(presses, 0);
    // The press and the release arrive separately.
    EXPECT_EQ(game.size(), 2u) << "a click beside the area reaches the game";
}

TEST_F(ScrollAreaTest, MovingTheFocusScrollsTheFocusedControlIntoView) {
    rows[0]->grab_focus();
    for (int i = 0; i < 4; ++i) tap(Key::DOWN);
    ASSERT_TRUE(rows[4]->has_focus());
    // Row 4 ends at 396 in the content, so a scroll of 196 just brings its bottom edge into view.
    EXPECT_EQ(area->scroll(), 4 * 80 + 76 - 200);
    EXPECT_EQ(rows[4]->screen_rect().end().y, 300);
    rows[1]->grab_focus();
    // Row 1 starts at 80, above the visible part, so the area scrolls back only as far as its top
    // edge.
    EXPECT_EQ(area->scroll(), 80);
}

}  // namespace
}  // namespace zk::ui_test
