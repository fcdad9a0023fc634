// The room screen: the room's code with a copy button, one row per member, the player's own bike
// with a switcher, the room's track, READY for guests, START RACE for the host and a hint of what
// the room waits for. Every change goes to the server as a request; the view follows the room
// states the lobby manager caches. It keeps no room data of its own.
#pragma once

#include "engine/os/JsonText.h"
#include "ui/menus/MenuScreen.h"

#include <memory>
#include <string>

namespace zk {

class GarageStage;
class Label;
class NeonButton;
class VBoxContainer;

class LobbyScreen : public MenuScreen {
public:
    LobbyScreen();

    void refresh() override;

    void toggle_ready();
    // The previous (-1) or next (+1) bike of the whole catalogue, wrapping around.
    void cycle_vehicle(int direction);
    void copy_code();

    const Label& code_caption() const { return *_code; }
    const VBoxContainer& player_list() const { return *_players; }
    GarageStage& stage() const { return *_stage; }
    const Label& bike_caption() const { return *_bike; }
    const Label& track_caption() const { return *_track; }
    NeonButton& ready_button() const { return *_ready; }
    NeonButton& start_button() const { return *_start; }
    NeonButton& copy_button() const { return *_copy; }
    const Label& hint() const { return *_hint; }

    // The server confirmed the leave (false), or the connection went (true), while the screen
    // was on show.
    Signal<bool> room_left;

protected:
    void ready() override;

private:
    void _build_room_column(Control& parent);
    void _build_own_column(Control& parent);
    std::unique_ptr<Control> _player_row(const Json& entry, int me) const;
    void _refresh_own_bike(const Json& me);
    void _refresh_buttons(const Json& me);
    std::string _hint_text() const;

    Label* _code = nullptr;
    NeonButton* _copy = nullptr;
    VBoxContainer* _players = nullptr;
    GarageStage* _stage = nullptr;
    Label* _bike = nullptr;
    Label* _track = nullptr;
    NeonButton* _ready = nullptr;
    NeonButton* _start = nullptr;
    Label* _hint = nullptr;
};

}  // namespace zk
