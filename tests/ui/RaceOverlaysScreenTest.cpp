// The race overlays through the real GL backend under the offscreen driver, over a painted
// stand-in for the race world, captured to PNG and checked by colour. Set ZK_KEEP_RENDER_DIR
// to a folder to keep the pictures and look at them.
#include "core/InputConfig.h"
#include "engine/app/App.h"
#include "engine/core/MainLoop.h"
#include "engine/core/SceneTree.h"
#include "engine/input/Input.h"
#include "engine/render/Viewport.h"
#include "engine/scene/CanvasLayer.h"
#include "engine/scene/Renderer.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRouter.h"
#include "race/BotField.h"
#include "ui/PauseMenu.h"
#include "ui/ResultsScreen.h"
#include "ui/TouchControls.h"
#include "ui/UITheme.h"

#include "SampleOutcomes.h"
#include "support/TempDir.h"
#include "support/ThirdFrameCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zk {
namespace {

// Sky, two hill bands and the dirt the bike would ride on: what lies under the overlays.
class WorldStandIn : public CanvasItem {
protected:
    void draw() override {
        const Vec2 s = Viewport::size();
        const Color sky_top{0.36, 0.6, 0.86}, sky_bottom{0.98, 0.82, 0.62};
        const std::array<Vec2, 4> sky = {Vec2{0, 0}, Vec2{s.x, 0}, Vec2{s.x, s.y}, Vec2{0, s.y}};
        const std::array<Color, 4> sky_colors = {sky_top, sky_top, sky_bottom, sky_bottom};
        draw_polygon(sky, sky_colors);
        band(s, 0.55, 0.09, 7.0, Color{0.74, 0.5, 0.45});
        band(s, 0.68, 0.06, 4.0, Color{0.62, 0.36, 0.34});
        band(s, 0.8, 0.03, 2.5, Color{0.36, 0.24, 0.16});
        draw_rect({0, s.y * 0.8 - 6, s.x, 10}, Color{0.55, 0.42, 0.22});
    }

private:
    // A rolling ridge at a height (fraction of the screen), waving by an amplitude.
    void band(Vec2 s, double height, double amplitude, double waves, const Color& color) {
        std::vector<Vec2> pts;
        for (int i = 0; i <= 64; ++i) {
            const double x = s.x * i / 64.0;
            pts.push_back({x, s.y * (height - amplitude * std::sin(waves * x / s.x + height * 9.0))});
        }
        pts.push_back({s.x, s.y});
        pts.push_back({0, s.y});
        draw_polygon(pts, color);
    }
};

struct Shot {
    std::optional<Image> image;
    // Counts the pixels of a window rectangle that pass a test.
    template <class Pred>
    int count(const Rect2& r, Pred pred) const {
        int n = 0;
        for (int y = static_cast<int>(r.position.y); y < static_cast<int>(r.end().y); ++y) {
            for (int x = static_cast<int>(r.position.x); x < static_cast<int>(r.end().x); ++x) {
                n += pred(image->pixel(x, y)) ? 1 : 0;
            }
        }
        return n;
    }
};

bool orange(const Color& c) { return c.r > 0.85 && c.g > 0.3 && c.g < 0.7 && c.b < 0.35; }
bool gold(const Color& c) { return c.r > 0.85 && c.g > 0.68 && c.b < 0.45; }
bool red(const Color& c) { return c.r > 0.8 && c.g < 0.45 && c.b < 0.5; }
// The accent fill of a held touch button, translucent over the ground and hills.
bool accent_fill(const Color& c) { return c.r > 0.7 && c.g > 0.28 && c.g < 0.55 && c.b < 0.3; }
// The translucent white of icons, labels and outlines.
bool light_grey(const Color& c) {
    return c.r > 0.6 && c.g > 0.6 && c.b > 0.6 && std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 0.12;
}

class OverlayScreenTest : public ::testing::Test {
protected:
    void TearDown() override {
        Input::singleton().release_all();
        Input::singleton().end_frame();
        Viewport::set_size(Viewport::DEFAULT_SIZE);
    }

