/*
 * Shows sample race outcomes on a ResultsScreen and checks what a player would read there: labels,
 * colours, standings rows, buttons and layout. The fixture puts one screen in the tree and logs
 * its two signals; a test calls show_result and then searches the node tree by name or type, with
 * no drawing involved. The readers see the tree as it is at that moment, so show_result has to run
 * first, and a label pointer shouldn't be kept across a second call. The node names searched for,
 * such as Content, Total and PlayAgain, are a contract with the screen: renaming one there breaks
 * the lookups here.
 */
#include "engine/ui/UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollArea.h"
#include "race/BotField.h"
#include "ui/PlaceBadge.h"
#include "ui/ResultsScreen.h"
#include "ui/UITheme.h"

#include "SampleOutcomes.h"

#include <limits>
#include <string>
#include <vector>

namespace zk::ui_test {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

using test::sample_bots;
using test::sample_defeat;
using test::sample_win;

class ResultsScreenTest : public UiFixture {
protected:
    // Connected once for the life of the screen. The log keeps the order in which the signals
    // fire, so a test can compare it as a whole.
    ResultsScreenTest() {
        UITheme::install();
        screen = tree.root()->make_child<ResultsScreen>();
        screen->replay_requested.connect([this] { log.push_back("replay"); });
        screen->back_requested.connect([this] { log.push_back("back"); });
    }

    // ASSERT needs a function that returns void, so this lookup can't sit in the constructor, and
    // a fatal failure here keeps the test body from running with a null column. The pointer is
    // taken once, so the column itself has to survive a repeated show_result, with just its
    // children replaced.
    void SetUp() override {
        content_column = dynamic_cast<Control*>(screen->find_child("Content", true));
        ASSERT_NE(content_column, nullptr);
    }
    const Control& content() const { return *content_column; }
    // The texts of the content column, top to bottom, then the total below it.
    std::vector<std::string> texts() const {
        // The total lies outside the column, so the walk doesn't meet it and it is fetched by
        // name. Place badges add no text: a standings row yields its name and its time.
        std::vector<std::string> out;
        collect_labels(content(), [&](const Label& l) { out.push_back(l.text()); });
        if (const auto* total = dynamic_cast<const Label*>(screen->find_child("Total", true))) {
            out.push_back(total->text());
        }
        return out;
    }
    // Gives the first match in tree order, or null when no label has exactly this text. In the win
    // test "02:20.25" occurs twice, and this would find the one in the standings row.
    const Label* label(const std::string& text) const {
        const Label* found = nullptr;
        collect_labels(content(), [&](const Label& l) {
            if (!found && l.text() == text) found = &l;
        });
        return found;
    }
    // The standings rows: place badge, name and time of each.
    struct Row {
        int place;
        std::string name;
        std::string time;
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> rows() const {
        std::vector<Row> out;
        // Rows are told from the column's other children by shape: a badge, a label and another
        // label, in that order. A change to the order of a row's parts makes it vanish from the
        // result instead of failing here.
        for (const auto& child : content().children()) {
            const auto* badge = dynamic_cast<const PlaceBadge*>(child->child(0));
            const auto* name = dynamic_cast<const Label*>(child->child(1));
            const auto* time = dynamic_cast<const Label*>(child->child(2));
            if (badge && name && time) out.push_back({badge->place(), name->text(), time->text()});
        }
        return out;
    }
    // A missing button fails the test and stands in as a detached one, so callers never see null.
    Button& button(const char* name) const {
        if (auto* b = dynamic_cast<Button*>(screen->find_child(name, true))) return *b;
        ADD_FAILURE() << "no button " << name;
        // Static, so the returned reference stays valid after the call.
        static Button missing;
        return missing;
    }

    template <class Fn>
    static void collect_labels(const Node& node, Fn&& fn) {
        // Depth first, a label before its own children, so the texts come out in the order the
        // nodes were added. The callback is passed on as an lvalue, which lets the whole walk
        // share its state.
        for (const auto& child : node.children()) {
            if (const auto* l = dynamic_cast<const Label*>(child.get())) fn(*l);
            collect_labels(*child, fn);
        }
    }

