/*
 * Checks the themed widgets in three ways: a geometry helper by its numbers, single widgets by the
 * draw commands they record, and a whole menu screen by the pixels of a captured frame. The
 * recorded tests share a fixture with a scene tree and a renderer on a recording backend; they
 * hang widgets under the tree's root, and those that look at drawing draw one frame and then read
 * each widget's own draw list. The screen test builds its tree, hooks up the capture, runs the
 * frames and only then loads the saved PNG to count pixels inside the widgets' screen rectangles.
 */
#include "engine/core/SceneTree.h"
#include "engine/render/RecordingBackend.h"
#include "engine/scene/CanvasLayer.h"
#include "engine/scene/Renderer.h"
#include "engine/ui/BoxContainer.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/HSlider.h"
#include "engine/ui/TextField.h"
#include "engine/ui/VBoxContainer.h"
#include "ui/CoinIcon.h"
#include "ui/NeonButton.h"
#include "ui/NeonPanel.h"
#include "ui/UITheme.h"

#include "GlScreen.h"
#include "support/TempDir.h"
#include "support/ThirdFrameCapture.h"

#include <gtest/gtest.h>


namespace zk {
namespace {

TEST(UITheme, ChamferCutsAtMostFourTenthsOfTheShorterSide) {
    const auto pts = UITheme::chamfer({100, 20}, 14);
    // The requested cut of 14 is capped at 0.4 * 20 = 8. The outline therefore starts at x = 8,
    // meets the lower right cut at y = 20 - 8 = 12 and leaves it at x = 100 - 8 = 92. Cutting two
    // opposite corners turns four points into six.
    ASSERT_EQ(pts.size(), 6u);
    EXPECT_EQ(pts[0], (Vec2{8, 0}));
    EXPECT_EQ(pts[2], (Vec2{100, 12}));
    EXPECT_EQ(pts[3], (Vec2{92, 20}));
    EXPECT_EQ(pts[5], (Vec2{0, 8}));
}

// Widgets drawn once through the recording renderer.
struct Recorded : ::testing::Test {
    SceneTree tree;
    Renderer renderer{std::make_unique<RecordingBackend>()};

