// One scripted player of the load test: its own connection to the server, the hello, its part
// in creating or joining a room, and an honest ride sent 20 times a second, counting what comes
// back.
#pragma once

#include "engine/net/EnetTransport.h"
#include "engine/os/JsonText.h"
#include "tracks/TrackGeometry.h"

#include <cstdint>
#include <string>

namespace zk {

class LoadRacer {
public:
    enum class Stage { CONNECTING, WELCOMED, IN_ROOM, PREPARED, RACING, FAILED };

    LoadRacer(int index, const TrackGeometry& track, double speed) : _index(index), _track(track), _speed(speed) {}

    bool connect(int port);
    // Takes in what arrived; false once the connection is gone.
    bool poll(std::int64_t now_ms);
    void create_room(const std::string& track_id);
    void join_room(const std::string& code);
    void start_race();
    // The next state when its 50 ms are due.
    void ride(std::int64_t now_ms);
    void leave();

    Stage stage() const { return _stage; }
    const std::string& room_code() const { return _room_code; }
    int room_members() const { return _room_members; }
    bool room_all_ready() const { return _room_all_ready; }
    bool ready_to_race() const { return _stage == Stage::PREPARED || _stage == Stage::RACING; }

    // Counted while racing.
    std::int64_t states_sent = 0;
    std::int64_t snapshots = 0;
    std::int64_t corrections = 0;
    std::int64_t errors = 0;
    std::int64_t racing_since_ms = -1;

private:
    void _send(const char* call, const Json& args);
    void _handle(const std::string& name, const Json& args, std::int64_t now_ms);

    int _index;
    const TrackGeometry& _track;
    double _speed;
    EnetTransport _net;
    Stage _stage = Stage::CONNECTING;
    std::string _room_code;
    int _room_members = 0;
    bool _room_all_ready = false;
    std::int64_t _clock_offset = 0;  // server clock minus ours, from the welcome
    std::int64_t _start_ms = 0;      // race start on the server clock
    std::int64_t _next_state_ms = 0;
    std::int64_t _seq = 0;
};

}  // namespace zk
