// The frame every page of the main menu shares: a back button, the page title, the coin badge,
// an area for the page's own controls and a one-line message. It keeps the coins current, turns
// Escape (and the joypad's B) into a back request, and gives the menu two hooks: refresh, run on
// every profile commit, and on_shown, run at every opening. A screen never opens or closes
// itself; it only asks to go back.
#pragma once

#include "engine/core/Connection.h"
#include "engine/core/Tween.h"
#include "engine/ui/Control.h"
#include "ui/look/GameLook.h"

#include <memory>
#include <string>
#include <string_view>

namespace zk {

class CoinBadge;
class Label;
class NeonButton;
class VBoxContainer;

class MenuScreen : public Control {
public:
    static constexpr double MARGIN = 30.0;        // px around the page
    static constexpr double HEADER_GAP = 18.0;    // px between the header and the content
    static constexpr double TOAST_TIME = 1.6;     // s at full opacity
    static constexpr double TOAST_FADE = 0.4;     // s to transparent
    static constexpr int TOAST_PX = 30;
    static constexpr double TOAST_BOTTOM = 130.0;  // px from the bottom edge to the message's top

    explicit MenuScreen(std::string name);
    ~MenuScreen() override;

    // Rebuilds the page from the profile and the catalogue; nothing in the base.
    virtual void refresh() {}
    // At every opening: the coins, refresh, and the keyboard focus on the back button.
    virtual void on_shown();
    // A one-line message near the bottom that fades after TOAST_TIME; a new one replaces it.
    void toast(const std::string& message, const Color& color = GameLook::TEXT);

    // Names in capitals, as the pages show bikes and upgrades.
    static std::string upper(std::string text);
    // Without the spaces, tabs and line breaks at either end.
    static std::string trimmed(std::string_view text);
    // The bike `direction` places from the one of that id in the catalogue's list, cheapest
    // first, wrapping at both ends; counted from the first when the id is not there. Empty
    // without bikes.
    static std::string cycled_vehicle(const std::string& id, int direction);
    // A part of a page that the pointer passes through.
    static Control& plain(Control& c);

    VBoxContainer& content() const { return *_content; }
    NeonButton& back_button() const { return *_back; }
    const Label& toast_label() const { return *_toast; }
    // The message and its plate; transparent when no message is on show.
    const Control& toast_box() const { return *_toast_box; }
    const CoinBadge& coin_badge() const { return *_coins; }

    Signal<> back_requested;

protected:
    // Builds the frame; each subclass calls it once, before it builds its page into content().
    void setup_screen(const std::string& title, const std::string& back_text = "BACK");
    // Detaches every child at once and frees them at the end of the frame.
    void clear(Control& container);

    void ready() override;
    void enter_tree() override;
    void exit_tree() override;

private:
    void _on_data_changed();
    void _write_coins();

    NeonButton* _back = nullptr;
    CoinBadge* _coins = nullptr;
    VBoxContainer* _content = nullptr;
    Label* _toast = nullptr;
    Control* _toast_box = nullptr;
    std::shared_ptr<Tween> _toast_fade;
    Connection _escape;
    Connection _saved;
};

}  // namespace zk