    ResultsScreen* screen = nullptr;
    const Control* content_column = nullptr;
    std::vector<std::string> log;
};

// The breakdown's zero "word" entry must leave no line, and "total" goes to the separate label:
// 150 + 48 + 75 + 12 + 0 = 285.
TEST_F(ResultsScreenTest, AWinShowsTheStandingsTimeRecordAndEveryEarnedLine) {
    const RewardBreakdown breakdown = {{"finish", 150}, {"time_bonus", 48}, {"position_bonus", 75},
                                       {"pickups", 12}, {"word", 0},        {"total", 285}};
    const std::vector<BotEntry> bots = sample_bots();
    screen->show_result(sample_win(), breakdown, BotField::standings(bots, "Rider", 140.25), "Valle Rojo");
    EXPECT_TRUE(screen->is_showing());
    // 140.25 s is two minutes and 20.25 s. The player's row stands ahead of the bots' because that
    // time beats the whole sample field.
    std::vector<std::string> expected = {"RACE FINISHED", "Valle Rojo", "Rider", "02:20.25"};
    for (const BotEntry& b : bots) {
        expected.push_back(b.name);
        expected.push_back(RaceResult::format_time(b.time));
    }
    for (const char* t : {"Time", "02:20.25", "NEW PERSONAL BEST!", "Finish", "+150", "Time bonus", "+48", "Position",
                          "+75", "Coins collected", "+12", "+285"}) {
        expected.emplace_back(t);
    }
    EXPECT_EQ(texts(), expected);
    EXPECT_EQ(label("RACE FINISHED")->color(), UITheme::TEXT);
    EXPECT_EQ(label("Rider")->color(), UITheme::ACCENT);
    EXPECT_EQ(label("Max")->color(), UITheme::TEXT);
    EXPECT_EQ(label("+150")->color(), UITheme::GOLD);
    EXPECT_EQ(label("NEW PERSONAL BEST!")->color(), UITheme::GOOD);
    EXPECT_EQ(rows().front(), (Row{1, "Rider", "02:20.25"}));
    EXPECT_EQ(PlaceBadge::color_for(1), UITheme::GOLD);
    EXPECT_EQ(PlaceBadge::color_for(3), UITheme::BRONZE);
    EXPECT_EQ(PlaceBadge::color_for(4), UITheme::TEXT_DIM);
}

// The final false marks the player as not finished: the row is placed last and reads LEFT, while
// the race time of 171.5 s still appears under "Time" as 02:51.50.
TEST_F(ResultsScreenTest, ADefeatShowsTheRedSubtitleAndThePlayerLastAsLeft) {
    const RewardBreakdown breakdown = {{"pickups", 8}, {"total", 8}};
    screen->show_result(sample_defeat(), breakdown, BotField::standings(sample_bots(), "Rider", 171.5, false),
                        "Valle Rojo");
    const std::vector<std::string> expected = {"DEFEAT", "You crossed the line without every letter", "Valle Rojo"};
    const std::vector<std::string> got = texts();
    // Fatal, because the next line builds a range from the first three elements and would run past
    // the end of a shorter list.
    ASSERT_GE(got.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 3), expected);
    EXPECT_EQ(label("DEFEAT")->color(), UITheme::BAD);
    EXPECT_EQ(label("You crossed the line without every letter")->color(), UITheme::BAD);
    EXPECT_EQ(rows().size(), 8u);
    EXPECT_EQ(rows().back(), (Row{8, "Rider", "LEFT"}));
    // "+8" is there twice: once as the coins' line, once as the total. The previous record of 130
    // s gives 02:10.00.
    const std::vector<std::string> tail = {"Time", "02:51.50", "Best: 02:10.00", "Coins collected", "+8", "+8"};
    EXPECT_EQ(std::vector<std::string>(got.end() - 6, got.end()), tail);
}

TEST_F(ResultsScreenTest, AnInfiniteTimeIsNeverFormattedAsANumber) {
    // Online entries carry their own finished flag; a finished one without a real time still
    // reads as no time rather than as a converted infinity.
    const std::vector<StandingsEntry> standings = {{"Ana", 1, 95.0, true, false},
                                                   {"Rider", 2, INF, false, true},
                                                   {"Bo", 3, INF, true, false}};
    RaceResult result = sample_defeat();
    result.time = INF;
    screen->show_result(result, {}, standings, "Noche");
    EXPECT_EQ(rows(), (std::vector<Row>{{1, "Ana", "01:35.00"}, {2, "Rider", "LEFT"}, {3, "Bo", "--:--.--"}}));
    const std::vector<std::string> got = texts();
    // The race time itself, and a total that the breakdown left out.
    EXPECT_EQ(std::vector<std::string>(got.end() - 4, got.end()),
              (std::vector<std::string>{"Time", "--:--.--", "Best: 02:10.00", "+0"}));
}

// A new record wins over whatever the previous one was, and a previous record of 0 means there is
// none to show.
TEST_F(ResultsScreenTest, TheRecordLineFollowsTheRecordFields) {
    struct Case {
        bool new_record;
        double previous;
        const char* line;  // null: no record line
    };
    const Case cases[] = {{true, 0.0, "NEW PERSONAL BEST!"},
                          {true, 150.0, "NEW PERSONAL BEST!"},
                          {false, 95.5, "Best: 01:35.50"},
                          {false, 0.0, nullptr}};
    for (const Case& c : cases) {
        RaceResult r = sample_win();
        r.new_record = c.new_record;
        r.previous_record = c.previous;
        // Empty standings keep names and times out of the column, so the complete list of texts
        // can be compared. The same screen serves all the cases, which would also expose a record
        // line left over from the one before.
        screen->show_result(r, {{"total", 10}}, {}, "Practica");
        std::vector<std::string> got = texts();
        // Title, track, "Time", the time, then the record line if any, then the total.
        std::vector<std::string> expected = {"RACE FINISHED", "Practica", "Time", "02:20.25"};
        if (c.line) expected.emplace_back(c.line);
        expected.emplace_back("+10");
        EXPECT_EQ(got, expected) << c.new_record << " " << c.previous;
    }
}

TEST_F(ResultsScreenTest, ButtonsAskAndTheScreenStaysUntilTheListenerActs) {
    screen->show_result(sample_win(), {{"total", 5}}, {}, "Valle Rojo");
    tree.process_step(0.5);
    // Enter goes to the focused button, so this focus is what makes the key press below count as a
    // replay request.
    EXPECT_TRUE(button("PlayAgain").has_focus());
    tap(Key::ENTER);
    click(button("Leave").screen_rect().center());
    EXPECT_EQ(log, (std::vector<std::string>{"replay", "back"}));
    EXPECT_TRUE(screen->is_showing());
    EXPECT_EQ(button("Leave").text(), "MENU");

    // Set before show_result, after which the same Leave button has its online caption.
    screen->online = true;
    screen->show_result(sample_win(), {{"total", 5}}, {}, "Valle Rojo");
    EXPECT_EQ(button("Leave").text(), "BACK TO LOBBY");
    screen->hide_screen();
    EXPECT_FALSE(screen->is_showing());
}

// The second outcome has fewer rows and no coins, so anything kept from the defeat would show up
// in these checks.
TEST_F(ResultsScreenTest, ShowingAgainRebuildsEverything) {
    screen->show_result(sample_defeat(), {{"pickups", 8}, {"total", 8}},
                        BotField::standings(sample_bots(), "Rider", 171.5, false), "Valle Rojo");
    screen->show_result(sample_win(), {{"total", 3}}, {{"Rider", 1, 60.0, true, true}}, "Practica");
    EXPECT_EQ(rows(), (std::vector<Row>{{1, "Rider", "01:00.00"}}));
    EXPECT_EQ(label("DEFEAT"), nullptr);
    EXPECT_EQ(label("Coins collected"), nullptr);
    // The row must still hold two buttons; a third would mean that showing again had added to it.
    const Node* row = button("PlayAgain").parent();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->child_count(), 2u);
}

