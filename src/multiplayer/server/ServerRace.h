// The referee of one online race: judges every state a racer sends against the track's own
// geometry and against how fast that racer's bike can move, decides checkpoints, coins and the
// finish from accepted positions alone, corrects and disqualifies offenders, marks stalls and
// departures, ranks the racers and builds the snapshots and the results. It sends nothing: it
// reports through its signals, inside the call that caused them.
#pragma once

#include "core/Log.h"
#include "data/TrackData.h"
#include "engine/core/Signal.h"
#include "engine/os/JsonText.h"
#include "multiplayer/protocol/NetCodec.h"
#include "tracks/TrackGeometry.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

class ServerRace {
public:
    static constexpr std::int64_t CLOCK_TOLERANCE_MS = 300;
    static constexpr double SLACK_PX = 60.0;
    static constexpr double V_MAX_Y = 2600.0;
    static constexpr double H_MAX_FACTOR = 1.35;
    static constexpr double H_MAX_EXTRA = 250.0;
    static constexpr double SPEED_CAP_EXTRA = 400.0;
    static constexpr std::int64_t AVG_WINDOW_MS = 2000;
    static constexpr double AVG_FACTOR = 1.0;
    static constexpr double AVG_EXTRA = 100.0;
    static constexpr double COIN_REACH = 55.0;
    static constexpr double UNDERGROUND_MARGIN = 140.0;
    static constexpr double MAX_ALTITUDE = 2600.0;
    static constexpr double OUT_OF_TRACK_MARGIN = 1200.0;
    static constexpr std::int64_t RESPAWN_COOLDOWN_MS = 800;
    static constexpr std::int64_t RESPAWN_GRACE_MS = 1500;
    static constexpr double RESPAWN_POS_TOL = 260.0;
    static constexpr double RESPAWN_RIDE_HEIGHT = 90.0;
    static constexpr int VIOLATION_LIMIT = 8;
    static constexpr std::int64_t VIOLATION_WINDOW_MS = 10000;
    static constexpr double START_ZONE_PX = 400.0;    // how far from the spawn a bike may stand in the countdown
    static constexpr double DEFAULT_TOP_SPEED = 1000.0;  // px/s, for a bike the catalogue lacks
    static constexpr std::int64_t MAX_LAG_MS = 500;   // of the ping that widens the finish window
    static constexpr std::int64_t LAG_EXTRA_MS = 120;

    enum class Phase { COUNTDOWN, RACING, DONE };

    struct Entrant {
        int peer_id = 0;
        std::string name;
        std::string vehicle;
    };

    struct Racer {
        bool is_active() const { return !finished && !dnf && !disconnected && !disqualified; }

        int slot = 0;
        int peer_id = 0;
        std::string player_name;
        std::string vehicle_id;
        double h_max = 0.0;      // px/s allowed across one move
        double avg_cap = 0.0;    // px/s over the average window
        double speed_cap = 0.0;  // px/s of the sent velocity
        bool has_state = false;
        int flags = 0;
        RacerPose pose;          // last accepted; the start point at first
        std::int64_t last_t = -1;
        std::int64_t last_seq = -1;
        std::int64_t last_recv_ms = 0;
        int checkpoint = -1;
        bool finished = false;
        std::int64_t finish_ms = -1;
        std::vector<bool> coins_taken;  // one per coin spot
        int coins = 0;
        int crashes = 0;
        bool was_crashed = false;
        bool respawn_pending = false;
        Vec2 respawn_expected;
        std::int64_t respawn_deadline_ms = 0;
        std::int64_t last_respawn_ms = -1000000;  // so the first report is never too early
        bool disconnected = false;
        bool dnf = false;
        bool disqualified = false;
        std::string dnf_reason;
        int rejected_count = 0;
        std::vector<std::int64_t> violations;  // server times inside the window

    private:
        friend class ServerRace;
        struct Sample {
            std::int64_t t;
            double x;
        };
        // (race time, x) of accepted packets for the average-speed test; a ring that keeps its buffer.
        std::vector<Sample> _hist;
        std::size_t _hist_head = 0;
    };

    struct Verdict {
        bool ok = true;
        std::string_view reason;  // empty on success
    };

    void setup(std::shared_ptr<const TrackData> track, std::shared_ptr<const TrackGeometry> geometry,
               const std::vector<Entrant>& entrants, std::int64_t start_ms);

    Racer* racer(int slot);
    const Racer* racer(int slot) const;
    Phase phase() const { return _phase; }
    std::int64_t start_ms() const { return _start_ms; }
    int player_count() const { return static_cast<int>(_racers.size()); }
    std::int64_t finish_deadline_ms() const { return _finish_deadline_ms; }

    void tick(std::int64_t now);
    Verdict submit_state(int slot, std::span<const std::uint8_t> packet, std::int64_t now, int ping_ms = 0);
    bool report_respawn(int slot, std::int64_t checkpoint_index, std::int64_t now);
    void player_left(int slot, const std::string& reason = "left");

    double progress_of(const Racer& r) const;
    // Finished racers by finish time, then the rest by progress; equal values by slot.
    const std::vector<const Racer*>& ranking();
    int rank_of(int slot);

    // Replaces `out`, keeping its buffer.
    void build_snapshot(std::int64_t now, std::vector<std::uint8_t>& out);
    Json build_results();

    Signal<int, std::string_view, const Json&> event;  // slot (-1 for the race), kind, data
    Signal<> race_over;

private:
    Verdict _judge(Racer& r, const ClientState& s, std::int64_t now);
    bool _continuous(const Racer& r, const ClientState& s) const;
    // False when the move breaks the average-speed cap (the sample is then not kept).
    bool _average_ok(Racer& r, const ClientState& s);
    void _store(Racer& r, const ClientState& s, std::int64_t now);
    void _accept(Racer& r, const ClientState& s, std::int64_t now, int ping_ms);
    void _take_coins(Racer& r, Vec2 from, Vec2 to);
    void _pass_checkpoints(Racer& r, double from_x, double to_x);
    void _try_finish(Racer& r, double from_x, std::int64_t from_t, const ClientState& s, std::int64_t now, int ping_ms);
    Verdict _violation(Racer& r, std::string_view code, std::int64_t now);
    void _disqualify(Racer& r, std::string_view code);
    void _mark_dnf(Racer& r, const std::string& reason);
    void _end_test();
    void _emit(int slot, std::string_view kind, const Json& data);

    std::shared_ptr<const TrackData> _track;
    std::shared_ptr<const TrackGeometry> _geo;
    Phase _phase = Phase::COUNTDOWN;
    std::int64_t _start_ms = 0;
    std::int64_t _finish_deadline_ms = -1;
    std::vector<Racer> _racers;
    double _min_x = 0.0;  // the span of x a state may hold
    double _max_x = 0.0;
    Vec2 _start_point;
    // Reused by ranking and snapshots.
    std::vector<const Racer*> _ranked;
    std::vector<double> _progress;
    std::vector<SnapshotEntry> _entries;
};

}  // namespace zk
