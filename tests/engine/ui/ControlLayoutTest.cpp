/*
 * Pins down the layout arithmetic of plain controls and containers with exact rectangles. Each
 * test builds a small tree, sets anchors, offsets, size flags or minimum sizes, and reads
 * rectangles back. No test asks for a layout pass: reading a position or size after a change
 * already gives the settled result, so the order of changes and reads is part of what is tested.
 * Expected numbers rest on the fixture's 1280 x 720 window and on the default gap of 4 between the
 * children of a box.
 */
#include "UiFixture.h"

#include "engine/scene/CanvasLayer.h"
#include "engine/text/Font.h"
#include "engine/ui/CenterContainer.h"
#include "engine/ui/GridContainer.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/MarginContainer.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Theme.h"
#include "engine/ui/VBoxContainer.h"

#include <vector>

namespace zk::ui_test {
namespace {

using Side = Control::Side;

// A control that needs a fixed size, like a button or an icon.
Control* block(Node* parent, Vec2 minimum, unsigned h_flags = Control::SIZE_FILL, unsigned v_flags = Control::SIZE_FILL) {
    auto* c = parent->make_child<Control>();
    // The minimum is a floor, not the final size: with the default fill flags a container may
    // stretch the block both ways.
    c->set_custom_minimum_size(minimum);
    c->set_h_size_flags(h_flags);
    c->set_v_size_flags(v_flags);
    return c;
}

class ControlLayoutTest : public UiFixture {};

TEST_F(ControlLayoutTest, AnchorsAndOffsetsPlaceAgainstTheParentAndTheWindow) {
    auto* screen = tree.root()->make_child<CanvasLayer>()->make_child<Control>();
    // Anchors are fractions of the parent in the order left, top, right, bottom. Here the parent
    // is a canvas layer, so the window stands in for its rectangle.
    screen->set_anchors(0, 0, 1, 1);
    auto* centred = screen->make_child<Control>();
    centred->set_anchors(0.5, 0.5, 0.5, 0.5);
    // Offsets count from the anchor points: the centre is (640, 360), so the left edge is 640 -
    // 100 = 540 and the top 360 - 30 = 330.
    centred->set_offsets(-100, -30, 100, 30);
    auto* right_strip = screen->make_child<Control>();
    right_strip->set_anchors(1, 0, 1, 1);
    // Both side edges hang on the right: 1280 - 250 = 1030 to 1280 - 20 = 1260, 230 wide. The
    // height follows the parent, 720 - 20 - 20 = 680.
    right_strip->set_offsets(-250, 20, -20, -20);
    EXPECT_EQ(screen->rect(), Rect2(0, 0, 1280, 720));
    EXPECT_EQ(centred->rect(), Rect2(540, 330, 200, 60));
    EXPECT_EQ(right_strip->rect(), Rect2(1030, 20, 230, 680));

    // A resized window moves them on the next read, with nothing else to do.
    Viewport::set_size({1920, 1080});
    // The centre is now (960, 540), and the strip below starts at 1920 - 250 = 1670.
    EXPECT_EQ(centred->rect(), Rect2(860, 510, 200, 60));
    EXPECT_EQ(right_strip->screen_rect(), Rect2(1670, 20, 230, 1040));
}

TEST_F(ControlLayoutTest, APresetKeepsTheSizeAndGrowsAwayFromItsEdge) {
    auto* screen = tree.root()->make_child<Control>();
    screen->set_layout_preset(Control::Preset::FULL_RECT);
    auto* badge = screen->make_child<Control>();
    badge->set_custom_minimum_size({120, 40});
    // The minimum size is set first, so the preset places a 120 wide badge: 1280 - 16 - 120 =
    // 1144.
    badge->set_layout_preset(Control::Preset::TOP_RIGHT, 16);
    EXPECT_EQ(badge->rect(), Rect2(1144, 16, 120, 40));
    // Content that needs more room grows it leftwards, keeping the margin to the edge.
    badge->set_custom_minimum_size({200, 40});
    EXPECT_EQ(badge->rect(), Rect2(1064, 16, 200, 40));

    auto* dialog = screen->make_child<Control>();
    dialog->set_custom_minimum_size({300, 100});
    dialog->set_layout_preset(Control::Preset::CENTER);
    dialog->set_custom_minimum_size({400, 200});
    // A centred control grows to both sides: (1280 - 400) / 2 = 440 and (720 - 200) / 2 = 260.
    EXPECT_EQ(dialog->rect(), Rect2(440, 260, 400, 200));

    // Moving keeps the size, and resizing below keeps the position.
    dialog->set_position({10, 20});
    EXPECT_EQ(dialog->rect(), Rect2(10, 20, 400, 200));
    dialog->set_size({500, 300});
    EXPECT_EQ(dialog->rect(), Rect2(10, 20, 500, 300));
}

TEST_F(ControlLayoutTest, PivotAndScaleMoveTheDrawingButNotTheLayout) {
    auto* box = tree.root()->make_child<VBoxContainer>();
    // Top and bottom offsets are equal, so the height comes from the children's minimum.
    box->set_offsets(0, 0, 200, 0);
    auto* button = block(box, {200, 80});
    auto* below = block(box, {200, 80});
    button->set_pivot({100, 40});
    button->set_scale({0.5, 0.5});
    // The full height of 80 plus the gap of 4 counts, not the drawn height of 40.
    EXPECT_EQ(below->position(), Vec2(0, 84));
    // The pivot stays in place while the rest shrinks towards it: left 100 - 100 * 0.5 = 50, top
    // 40 - 40 * 0.5 = 20.
    EXPECT_EQ(button->screen_rect(), Rect2(50, 20, 100, 40));
}

TEST_F(ControlLayoutTest, BoxesStackAtMinimumSizeAndShareSpareRoomByStretchRatio) {
    auto* row = tree.root()->make_child<HBoxContainer>();
    row->set_offsets(0, 0, 1000, 100);
    row->set_separation(10);
    auto* fixed = block(row, {100, 40});
    // Across the row a shrinking child keeps its minimum height: centred it sits at (100 - 20) / 2
    // = 40, at the end at 100 - 20 = 80.
    auto* one = block(row, {50, 20}, Control::SIZE_EXPAND_FILL, Control::SIZE_SHRINK_CENTER);
    auto* two = block(row, {50, 20}, Control::SIZE_EXPAND_FILL, Control::SIZE_SHRINK_END);
    two->set_stretch_ratio(2);
    // 1000 - 100 - 2 * 10 = 880 shared one part to two.
    EXPECT_EQ(fixed->rect(), Rect2(0, 0, 100, 100));
    // A third of 880 is 293.33. Sizes are whole pixels and the last child takes the remainder, so
    // 413 + 587 ends exactly at 1000.
    EXPECT_EQ(one->rect(), Rect2(110, 40, 293, 20));
    EXPECT_EQ(two->rect(), Rect2(413, 80, 587, 20));

    // A share below an expanding child's minimum leaves it at the minimum, the rest shares on.
    one->set_custom_minimum_size({500, 20});
    EXPECT_EQ(one->rect().size.x, 500);
    // 880 - 500 = 380 is left for the only other expanding child.
    EXPECT_EQ(two->rect().size.x, 380);

    // Hidden children take no room; without expanding children the stack follows the alignment.
    one->hide();
    // An expanding child would take up the spare room and leave nothing to align.
    two->set_h_size_flags(Control::SIZE_FILL);
    row->set_alignment(BoxContainer::Alignment::END);
    EXPECT_EQ(fixed->position().x, 1000 - 100 - 10 - 50);
    // The hidden child's gap goes too: 100 + 10 + 50 = 160.
    EXPECT_EQ(row->minimum_size(), Vec2(160, 40));
}

TEST_F(ControlLayoutTest, AColumnIsAsWideAsItsWidestChildAndGrowsItsParent) {
    auto* panel = tree.root()->make_child<MarginContainer>();
    panel->set_margins(Margins{22, 12, 22, 12});
    auto* column = panel->make_child<VBoxContainer>();
    block(column, {300, 76});
    auto* narrow = block(column, {120, 30}, Control::SIZE_SHRINK_CENTER);
    EXPECT_EQ(column->minimum_size(), Vec2(300, 76 + 4 + 30));
    // No offsets were given, so the panel is just its minimum: 22 + 300 + 22 by 12 + 110 + 12.
    EXPECT_EQ(panel->size(), Vec2(344, 134));
    EXPECT_EQ(column->rect(), Rect2(22, 12, 300, 110));
    // Centred in the column, (300 - 120) / 2 = 90, and below the first block and the gap, 76 + 4 =
    // 80.
    EXPECT_EQ(narrow->rect(), Rect2(90, 80, 120, 30));
}

TEST_F(ControlLayoutTest, GridColumnsTakeTheirWidestCellAndExpandingOnesShareTheRest) {
    auto* grid = tree.root()->make_child<GridContainer>();
    grid->set_columns(3);
    grid->set_separation(10, 6);
    grid->set_offsets(0, 0, 700, 300);
    std::vector<Control*> cells;
    // In three columns these fill row 1 with three cells and row 2 with two. The widths become
    // 120, 60 and 80, the heights 40 and 60.
    const Vec2 sizes[] = {{100, 30}, {50, 40}, {80, 20}, {120, 10}, {60, 60}};
    for (const Vec2& s : sizes) cells.push_back(block(grid, s));
    // One expanding cell makes its whole column or row expand, so cell 3 below also gets the
    // taller row.
    cells[2]->set_h_size_flags(Control::SIZE_EXPAND_FILL);
    cells[4]->set_v_size_flags(Control::SIZE_EXPAND_FILL);
    EXPECT_EQ(grid->minimum_size(), Vec2(120 + 60 + 80 + 20, 40 + 60 + 6));
    // Column 3 takes 700 - 280 = 420 extra; row 2 takes 300 - 106 = 194.
    EXPECT_EQ(cells[0]->rect(), Rect2(0, 0, 120, 40));
    EXPECT_EQ(cells[2]->rect(), Rect2(200, 0, 500, 40));
    EXPECT_EQ(cells[3]->rect(), Rect2(0, 46, 120, 254));
    EXPECT_EQ(cells[4]->rect(), Rect2(130, 46, 60, 254));
}

TEST_F(ControlLayoutTest, CenterAndPanelContainersWrapTheirChild) {
    auto* screen = tree.root()->make_child<CenterContainer>();
    screen->set_layout_preset(Control::Preset::FULL_RECT);
    auto* panel = screen->make_child<Panel>();
    auto* content = block(panel, {400, 200});
    // Read from the theme, so the test holds whatever margins the panel style has.
    const Margins m = panel->theme().panel.margins;
    const Vec2 outer = Vec2(400, 200) + m.size();
    // An odd remainder is rounded down to keep the panel on whole pixels.
    EXPECT_EQ(panel->rect(), Rect2(std::floor((1280 - outer.x) / 2), std::floor((720 - outer.y) / 2), outer.x, outer.y));
    EXPECT_EQ(content->rect(), Rect2(m.left, m.top, 400, 200));
}

TEST_F(ControlLayoutTest, AWrappingLabelIsAsTallAsItsLinesAtTheWidthItGets) {
    auto font = Font::find({"sans-serif"});
    // Stops the test here if no such font is found, before the pointer is used below.
    ASSERT_TRUE(font);
    auto* column = tree.root()->make_child<VBoxContainer>();
    column->set_offsets(0, 0, 200, 0);
    auto* status = column->make_child<Label>("The server is not answering. Check the address and that it is running.");
    status->set_font(font);
    status->set_font_size(20);
    status->set_wrap(true);
    auto* after = block(column, {10, 10});
    const double line = font->line_height(20);
    const double height = status->size().y;
    EXPECT_GE(height, 3 * line);
    EXPECT_EQ(std::fmod(height, line), 0.0);
    EXPECT_EQ(after->position().y, height + 4);
    // Wide enough for the whole text, so the label must fall back to one line.
    column->set_offsets(0, 0, 2000, 0);
    EXPECT_EQ(status->size().y, line);
}

TEST_F(ControlLayoutTest, ALabelWhoseTextChangesWidthMovesItsNeighbours) {
    auto* row = tree.root()->make_child<HBoxContainer>();
    auto* coins = row->make_child<Label>("8");
    auto* icon = block(row, {28, 28});
    // Read before the text changes, so that the layout for the short text is the one compared
    // against.
    const double start = icon->position().x;
    coins->set_text("1250");
    EXPECT_GT(icon->position().x, start);
    EXPECT_EQ(icon->position().x, coins->size().x + BoxContainer::DEFAULT_SEPARATION);
}

TEST_F(ControlLayoutTest, ResizedIsEmittedOnceTheLayoutHasSettled) {
    auto* column = tree.root()->make_child<VBoxContainer>();
    auto* child = block(column, {50, 50});
    std::vector<Vec2> seen;
    // Reads the parent from inside the handler, which shows whether the column had its final size
    // when the child's signal went out.
    child->resized.connect([&] { seen.push_back(column->size()); });
    EXPECT_EQ(child->size(), Vec2(50, 50));
    block(column, {80, 10});
    // The child fills the column, which the wider block has stretched to 80. The column's height
    // is 50 + 4 + 10 = 64.
    EXPECT_EQ(child->size(), Vec2(80, 50));
    EXPECT_EQ(seen, (std::vector<Vec2>{{50, 50}, {80, 64}}));
}

}  // namespace
}  // namespace zk::ui_test
