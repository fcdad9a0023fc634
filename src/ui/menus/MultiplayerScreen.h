// The page that opens a connection: the server's address, CREATE ROOM, JOIN ROOM with the room
// code, and a status line. It connects on demand, runs the room request once the server has
// welcomed the client, and raises entered_room when the server answers with a room.
#pragma once

#include "ui/menus/MenuScreen.h"

#include <string>
#include <string_view>

namespace zk {

class Label;
class NeonButton;
class TextField;

class MultiplayerScreen : public MenuScreen {
public:
    static constexpr double CONNECT_TIMEOUT_S = 8.0;  // a fresh attempt: connection, welcome and room answer
    static constexpr int MIN_PORT = 1;
    static constexpr int MAX_PORT = 65535;
    static constexpr int CODE_MAX_CHARS = 8;
    static constexpr const char* LOST_CONNECTION = "Lost connection to the server";

    // A server address as the player typed it; error is empty when host and port can be used.
    struct ServerAddress {
        std::string host;
        int port = 0;
        std::string error;
        bool ok() const { return error.empty(); }
    };
    // "host", "host:port", bracketed IPv6 "[::1]:24680" or "[::1]", and bare IPv6 "::1" (no
    // port: its colons are the address's own). A missing port is the default one.
    static ServerAddress parse_address(std::string_view text);

    MultiplayerScreen();

    // Fills the address field, ends any wait and greets the player.
    void on_shown() override;
    // Ends a connection that holds no room; a room keeps its connection.
    void disconnect_if_idle();

    void create_room();
    void toggle_code_row();
    void join_room();
    // The connection went while the player was in a room: the status line says so.
    void report_lost_connection();

    bool is_busy() const { return _connecting; }
    TextField& address_field() const { return *_address; }
    TextField& code_field() const { return *_code; }
    const Control& code_row() const { return *_code_row; }
    const Label& status() const { return *_status; }
    NeonButton& create_button() const { return *_create; }
    NeonButton& join_button() const { return *_join; }
    NeonButton& enter_button() const { return *_enter; }

    Signal<> entered_room;

protected:
    void ready() override;

private:
    enum class Action { NONE, CREATE, JOIN };

    void _connect_then(Action action);
    void _run(Action action);
    void _do_create();
    void _do_join();
    void _save_address();
    void _on_welcomed();
    void _fail(const std::string& message);
    void _set_busy(bool busy);
    void _set_status(const std::string& text, const Color& color);

    TextField* _address = nullptr;
    TextField* _code = nullptr;
    Control* _code_row = nullptr;
    Label* _status = nullptr;
    NeonButton* _create = nullptr;
    NeonButton* _join = nullptr;
    NeonButton* _enter = nullptr;
    bool _connecting = false;
    Action _pending = Action::NONE;
    int _attempt = 0;
};

}  // namespace zk
