// The word HUD: slots that share the strip's width, letters that fly from a moving point into
// their slots, and the trick banner's hold and fade.
#include "ui/WordHUD.h"

#include "engine/core/SceneTree.h"
#include "engine/render/RecordingBackend.h"
#include "engine/scene/Renderer.h"
#include "engine/render/Viewport.h"
#include "engine/ui/Label.h"
#include "ui/FillBar.h"
#include "ui/FlyingLetter.h"
#include "ui/NeonPanel.h"
#include "ui/UITheme.h"
#include "ui/WordSlots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zk {
namespace {

constexpr double FRAME = 1.0 / 60.0;

class WordHUDTest : public ::testing::Test {
protected:
    // The viewport size is static state that another test may have changed, so it is reset before
    // the HUD is made. The tile painter is replaced by one that draws nothing and notes each
    // letter, which lets a test see what was painted and how often.
    WordHUDTest() {
        Viewport::set_size(Viewport::DEFAULT_SIZE);
        UITheme::install();
        hud = tree.root()->make_child<WordHUD>();
        hud->tile_painter = [this](CanvasItem&, std::string_view, std::string_view letter, double) {
            painted.emplace_back(letter);
        };
    }
    void run(double seconds) {
        // Steps whole frames, so 0.3 s is 18 steps. The 1e-9 keeps the rounding error of the
        // summed t from adding a 19th.
        for (double t = 0.0; t < seconds - 1e-9; t += FRAME) tree.process_step(FRAME);
    }
    // Letters in flight are direct children of the HUD, so their type is enough to tell them from
    // its panels. A letter counts until it is removed, which may be later than its landing.
    int flying() const {
        int n = 0;
        for (const auto& child : hud->children()) n += dynamic_cast<const FlyingLetter*>(child.get()) != nullptr ? 1 : 0;
        return n;
    }
    // The result belongs to the HUD and is valid only until the letter removes itself; nullptr
    // means that none is in flight.
    const FlyingLetter* first_flying() const {
        for (const auto& child : hud->children()) {
            if (const auto* f = dynamic_cast<const FlyingLetter*>(child.get())) return f;
        }
        return nullptr;
    }

