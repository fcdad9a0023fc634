// An online test bot: a copy of the game that connects to a dedicated server on this machine,
// hosts a room (and writes its code to a file) or joins the room named in that file, gets ready,
// and as host starts the race once everyone is. It runs through its steps once, each tried
// every frame until its condition holds; an error leaves it where it is.
#pragma once

#include <string>
#include <vector>

namespace zk {

struct DevOptions;
class SceneTree;

class OnlineBot {
public:
    static constexpr const char* SERVER_HOST = "127.0.0.1";
    static constexpr double CONNECT_DELAY = 1.0;  // s of the bot's clock before it connects

    enum class Step { CONNECT, WELCOME, HOST_ROOM, GUEST_ROOM, HOST_START, DONE };

    // The role, code file, bike, name and look from the options; the server's port from the
    // command line's --port= (the server's own option), 24680 without one. A role other than
    // host or join, or a port out of range, is logged and the bot does nothing.
    OnlineBot(const DevOptions& options, const std::vector<std::string>& args);

    bool active() const { return _active; }
    bool is_host() const { return _host; }
    int port() const { return _port; }
    Step step() const { return _step; }

    // One frame of the bot's clock.
    void update(double delta, const SceneTree& tree);

private:
    void _connect();
    void _request_room();
    void _publish_code();
    void _get_ready();
    void _start_when_all_ready();
    // The code the host wrote, trimmed; empty while there is none.
    std::string _read_code() const;

    bool _active = false;
    bool _host = false;
    int _port = 0;
    std::string _code_file;
    std::string _vehicle;
    std::string _name;
    int _paint = 0;
    int _suit = 0;
    Step _step = Step::CONNECT;
    double _clock = 0.0;
};

}  // namespace zk
