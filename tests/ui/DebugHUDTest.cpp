// The debug panel: hidden at first, shown by the setting once in the tree, toggled by F3 (not by
// a key repeat), and its two lines read from a real bike kept outside the tree.
#include "ui/DebugHUD.h"

#include "engine/core/SceneTree.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRouter.h"
#include "support/TestBike.h"
#include "ui/UITheme.h"
#include "vehicles/Chassis.h"
#include "vehicles/Motorcycle.h"

#include <gtest/gtest.h>

#include <memory>

namespace zk {
namespace {

class DebugHUDTest : public ::testing::Test {
protected:
    DebugHUDTest() {
        UITheme::install();
        const auto data = std::make_shared<const VehicleData>();
        moto->build(data, VehicleStats::from_data(*data), test::test_terrains(), {}, false, false);
    }
    void key(Key k, bool echo = false) {
        InputEvent e;
        e.type = InputEvent::Type::KEY;
        e.key = k;
        e.pressed = true;
        e.echo = echo;
        router.route(e);
        e.pressed = false;
        router.route(e);
    }

    SceneTree tree;
    UiRouter router{tree};
    std::unique_ptr<Motorcycle> moto = std::make_unique<Motorcycle>();
};

TEST_F(DebugHUDTest, ThePanelShowsOnlyOnceInTheTreeAndF3TogglesItWhateverTheSetting) {
    DebugHUD detached;
    detached.set_visible_panel(true);
    EXPECT_FALSE(detached.is_panel_visible());
    auto* hud = tree.root()->make_child<DebugHUD>();
    EXPECT_EQ(hud->layer(), DebugHUD::LAYER);
    EXPECT_FALSE(hud->is_panel_visible());
    key(Key::F3);
    EXPECT_TRUE(hud->is_panel_visible());
    key(Key::F3, true);  // a repeat changes nothing
    EXPECT_TRUE(hud->is_panel_visible());
    key(Key::F3);
    EXPECT_FALSE(hud->is_panel_visible());
    hud->set_visible_panel(true);
    EXPECT_TRUE(hud->is_panel_visible());
}

TEST_F(DebugHUDTest, ThePanelReadsTheBikesFiguresWithANoseDownAngleOfThirtyDegrees) {
    // y points down: turned clockwise on screen, the nose is down and the angle positive.
    moto->chassis()->set_rotation(30.0 * PI / 180.0);
    moto->chassis()->linear_velocity = {300, 400};
    moto->rear_wheel()->angular_velocity = 12.34;
    moto->set_drive_enabled(false);
    const std::string text = DebugHUD::panel_text(*moto, 60);
    EXPECT_EQ(text.substr(0, text.find('\n')), "60 FPS | speed  500 px/s | wheel  12.3 rad/s | angle   30\u00B0 | OK (motor off)")
        << text;
    EXPECT_NE(text.find("| terrain dirt | air="), std::string::npos) << text;
    auto* hud = tree.root()->make_child<DebugHUD>();
    hud->moto = moto.get();
    hud->set_visible_panel(true);
    tree.process_step(0.016);
    EXPECT_NE(hud->panel()->text().find("FPS | speed  500 px/s"), std::string::npos) << hud->panel()->text();
}

}  // namespace
}  // namespace zk
