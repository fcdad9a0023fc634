// The page on which the player chooses their English level: a card per level, what the level
// on view means for the words and the time to order them, CONFIRM to store it and the tutorial
// race. Viewing a level is free; only CONFIRM writes the profile.
#pragma once

#include "ui/menus/MenuScreen.h"

#include <string>

namespace zk {

class HBoxContainer;
class Label;
class NeonButton;

class LevelScreen : public MenuScreen {
public:
    LevelScreen();

    // Views the stored level again.
    void on_shown() override;
    void refresh() override;

    // Views a level without storing it.
    void pick(const std::string& code);
    // Stores the level on view and goes back.
    void confirm();

    const std::string& picked() const { return _picked; }
    const HBoxContainer& cards() const { return *_cards; }
    const Label& info_title() const { return *_info_title; }
    const Label& info_line() const { return *_info_line; }
    NeonButton& confirm_button() const { return *_confirm; }
    NeonButton& tutorial_button() const { return *_tutorial; }

    Signal<> tutorial_requested;

private:
    std::unique_ptr<Control> _card(std::string_view code);

    std::string _picked = "A1";
    HBoxContainer* _cards = nullptr;
    Label* _info_title = nullptr;
    Label* _info_line = nullptr;
    NeonButton* _confirm = nullptr;
    NeonButton* _tutorial = nullptr;
};

}  // namespace zk
