// The English level page and the coach's story in a real main menu: a level is only viewed until
// CONFIRM stores it, the card on view is the only accent one, the tutorial starts without
// touching the level; the story goes forward page by page to START, and SKIP leaves at once.
#include "MenuFixture.h"

#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Label.h"
#include "ui/NeonButton.h"
#include "ui/menus/LevelScreen.h"
#include "ui/menus/MainMenu.h"
#include "ui/menus/TutorialStory.h"

#include <string>

namespace zk {
namespace {

class LevelScreenTest : public test::MenuFixture {
protected:
    // The profile is filled in before the menu is built, so the menu starts with the stored level.
    // One frame runs before the page is opened, and the page is then fetched by its id.
    void start(const std::string& stored = "A1") {
        profile().settings.tutorial_done = true;
        profile().settings.english_level = stored;
        menu = tree.root()->make_child<MainMenu>();
        frames(FRAME);
        menu->show("level");
        screen = dynamic_cast<LevelScreen*>(menu->screen("level"));
    }
    // The codes of the cards in the accent style.
    std::string accent_cards() const {
        // Joins the codes of all accent cards, so comparing with "B2" also proves there is just
        // one: two would give something like "A1B2" and none an empty string.
        std::string out;
        for (const auto& card : screen->cards().children()) {
            const auto* b = dynamic_cast<const NeonButton*>(card->find_child("Card", false));
            if (b != nullptr && b->accent) out += b->text();
        }
        return out;
    }

    MainMenu* menu = nullptr;
    LevelScreen* screen = nullptr;
};

TEST_F(LevelScreenTest, AnInvalidStoredLevelIsViewedAsA1) {
    // An unknown code must not leave the page without a choice: the pick, the accent card and the
    // info text all fall back together.
    start("Z9");
    EXPECT_EQ(screen->picked(), "A1");
    EXPECT_EQ(accent_cards(), "A1");
    EXPECT_EQ(screen->info_title().text(), "A1  \u00b7  BEGINNER");
    EXPECT_EQ(screen->info_line().text(), "Words of 3 to 5 letters   \u00b7   30 s to order them");
}

TEST_F(LevelScreenTest, AViewedLevelIsDroppedByBackAndStoredByConfirm) {
    start();
    screen->pick("B2");
    EXPECT_EQ(accent_cards(), "B2") << "exactly one card stands out";
    EXPECT_EQ(screen->info_title().text(), "B2  \u00b7  UPPER INTERMEDIATE");
    // Leaves without confirm(), so B2 is dropped and both the profile and the button on the home
    // page still say A1.
    menu->on_back();
    EXPECT_EQ(profile().settings.english_level, "A1");
    EXPECT_EQ(menu->level_button().text(), "LEVEL  A1");

    // The page object is reused, so opening it has to overwrite the earlier pick of B2 with the
    // stored level.
    menu->show("level");
    EXPECT_EQ(screen->picked(), "A1") << "a new opening shows the stored level";
    screen->pick("C1");
    // Confirming stores the level, returns to the home page and refreshes its button in one step.
    screen->confirm();
    EXPECT_EQ(on_disk().settings.english_level, "C1");
    EXPECT_EQ(menu->current_id(), MainMenu::HOME);
    EXPECT_EQ(menu->level_button().text(), "LEVEL  C1");
}

TEST_F(LevelScreenTest, TheTutorialStartsOnItsTrackWithoutChangingTheLevel) {
    start("B1");
    // Another level is on view when the tutorial starts, so a pick that leaked into the profile
    // would turn B1 into C1.
    screen->pick("C1");
    screen->tutorial_button().pressed.emit();
    EXPECT_EQ(game->current_request.mode, "tutorial");
    EXPECT_EQ(game->current_request.track_id, MainMenu::TUTORIAL_TRACK);
    EXPECT_EQ(profile().settings.english_level, "B1");
}

class TutorialStoryTest : public test::MenuFixture {
protected:
    TutorialStoryTest() {
        // Counters, not flags, so a signal sent twice for one press is noticed.
        story = tree.root()->make_child<TutorialStory>();
        story->accepted.connect([this] { ++accepted; });
        story->skipped.connect([this] { ++skipped; });
    }
    TutorialStory* story = nullptr;
    int accepted = 0;
    int skipped = 0;
};

TEST_F(TutorialStoryTest, FivePressesReachTheLastPageWhoseStartIsAcceptedEachTimeItIsPressed) {
    // The label is checked before each press, so pages 0 to 4 must all say NEXT; the fifth press
    // leads to page 5, the last.
    for (int page = 0; page < 5; ++page) {
        EXPECT_EQ(story->forward_button().text(), "NEXT") << "page " << page;
        story->forward_button().pressed.emit();
    }
    EXPECT_EQ(story->page(), 5);
    EXPECT_EQ(story->page_title().text(), TutorialStory::PAGES[5].title);
    EXPECT_EQ(story->forward_button().text(), "START");
    EXPECT_EQ(accepted, 0);
    // On the last page each press sends accepted again and the page number stays at 5, so it never
    // runs past the end of PAGES.
    story->forward_button().pressed.emit();
    story->forward_button().pressed.emit();
    EXPECT_EQ(accepted, 2) << "the scene manager, not the story, keeps the second from starting a race";
    EXPECT_EQ(story->page(), 5);
    EXPECT_EQ(skipped, 0);
}

TEST_F(TutorialStoryTest, SkipOnTheFirstPageLeavesAtOnce) {
    story->skip_button().pressed.emit();
    EXPECT_EQ(skipped, 1);
    EXPECT_EQ(story->page(), 0);
    EXPECT_EQ(accepted, 0);
}

TEST(TutorialStoryPages, EveryPageIsShortSimpleTextForLearners) {
    for (const TutorialStory::Page& p : TutorialStory::PAGES) {
        SCOPED_TRACE(p.title);
        const std::string title(p.title);
        const std::string text(p.text);
        // size() counts bytes, so an accented letter or a dash beyond ASCII uses up more than one
        // of the 22, and likewise of the 110 for the text.
        EXPECT_GE(title.size(), 8U);
        EXPECT_LE(title.size(), 22U);
        EXPECT_GE(text.size(), 47U);
        EXPECT_LE(text.size(), 110U);
    }
}

TEST(TutorialStoryWidth, ThePanelLeaves40PxOnANarrowScreen) {
    const struct {
        double width;
        double panel;
    } cases[] = {{1280.0, 760.0}, {720.0, 680.0}};
    for (const auto& c : cases) {
        // Set before the story is constructed, since the panel's width is read right after
        // construction, with no layout pass between.
        Viewport::set_size({c.width, 720.0});
        TutorialStory story;
        const auto* panel = dynamic_cast<const Control*>(story.find_child("NeonPanel", true));
        ASSERT_NE(panel, nullptr);
        // The width is the smaller of 760 and the screen less 40: 1280 would allow 1240, so 760
        // holds, while 720 leaves 680.
        EXPECT_DOUBLE_EQ(panel->custom_minimum_size().x, c.panel) << c.width;
    }
    // The size is static and outlives this test, so the default is put back for those that follow.
    Viewport::set_size(Viewport::DEFAULT_SIZE);
}

}  // namespace
}  // namespace zk
