// The first-run introduction: Coach Sam explains the game in six short pages over a veil that
// keeps the pointer from the menu beneath, then invites the player to a guided practice race.
// Forward only; SKIP leaves on any page.
#pragma once

#include "engine/ui/Control.h"

#include <array>

namespace zk {

class HBoxContainer;
class Label;
class NeonButton;

class TutorialStory : public Control {
public:
    struct Page {
        const char* title;
        const char* text;
    };
    static constexpr std::array<Page, 6> PAGES{{
        {"WELCOME, RIDER!",
         "I am Sam, your coach. In this valley you ride a motorbike and learn English words."},
        {"THE RACE", "Ride to the finish line as fast as you can. If you fall, you go back to the last checkpoint."},
        {"THE LETTERS", "Letters lie on the track. Take them all: together they make a hidden word."},
        {"TRICKS AND NITRO", "Jump and flip, then land on your wheels. Good tricks give you nitro and coins. Nitro makes you fast!"},
        {"THE FINISH", "At the end, put the letters in order. The right word gives you more coins. Buy better bikes in the garage."},
        {"LET'S RIDE!", "Now come with me on a short track. Follow my steps and you will learn it all."},
    }};
    static constexpr double PANEL_WIDTH = 760.0;  // px, less on a narrow screen
    static constexpr double SCREEN_MARGIN = 40.0;

    TutorialStory();

    // The next page; on the last one, accepted.
    void advance();

    int page() const { return _page; }
    const Label& page_title() const { return *_title; }
    const Label& page_text() const { return *_text; }
    const HBoxContainer& dots() const { return *_dots; }
    NeonButton& forward_button() const { return *_forward; }
    NeonButton& skip_button() const { return *_skip; }

    Signal<> accepted;
    Signal<> skipped;

protected:
    void ready() override;

private:
    void _show_page();

    int _page = 0;
    Label* _title = nullptr;
    Label* _text = nullptr;
    HBoxContainer* _dots = nullptr;
    NeonButton* _forward = nullptr;
    NeonButton* _skip = nullptr;
};

}  // namespace zk
