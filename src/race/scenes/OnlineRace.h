// The race against other players: the world built for the server's race preparation, the
// countdown and race time on the server's clock, the local bike's states to the server, the
// others' bikes from interpolated snapshots, the server's events, results and rewards, and the
// ways back to the room or the menu. One lap, no English layer, no opponents of its own.
#pragma once

#include "core/RaceResult.h"
#include "engine/os/JsonText.h"
#include "multiplayer/NetInterpolator.h"
#include "multiplayer/OnlineStateSender.h"
#include "race/StandingsEntry.h"
#include "race/scenes/RaceScene.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zk {

class NetworkNode;
class RemoteBike;

class OnlineRace : public RaceScene {
public:
    static constexpr double STANDINGS_EVERY = 0.25;        // s between standings updates
    static constexpr double RESULTS_DELAY = 1.2;           // s from the server's results to the screen
    static constexpr double CONNECTION_LOSS_DELAY = 2.5;   // s of the loss banner before the menu
    static constexpr std::int64_t MANUAL_RESPAWN_SPACING_MS = 1200;
    static constexpr std::int64_t NO_MANUAL_RESPAWN_MS = -100000;  // so the first one is allowed
    static constexpr double OTHER_FINISHED_BANNER = 2.5;   // s
    static constexpr double PLAYER_LEFT_BANNER = 3.0;
    static constexpr double DISQUALIFIED_BANNER = 5.0;
    static constexpr double OWN_FINISH_BANNER = 6.0;
    static constexpr double CONNECTION_LOST_BANNER = 3.0;

    OnlineRace() : RaceScene("OnlineRace") {}

    // Set from the race preparation when the scene starts.
    NetworkNode* net = nullptr;
    Json info = Json::object();
    int my_slot = 0;
    std::int64_t start_ms = 0;  // the race start on the server clock
    // Highest checkpoint the server confirmed for this player; respawns use it.
    int confirmed_checkpoint = -1;
    Json results_data = Json::object();  // the server's results once they came
    NetInterpolator interp;
    OnlineStateSender sender;
    std::map<int, RemoteBike*> remotes;  // by slot

    // Set by every way of leaving; from then on the scene does nothing more.
    bool is_closing() const { return _closing; }
    // The server's results, booked and turned into the result the screen shows.
    static RaceResult result_from(const Json& server_results, int slot, const std::string& track_id,
                                  const std::string& vehicle_id);
    static std::vector<StandingsEntry> standings_from(const Json& server_results, int slot);

    // Every results display, with the result shown there.
    Signal<const RaceResult&> results_shown;

protected:
    void ready() override;
    void physics_process(double delta) override;
    int respawn_checkpoint() override { return confirmed_checkpoint; }
    Transform2D respawn_transform(int index) override;
    void after_respawn() override;
    void on_restart_pressed() override;

private:
    enum class Exit { LEAVE_ROOM, BACK_TO_LOBBY, PLAY_AGAIN };

    bool _start_from_info();
    void _build_remotes();
    void _connect();
    void _sample_remotes();
    void _update_standings();
    void _on_event(const std::string& kind, const Json& data);
    void _on_correction(const Json& data);
    void _on_local_finish();
    void _on_results(const Json& server_results);
    void _on_connection_lost();
    void _leave(Exit how);
    bool _is_other(const Json& data) const;

    std::map<int, std::string> _names;  // by slot, from the info
    double _standings_clock = 0.0;
    std::int64_t _last_manual_respawn = NO_MANUAL_RESPAWN_MS;  // local clock, ms
    bool _closing = false;
    bool _disqualified = false;
    std::vector<double> _markers;  // reused every tick
};

}  // namespace zk