TEST_F(ResultsScreenTest, LongStandingsScrollWhileTheButtonsStayOnScreen) {
    std::vector<StandingsEntry> many;
    // Places 1 to 24 with times from 101 to 124 s; the fifth racer is the player.
    for (int i = 1; i <= 24; ++i) many.push_back({"Racer " + std::to_string(i), i, 100.0 + i, true, i == 5});
    struct Case {
        Vec2 window;
        std::size_t rows;
        // The cap is the window's height less 240, with a floor of 120: 1080 gives 840 and 720
        // gives 480, while 300 would give 60 and so ends at 120.
        double height;  // the scroll area's fitted height; 0 for the content's own
    };
    const Case cases[] = {
        {{1280, 1080}, 3, 0.0},      // short: no scrolling
        {{1280, 1080}, 24, 840.0},   // the window's height less 240
        {{1280, 720}, 24, 480.0},
        {{1280, 300}, 24, 120.0},    // too short for both bounds: the floor wins
    };
    for (const Case& c : cases) {
        Viewport::set_size(c.window);
        // Takes the first rows of the list; a case can't ask for more than the 24 that exist.
        const std::vector<StandingsEntry> standings(many.begin(), many.begin() + static_cast<std::ptrdiff_t>(c.rows));
        screen->show_result(sample_win(), {{"total", 1}}, standings, "X");
        const auto* scroll = dynamic_cast<ScrollArea*>(screen->find_child("Scroll", true));
        const auto* body = dynamic_cast<Control*>(screen->find_child("ScrollBody", true));
        ASSERT_NE(body, nullptr);
        // With short standings the area is as high as its body and no higher, which leaves nothing
        // to scroll.
        const double expected = c.height > 0.0 ? c.height : body->minimum_size().y;
        EXPECT_DOUBLE_EQ(scroll->size().y, expected) << c.window.y << " " << c.rows;
        EXPECT_EQ(scroll->max_scroll() > 0.0, c.height > 0.0) << c.window.y << " " << c.rows;
        EXPECT_LE(button("PlayAgain").screen_rect().end().y, c.window.y) << c.window.y;
        // The total is held between the scroll area's lower edge and the buttons' upper edge, so
        // it stays visible wherever the list is scrolled.
        const auto* total = dynamic_cast<Control*>(screen->find_child("Total", true));
        ASSERT_NE(total, nullptr);
        EXPECT_GE(total->screen_rect().position.y, scroll->screen_rect().end().y) << "the total below what scrolls";
        EXPECT_LE(total->screen_rect().end().y, button("PlayAgain").screen_rect().position.y) << c.window.y;
    }
    // A change of the window refits the open screen.
    Viewport::set_size({1280, 900});
    const auto* scroll = dynamic_cast<ScrollArea*>(screen->find_child("Scroll", true));
    scroll->size();  // settles the layout, which tells the screen
    EXPECT_DOUBLE_EQ(scroll->size().y, 660.0);
    // The viewport's size is static and would outlast this test.
    Viewport::set_size(WINDOW);
}

}  // namespace
}  // namespace zk::ui_test