    // Installed before the test body runs, so the theme is in place when the first widget is made.
    void SetUp() override { UITheme::install(); }
    void draw() { renderer.draw(*tree.root(), {1280, 720}); }
};

TEST_F(Recorded, DisabledButtonShowsNoHighlights) {
    auto* live = tree.root()->adopt(UITheme::button("GO"));
    live->set_position({0, 100});
    live->set_size({200, 76});
    auto* off = tree.root()->adopt(UITheme::button("GO"));
    off->set_position({0, 200});
    off->set_size({200, 76});
    off->set_disabled(true);
    draw();
    // Counts within one widget's list, so the other button drawn in the same frame does not add to
    // it. Both buttons have the same text and size, which leaves the disabled state to explain any
    // difference.
    const auto count = [](const NeonButton& b, DrawOp op) {
        int n = 0;
        for (const auto& c : b.draw_list().commands()) n += c.op == op ? 1 : 0;
        return n;
    };
    // Enabled: glow ring and border (polylines), accent bar (rect); disabled: border only.
    EXPECT_EQ(count(*live, DrawOp::POLYLINE), 2);
    EXPECT_EQ(count(*live, DrawOp::RECT), 1);
    EXPECT_EQ(count(*off, DrawOp::POLYLINE), 1);
    EXPECT_EQ(count(*off, DrawOp::RECT), 0);
}

TEST_F(Recorded, CoinIconFitsItsSize) {
    auto* coin = tree.root()->make_child<CoinIcon>();
    coin->set_size({28, 28});
    EXPECT_EQ(coin->radius(), 13.0);
    draw();
    // A radius of 13 gives a disc 26 px wide, 1 px short of the 28 px box on each side. The
    // tolerance lets the feathered edge reach 27.5 px, still inside the box.
    const Rect2 b = coin->draw_list().bounds();
    EXPECT_NEAR(b.size.x, 26.0, 1.5);  // the rim disc, feathered edge included
}

TEST_F(Recorded, ButtonWithoutActionStillPresses) {
    auto* b = tree.root()->adopt(UITheme::button("OK"));
    int presses = 0;
    b->pressed.connect([&] { ++presses; });
    // Emitted directly, with no pointer input. The button was built without an action, so the
    // connected lambda is what has to be reached.
    b->pressed.emit();
    EXPECT_EQ(presses, 1);
}

// A menu screen of the kit through the real GL backend, captured and checked.
TEST(UIKitScreen, LooksLikeAMenuThroughRealGl) {
    constexpr int W = 960, H = 540;
    test::TempDir dir;
    ui_test::GlScreen screen;
    // A failed open fails the test, while an open that yields no window skips it, so the two
    // outcomes stay apart in the report.
    ASSERT_TRUE(screen.open("ui kit", W, H));
    if (!screen.has_window()) GTEST_SKIP() << "no GL ES display on this machine";
    SceneTree& tree = screen.tree;
    Renderer* renderer = screen.renderer.get();

    auto* layer = tree.root()->make_child<CanvasLayer>();
    auto* panel = layer->adopt(UITheme::panel());
    panel->set_position({60, 40});
    panel->set_size({560, 460});
    auto* rows = panel->make_child<VBoxContainer>();
    rows->set_separation(14);
    rows->adopt(UITheme::title("ZOVAKRANT"));
    rows->adopt(UITheme::label("Ride, jump and learn a word on every track.", 22, UITheme::TEXT_DIM));
    auto* buttons = rows->make_child<HBoxContainer>();
    buttons->set_separation(16);
    auto* play = buttons->adopt(UITheme::button("PLAY\nValle Rojo", nullptr, true));
    play->set_h_size_flags(Control::SIZE_EXPAND_FILL);
    auto* garage = buttons->adopt(UITheme::button("GARAGE\n3 bikes"));
    garage->set_h_size_flags(Control::SIZE_EXPAND_FILL);
    auto* coins = rows->make_child<HBoxContainer>();
    coins->set_separation(8);
    auto* coin = coins->make_child<CoinIcon>();
    coin->set_custom_minimum_size({28, 28});
    coins->adopt(UITheme::label("1250", 26, UITheme::GOLD));
    rows->adopt(UITheme::label("Music volume", 20));
    auto* slider = rows->make_child<HSlider>();
    slider->set_custom_minimum_size({0, 28});
    slider->set_value(0.7);
    auto* name = rows->make_child<TextField>();
    name->set_placeholder("Your name");
    name->set_custom_minimum_size({0, 52});

    const std::string png = dir.file("kit.png");
    // Both callbacks hold references to locals of this test, so png, saved and renderer have to
    // outlive run(). They are also hooked up before run(); a result that arrived earlier would
    // leave saved false.
    tree.root()->make_child<test::ThirdFrameCapture>()->on_ready = [&] { renderer->request_capture(png); };
    bool saved = false;
    renderer->captured.connect([&](const std::string&, bool ok) { saved = ok; });
    screen.run();
    ASSERT_TRUE(saved);
    // Called before the load is asserted, so a picture that cannot be decoded still gets this far.
    ui_test::keep_png(png);
    const std::optional<Image> shot = Image::load_png(png);
    ASSERT_TRUE(shot);
    const auto count_in = [&](const Rect2& r, auto pred) { return ui_test::count_pixels(*shot, r, pred); };
    // The green ranges of orange and gold do not overlap (below 0.7 against above 0.7), so no
    // pixel counts as both.
    const auto orange = [](const Color& c) { return c.r > 0.85 && c.g > 0.3 && c.g < 0.7 && c.b < 0.35; };
    const auto gold = [](const Color& c) { return c.r > 0.9 && c.g > 0.7 && c.b < 0.4; };
    const Rect2 play_rect = play->screen_rect();
    // The accent button is mostly orange; the plain one is not.
    EXPECT_GT(count_in(play_rect, orange), static_cast<int>(play_rect.size.x * play_rect.size.y * 0.5));
    // The limit is worth twelve pixel rows across the button: enough for thin orange lines, not
    // for an orange face.
    EXPECT_LT(count_in(garage->screen_rect(), orange), static_cast<int>(garage->screen_rect().size.x * 12));
    EXPECT_GT(count_in(coin->screen_rect(), gold), 150);
    // The title is orange text on the dark panel.
    EXPECT_GT(count_in(Rect2(80, 50, 400, 60), orange), 300);
    // Outside the panel the background stays dark.
    const Color far = shot->pixel(900, 500);
    // The panel ends at x = 60 + 560 = 620, so x = 900 lies well to its right. The limit is on the
    // sum of three channels, whose maximum is 3.
    EXPECT_LT(far.r + far.g + far.b, 0.3);
}

}  // namespace
}  // namespace zk