    SceneTree tree;
    WordHUD* hud = nullptr;
    std::vector<std::string> painted;
};

TEST_F(WordHUDTest, ShortWordsGetFullSlotsAndLongOnesShareTheStrip) {
    const struct {
        int letters;
        // Five full slots take 5 * 46 = 230 of the 256 px and leave 26 for four gaps. Nine would
        // need 414, so they divide what is left after eight gaps.
        double width;
    } cases[] = {{3, 46.0}, {5, 46.0}, {9, (256.0 - 8 * WordSlots::GAP) / 9}};
    for (const auto& c : cases) {
        // The same HUD takes all three words in turn, so each call also has to replace the slots
        // of the word before.
        hud->set_word("B2", c.letters, "a clue", {"Q"});
        const WordSlots& slots = *hud->slots();
        EXPECT_DOUBLE_EQ(slots.size().x, 256.0) << "the panel's 300 px less its margins";
        for (int i = 0; i < c.letters; ++i) {
            const Rect2 r = slots.slot_rect(i);
            EXPECT_NEAR(r.size.x, c.width, 1e-9) << c.letters << " letters";
            EXPECT_NEAR(r.position.x, i * (c.width + WordSlots::GAP), 1e-9);
            // slot_rect() is relative to the strip while slot_center() is in screen coordinates,
            // hence the strip's own screen position is added.
            const Vec2 centre = slots.screen_rect().position + Vec2(r.position.x + 0.5 * c.width, 27.0);
            EXPECT_EQ(hud->slot_center(i), centre);
        }
        // Nine slots and eight gaps fill the strip exactly, so the end may pass 256 by a rounding
        // error.
        EXPECT_LE(slots.slot_rect(c.letters - 1).end().x, 256.0 + 1e-9) << "the last slot stays in the strip";
    }
    EXPECT_EQ(hud->caption()->text(), "WORD  \u00B7  B2");
    EXPECT_EQ(hud->meaning()->text(), "a clue");
    EXPECT_EQ(hud->slots()->letters(), std::vector<std::string>{"Q"});
}

TEST_F(WordHUDTest, ALetterHoversOverTheMovingBikeThenLandsInItsSlot) {
    hud->set_word("A1", 4, "clue", {});
    Vec2 bike{500, 400};
    int landed = 0;
    // The position is passed as a callable, not a point. The lambda refers to bike, so moving bike
    // later in the test moves the target of a letter already launched.
    hud->fly_letter("C", "moneda", [&bike] { return bike; }, 2, [&landed] { ++landed; });
    run(0.3);
    bike = {600, 380};
    run(0.05);
    const FlyingLetter* f = first_flying();
    ASSERT_NE(f, nullptr);
    // Taken from the letter itself, so the sine below uses the same accumulated time. At about
    // 0.35 s the bob is 10 * sin(2.8), some 3.4 px, which puts y near 256.6.
    const double t = f->time();
    EXPECT_NEAR(f->position().x, 600.0, 1e-9) << "it follows the bike";
    EXPECT_NEAR(f->position().y, 380.0 - 120.0 - 10.0 * std::sin(8.0 * t), 1e-9);
    EXPECT_NEAR(f->scale().x, 1.2, 1e-9) << "grown to full size after 0.25 s";
    Renderer renderer(std::make_unique<RecordingBackend>());
    renderer.draw(*tree.root(), Viewport::size());
    // The word has no letters collected and one frame is drawn, so the flying tile accounts for
    // the single entry.
    EXPECT_EQ(painted, std::vector<std::string>{"C"}) << "drawn with the tile painter handed in";

    // 0.3 + 0.05 + 0.85 = 1.2 s of flight, just short of the landing; the next 0.1 s passes it.
    run(0.85);
    EXPECT_EQ(landed, 0) << "still flying at 1.2 s";
    run(0.1);
    EXPECT_EQ(landed, 1) << "landed at 1.25 s";
    run(0.1);
    EXPECT_EQ(flying(), 0) << "it removes itself";
    // Checked again after the removal, so a callback fired a second time on the way out would
    // show.
    EXPECT_EQ(landed, 1);
}

TEST_F(WordHUDTest, TwoLettersTakenInQuickSuccessionFlyAtOnceToTwoSlots) {
    hud->set_word("A1", 3, "clue", {});
    std::vector<int> landed;
    hud->fly_letter("A", "moneda", [] { return Vec2{300, 400}; }, 0, [&landed] { landed.push_back(0); });
    run(0.3);
    hud->fly_letter("B", "moneda", [] { return Vec2{360, 400}; }, 1, [&landed] { landed.push_back(1); });
    EXPECT_EQ(flying(), 2);
    // A is now 1.3 s old and past its 1.25 s flight, while B is at 1.0 s. The next 0.4 s takes B
    // to 1.4 s, so the order of landing follows the order of launch.
    run(1.0);
    EXPECT_EQ(landed, std::vector<int>{0});
    run(0.4);
    EXPECT_EQ(landed, (std::vector<int>{0, 1}));
}

TEST_F(WordHUDTest, ANewTrickWhileTheBannerFadesShowsAtOnceAndHoldsAgain) {
    EXPECT_DOUBLE_EQ(hud->banner_opacity(), 0.0) << "transparent until the first trick";
    hud->show_trick("GOOD!", "BACKFLIP", 15);
    EXPECT_DOUBLE_EQ(hud->banner_opacity(), 1.0);
    EXPECT_EQ(hud->coin_label()->text(), "COINS +15     NITRO");
    run(1.3);
    EXPECT_DOUBLE_EQ(hud->banner_opacity(), 1.0) << "held 1.4 s";
    // 1.6 s after the trick: past the 1.4 s hold and before the end at 1.8 s, so the opacity lies
    // strictly between 0 and 1.
    run(0.3);
    const double fading = hud->banner_opacity();
    EXPECT_GT(fading, 0.0);
    EXPECT_LT(fading, 1.0);

    hud->show_trick("NICE!", "FRONTFLIP  x2", 50);
    EXPECT_DOUBLE_EQ(hud->banner_opacity(), 1.0);
    EXPECT_EQ(hud->praise_label()->text(), "NICE!");
    EXPECT_EQ(hud->kind_label()->text(), "FRONTFLIP  x2");
    // Had the first trick's timing carried on, the banner would have gone 0.2 s after the second
    // call; full opacity at 1.3 s proves a fresh hold.
    run(1.3);
    EXPECT_DOUBLE_EQ(hud->banner_opacity(), 1.0) << "the hold starts again";
    run(0.6);
    EXPECT_DOUBLE_EQ(hud->banner_opacity(), 0.0) << "gone 1.8 s after the latest trick";
}

TEST_F(WordHUDTest, TheNitroPanelMovesBetweenTheTouchButtonsOnTouchScreens) {
    hud->set_nitro(0.5);
    EXPECT_DOUBLE_EQ(hud->nitro_bar()->fraction(), 0.5);
    const Vec2 screen = Viewport::size();
    EXPECT_EQ(hud->nitro_panel()->screen_rect().position, Vec2(WordHUD::MARGIN_LEFT, screen.y - WordHUD::NITRO_TOP_FROM_BOTTOM));
    // Only x changes with the touch layout: the panel goes from the left margin to the middle, and
    // its top keeps the same distance from the bottom of the screen.
    hud->set_touch_layout(true);
    const Rect2 r = hud->nitro_panel()->screen_rect();
    EXPECT_DOUBLE_EQ(r.center().x, 0.5 * screen.x);
    EXPECT_DOUBLE_EQ(r.position.y, screen.y - WordHUD::NITRO_TOP_FROM_BOTTOM);
}

}  // namespace
}  // namespace zk