    // Builds the scene with `build`, lets every pop-in settle, draws three frames and captures
    // the third; `measure` reads the rectangles to check while the scene still exists. The
    // shot has no image when the machine has no GL ES display.
    Shot capture(int w, int h, const std::string& name, const std::function<void(SceneTree&)>& build,
                 const std::function<void()>& measure) {
        Shot shot;
        App app;
        if (!app.init(AppConfig{"overlays", w, h, false, false})) {
            ADD_FAILURE() << "no app";
            return shot;
        }
        if (!app.has_window()) return shot;
        app.set_clear_color(UITheme::BG);
        InputConfig::register_defaults();
        UITheme::install();
        Viewport::set_size({static_cast<double>(w), static_cast<double>(h)});
        SceneTree tree;
        MainLoop loop(tree);
        auto renderer = Renderer::attach(app, tree);
        auto router = UiRouter::attach(app, tree);
        tree.root()->make_child<WorldStandIn>();
        build(tree);
        tree.process_step(1.0);
        const std::string png = dir.file(name + ".png");
        tree.root()->make_child<test::ThirdFrameCapture>()->on_ready = [&] {
            measure();
            renderer->request_capture(png);
        };
        bool saved = false;
        renderer->captured.connect([&](const std::string&, bool ok) { saved = ok; });
        app.run(tree, loop);
        EXPECT_TRUE(saved) << name;
        if (const char* keep = std::getenv("ZK_KEEP_RENDER_DIR")) {
            std::filesystem::copy_file(png, std::filesystem::path(keep) / (name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        shot.image = Image::load_png(png);
        return shot;
    }

    // Where the label with that text is drawn; the largest one when several carry it.
    static Rect2 label_rect(const Node& root, const std::string& text) {
        const Label* best = nullptr;
        find_largest(root, text, best);
        return best != nullptr ? best->screen_rect() : Rect2{};
    }
    static void find_largest(const Node& node, const std::string& text, const Label*& best) {
        for (const auto& child : node.children()) {
            const auto* l = dynamic_cast<const Label*>(child.get());
            if (l != nullptr && l->text() == text && (best == nullptr || l->font_size() > best->font_size())) best = l;
            find_largest(*child, text, best);
        }
    }

    test::TempDir dir;
};

RewardBreakdown win_breakdown() {
    return {{"finish", 150}, {"time_bonus", 48}, {"position_bonus", 75}, {"pickups", 12}, {"word", 30}, {"tricks", 10},
            {"total", 325}};
}

TEST_F(OverlayScreenTest, ResultsAfterAWinShowGoldMoneyOnADimmedRace) {
    ResultsScreen* screen = nullptr;
    Rect2 total, time;
    const Shot shot = capture(1920, 1080, "results_win", [&](SceneTree& tree) {
        screen = tree.root()->make_child<ResultsScreen>();
        screen->show_result(test::sample_win(), win_breakdown(),
                            BotField::standings(test::sample_bots(), "Rider", 140.25), "Valle Rojo");
    }, [&] {
        total = label_rect(*screen, "+325");
        time = label_rect(*screen, "02:20.25");
    });
    if (!shot.image) GTEST_SKIP() << "no GL ES display on this machine";
    EXPECT_GT(shot.count(total, gold), 300);
    EXPECT_GT(shot.count(time, orange), 300);
    // The race behind is dimmed: the sky at the top corner is dark.
    const Color corner = shot.image->pixel(10, 10);
    EXPECT_LT(corner.r + corner.g + corner.b, 0.8);
}

TEST_F(OverlayScreenTest, ResultsAfterADefeatLeadWithARedTitle) {
    ResultsScreen* screen = nullptr;
    Rect2 title, left, total;
    const Shot shot = capture(1280, 720, "results_defeat", [&](SceneTree& tree) {
        screen = tree.root()->make_child<ResultsScreen>();
        screen->show_result(test::sample_defeat(), {{"pickups", 8}, {"total", 8}},
                            BotField::standings(test::sample_bots(), "Rider", 171.5, false), "Valle Rojo");
    }, [&] {
        title = label_rect(*screen, "DEFEAT");
        left = label_rect(*screen, "LEFT");
        total = label_rect(*screen, "+8");  // the largest "+8": the total, not the coins' line
    });
    if (!shot.image) GTEST_SKIP() << "no GL ES display on this machine";
    EXPECT_GT(shot.count(title, red), 300);
    // Eight racers fill the list at 720 px: the total stays in sight below it.
    EXPECT_GT(shot.count(total, gold), 100);
    EXPECT_GT(shot.count(left, [](const Color& c) { return c.r > 0.45 && c.b > 0.5; }), 20);
}

TEST_F(OverlayScreenTest, PauseMenuShowsItsTitleAndAnOrangeResume) {
    PauseMenu* menu = nullptr;
    Rect2 title, resume;
    const Shot shot = capture(1280, 720, "pause_menu", [&](SceneTree& tree) {
        menu = tree.root()->make_child<PauseMenu>();
        menu->open();
    }, [&] {
        title = label_rect(*menu, "PAUSED");
        if (const auto* b = dynamic_cast<const Control*>(menu->find_child("Resume", true))) resume = b->screen_rect();
    });
    if (!shot.image) GTEST_SKIP() << "no GL ES display on this machine";
    EXPECT_GT(shot.count(title, orange), 500);
    EXPECT_GT(shot.count(resume, orange), static_cast<int>(resume.size.x * resume.size.y * 0.4));
}

TEST_F(OverlayScreenTest, TouchControlsAtTwoScreenSizesShowAHeldGas) {
    struct Size {
        int w, h;
        const char* name;
    };
    for (const Size& size : {Size{1280, 720, "touch_720"}, Size{1920, 1080, "touch_1080"}}) {
        TouchControls* touch = nullptr;
        Rect2 gas, back;
        const Shot shot = capture(size.w, size.h, size.name, [&](SceneTree& tree) {
            auto* layer = tree.root()->make_child<CanvasLayer>();
            layer->set_layer(40);
            touch = layer->make_child<TouchControls>();
            touch->set_opacity(0.9);
            InputEvent finger;
            finger.type = InputEvent::Type::SCREEN_TOUCH;
            finger.pressed = true;
            finger.position = touch->buttons()[3].rect.center();
            UiRouter::of(tree)->route(finger);
        }, [&] {
            gas = touch->buttons()[3].rect;
            back = touch->buttons()[0].rect;
        });
        if (!shot.image) GTEST_SKIP() << "no GL ES display on this machine";
        EXPECT_GT(shot.count(gas, accent_fill), static_cast<int>(gas.size.x * gas.size.y * 0.6)) << size.name;
        EXPECT_LT(shot.count(back, accent_fill), static_cast<int>(back.size.x * back.size.y * 0.02)) << size.name;
        // Outline, icon and label.
        EXPECT_GT(shot.count(back, light_grey), static_cast<int>(back.size.y * 6)) << size.name;
    }
}

}  // namespace
}  // namespace zk
