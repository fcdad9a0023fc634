/*
 * Referees one race from countdown to results. Each tick moves the phase on and drops silent or
 * late racers. A packet is decoded, judged against the last accepted state, and during the race
 * only then allowed to move the racer and to earn coins, checkpoints and the finish. Refusals that
 * count as violations can bring a correction or a disqualification. News leaves through the event
 * signal, and the race closes once no racer is active. setup has to run first, since everything
 * else relies on its geometry and racers.
 */
#include "multiplayer/server/ServerRace.h"

#include "data/GameData.h"
#include "multiplayer/protocol/NetProtocol.h"
#include "race/rewards/RewardCalculator.h"

#include <algorithm>
#include <cmath>

namespace zk {
namespace {

constexpr const char* CTX = "ServerRace";
constexpr std::int64_t SEQ_SPAN = 65536;
constexpr std::int64_t SEQ_HALF = 32768;
constexpr std::int64_t STALL_MS = static_cast<std::int64_t>(NetProtocol::STALL_TIMEOUT_S * 1000.0);
constexpr std::int64_t GRACE_MS = static_cast<std::int64_t>(NetProtocol::FINISH_GRACE_S * 1000.0);
// Only these flags are the client's to set.
constexpr int CLIENT_FLAGS = NetCodec::FLAG_CRASHED | NetCodec::FLAG_AIRBORNE | NetCodec::FLAG_FINISHED;
// The history ring is compacted once this many samples have left its front.
constexpr std::size_t HIST_COMPACT = 64;
// Below this squared length a segment is treated as a point, which avoids dividing by zero for a
// bike that stands still.
constexpr double MIN_SEGMENT_SQ = 0.0001;

constexpr ServerRace::Verdict refused(std::string_view reason) { return {false, reason}; }

// The clamp keeps the nearest point on the segment: for a (0,0), b (10,0) and p (13,4), u is 1.3,
// becomes 1, and the distance is 5.
double distance_to_segment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const double len_sq = ab.length_squared();
    if (len_sq < MIN_SEGMENT_SQ) return p.distance_to(a);
    const double u = std::clamp((p - a).dot(ab) / len_sq, 0.0, 1.0);
    return p.distance_to(a + ab * u);
}

// The tolerance grows with the value: at 1000 it is 0.01, and from 1 downwards it stays at
// 0.00001.
bool same_progress(double a, double b) { return std::abs(a - b) < std::max(0.00001, 0.00001 * std::abs(a)); }

}  // namespace

void ServerRace::setup(std::shared_ptr<const TrackData> track, std::shared_ptr<const TrackGeometry> geometry,
                       const std::vector<Entrant>& entrants, std::int64_t start_ms) {
    _track = std::move(track);
    _geo = std::move(geometry);
    _start_ms = start_ms;
    _phase = Phase::COUNTDOWN;
    _finish_deadline_ms = -1;
    const std::vector<Vec2>& points = _geo->points();
    _min_x = (points.empty() ? 0.0 : points.front().x) - OUT_OF_TRACK_MARGIN;
    _max_x = _geo->finish_x() + (_track != nullptr ? _track->end_length : 0.0) + OUT_OF_TRACK_MARGIN;
    _start_point = _geo->spawn_transform(RESPAWN_RIDE_HEIGHT).origin;
    _racers.clear();
    // Slots are indexes into this vector. Nothing here resizes it again after setup, so the racer
    // pointers collected by ranking stay valid.
    _racers.resize(entrants.size());
    for (std::size_t i = 0; i < entrants.size(); ++i) {
        Racer& r = _racers[i];
        r.slot = static_cast<int>(i);
        r.peer_id = entrants[i].peer_id;
        r.player_name = entrants[i].name;
        r.vehicle_id = entrants[i].vehicle;
        const auto& bikes = GameData::vehicles();
        const auto bike = bikes.find(r.vehicle_id);
        // A bike missing from the game data still gets finite limits, from the default top speed.
        const double v = bike != bikes.end() ? bike->second->max_speed : DEFAULT_TOP_SPEED;
        r.h_max = v * H_MAX_FACTOR + H_MAX_EXTRA;
        r.avg_cap = v * AVG_FACTOR + AVG_EXTRA;
        r.speed_cap = r.h_max + SPEED_CAP_EXTRA;
        r.pose.pos = _start_point;
        r.last_recv_ms = start_ms;
        r.coins_taken.assign(_geo->coins().size(), false);
        // Enough for the window at any rate the state budget allows, so intake never allocates.
        r._hist.reserve(256);
        r.violations.reserve(VIOLATION_LIMIT * 2);
    }
    _ranked.reserve(_racers.size());
    _progress.resize(_racers.size());
    _entries.reserve(_racers.size());
}

ServerRace::Racer* ServerRace::racer(int slot) {
    return slot >= 0 && slot < player_count() ? &_racers[static_cast<std::size_t>(slot)] : nullptr;
}

const ServerRace::Racer* ServerRace::racer(int slot) const {
    return slot >= 0 && slot < player_count() ? &_racers[static_cast<std::size_t>(slot)] : nullptr;
}

// Tick ---------------------------------------------------------------------------------------

void ServerRace::tick(std::int64_t now) {
    if (_phase == Phase::DONE) return;
    // Only a tick starts the race, so a state that arrives after _start_ms but before that tick is
    // still judged by the countdown rules.
    if (_phase == Phase::COUNTDOWN && now >= _start_ms) {
        _phase = Phase::RACING;
        for (Racer& r : _racers) {
            r.last_t = 0;
            // Restarts the stall clock, so silence during the countdown is not held against
            // anyone.
            r.last_recv_ms = now;
        }
        _emit(-1, "go", Json::object());
    }
    if (_phase == Phase::RACING) {
        for (Racer& r : _racers) {
            // Only a stored state renews last_recv_ms, so a client whose packets are all refused
            // times out like a silent one.
            if (r.is_active() && now - r.last_recv_ms > STALL_MS) _mark_dnf(r, "timeout");
        }
    }
    // The deadline is negative until the first racer finishes, and until then nobody runs out of
    // time here.
    if (_finish_deadline_ms >= 0 && now >= _finish_deadline_ms) {
        for (Racer& r : _racers) {
            if (r.is_active()) _mark_dnf(r, "tiempo_agotado");
        }
    }
    _end_test();
}

// State intake -------------------------------------------------------------------------------

ServerRace::Verdict ServerRace::submit_state(int slot, std::span<const std::uint8_t> packet, std::int64_t now,
                                             int ping_ms) {
    Racer* r = racer(slot);
    if (r == nullptr || !r->is_active() || _phase == Phase::DONE) return refused("inactive");
    ClientState s;
    if (!NetCodec::decode_client_state(packet, s)) return _violation(*r, "malformed", now);
    if (r->last_seq >= 0) {
        // Distance on a counter that wraps at 65536; the extra addition makes a negative remainder
        // positive. From 65535 to 1 it is 2, so the packet is newer; from 1 to 65535 it is 65534,
        // so it is old.
        const std::int64_t ahead = ((s.seq - r->last_seq) % SEQ_SPAN + SEQ_SPAN) % SEQ_SPAN;
        // Duplicates and late packets are normal on a network, so they are refused without
        // counting as a violation.
        if (ahead == 0 || ahead > SEQ_HALF) return refused("stale");
    }
    const Verdict verdict = _judge(*r, s, now);
    if (verdict.ok) _accept(*r, s, now, ping_ms);
    return verdict;
}

// Runs the checks that need only this one state first, then those that compare it with the racer's
// history. Except in the countdown, it leaves pose and sequence alone, so a refused state never
// becomes the base for the next one.
ServerRace::Verdict ServerRace::_judge(Racer& r, const ClientState& s, std::int64_t now) {
    const Vec2 pos = s.pose.pos;
    if (pos.x < _min_x || pos.x > _max_x) return _violation(r, "out_of_track", now);
    if (s.pose.vel.length() > r.speed_cap) return _violation(r, "speed", now);
    const double ground = _geo->ground_y_at(pos.x);
    // A larger y lies lower, so being under the ground means exceeding its y.
    if (pos.y > ground + UNDERGROUND_MARGIN) return _violation(r, "underground", now);
    if (ground - pos.y > MAX_ALTITUDE) return _violation(r, "too_high", now);
    if (_phase == Phase::COUNTDOWN) {
        if (std::abs(pos.x - TrackGeometry::SPAWN_X) > START_ZONE_PX) return _violation(r, "early_move", now);
        // Stored here because _accept ignores countdown states. last_t is left alone, since race
        // time has not begun.
        _store(r, s, now);
        return {};  // standing at the start: nothing else to judge yet
    }
    // The client's race time may run ahead of the server's by the tolerance only; otherwise a fast
    // clock would earn extra distance in the checks below.
    if (s.t > (now - _start_ms) + CLOCK_TOLERANCE_MS) return _violation(r, "clock_ahead", now);
    if (s.t <= r.last_t) return refused("stale");
    bool continuous = _continuous(r, s);
    if (r.respawn_pending) {
        // Only a jump that lands near the expected point completes the respawn. States that still
        // continue the old path pass as usual while it is pending.
        if (!continuous && pos.distance_to(r.respawn_expected) <= RESPAWN_POS_TOL) {
            r.respawn_pending = false;
            continuous = true;
            // The jump must not enter the average speed, so the window starts anew.
            r._hist.clear();
            r._hist_head = 0;
        } else if (now > r.respawn_deadline_ms) {
            r.respawn_pending = false;
        } else if (!continuous) {
            // Neither on the old path nor at the respawn point yet: refused without a violation
            // while the grace time runs.
            return refused("respawn_wait");
        }
    }
    if (!continuous) return _violation(r, "teleport", now);
    if (!_average_ok(r, s)) return _violation(r, "avg_speed", now);
    return {};
}

bool ServerRace::_continuous(const Racer& r, const ClientState& s) const {
    const double dt = static_cast<double>(s.t - r.last_t) / 1000.0;
    const Vec2 d = s.pose.pos - r.pose.pos;
    // Measured from the last accepted state, so a gap left by lost packets widens the allowance.
    // With h_max at 1000 and 50 ms between states, x may change by 50 plus SLACK_PX.
    return std::abs(d.x) <= r.h_max * dt + SLACK_PX && std::abs(d.y) <= V_MAX_Y * dt + SLACK_PX;
}

// Catches a racer who stays within the step limit each time by using up its slack. Samples before
// _hist_head have left the window and are skipped by index, so the vector is not shifted for each
// packet.
bool ServerRace::_average_ok(Racer& r, const ClientState& s) {
    std::vector<Racer::Sample>& hist = r._hist;
    if (r._hist_head >= HIST_COMPACT) {
        hist.erase(hist.begin(), hist.begin() + static_cast<std::ptrdiff_t>(r._hist_head));
        r._hist_head = 0;
    }
    hist.push_back({s.t, s.pose.pos.x});
    while (hist.size() - r._hist_head > 2 && s.t - hist[r._hist_head].t > AVG_WINDOW_MS) ++r._hist_head;
    const Racer::Sample& oldest = hist[r._hist_head];
    // Judged only once the samples span three quarters of the window, as a short span would let
    // slack and jitter dominate.
    if (hist.size() - r._hist_head > 1 && s.t - oldest.t >= AVG_WINDOW_MS * 3 / 4) {
        // From x 500 at 1000 ms to x 3500 at 4000 ms the average is 1000 a second. Riding
        // backwards gives a negative value, which passes.
        const double average = (s.pose.pos.x - oldest.x) / (static_cast<double>(s.t - oldest.t) / 1000.0);
        if (average > r.avg_cap) {
            // A refused sample must not stay, or later averages could be measured from it.
            hist.pop_back();
            return false;
        }
    }
    return true;
}

void ServerRace::_store(Racer& r, const ClientState& s, std::int64_t now) {
    r.pose = s.pose;
    // Other bits are dropped, so a client cannot mark itself disconnected; build_snapshot sets
    // that flag from the server's record.
    r.flags = s.flags & CLIENT_FLAGS;
    r.last_seq = s.seq;
    r.has_state = true;
    r.last_recv_ms = now;
}

void ServerRace::_accept(Racer& r, const ClientState& s, std::int64_t now, int ping_ms) {
    if (_phase != Phase::RACING) return;  // countdown states were stored by the judge
    // Copied before _store overwrites the pose, because the steps below need the whole path from
    // the old position to the new one.
    const Vec2 from = r.pose.pos;
    const std::int64_t from_t = r.last_t;
    _store(r, s, now);
    r.last_t = s.t;
    const bool crashed = (s.flags & NetCodec::FLAG_CRASHED) != 0;
    // Counts the change into the crashed state, so a crash reported over many packets is one
    // crash.
    if (crashed && !r.was_crashed) ++r.crashes;
    r.was_crashed = crashed;
    _take_coins(r, from, s.pose.pos);
    // Must come before the finish test, so that one step across both the last checkpoint and the
    // line still finishes.
    _pass_checkpoints(r, from.x, s.pose.pos.x);
    _try_finish(r, from.x, from_t, s, now, ping_ms);
    _end_test();
}

void ServerRace::_take_coins(Racer& r, Vec2 from, Vec2 to) {
    const std::vector<Vec2>& spots = _geo->coins();
    const double lo = std::min(from.x, to.x) - COIN_REACH;
    const double hi = std::max(from.x, to.x) + COIN_REACH;
    // Relies on the coins being sorted by x: the search skips those behind the path and the loop
    // stops at the first one beyond it.
    auto it = std::lower_bound(spots.begin(), spots.end(), lo, [](Vec2 spot, double x) { return spot.x < x; });
    for (; it != spots.end() && it->x <= hi; ++it) {
        const auto index = static_cast<std::size_t>(it - spots.begin());
        // Measures against the path and not just its end, so a coin between two packets is not
        // missed at speed.
        if (r.coins_taken[index] || distance_to_segment(*it, from, to) > COIN_REACH) continue;
        r.coins_taken[index] = true;
        ++r.coins;
    }
}

void ServerRace::_pass_checkpoints(Racer& r, double from_x, double to_x) {
    const std::vector<double>& xs = _geo->checkpoint_xs();
    while (r.checkpoint + 1 < static_cast<int>(xs.size())) {
        const double x = xs[static_cast<std::size_t>(r.checkpoint + 1)];
        // The start is excluded and the end included: a step from 100 to 200 passes a checkpoint
        // at 200, and the next step from 200 does not pass it again. The loop lets one long step
        // pass several in order.
        if (!(from_x < x && x <= to_x)) break;
        ++r.checkpoint;
        _emit(r.slot, "checkpoint", {{"index", r.checkpoint}});
    }
}

void ServerRace::_try_finish(Racer& r, double from_x, std::int64_t from_t, const ClientState& s, std::int64_t now,
                             int ping_ms) {
    const double finish_x = _geo->finish_x();
    const double to_x = s.pose.pos.x;
    // The line counts only after the last checkpoint and only when crossed forwards.
    if (r.finished || r.checkpoint != _geo->checkpoint_count() - 1 || !(from_x < finish_x && finish_x <= to_x)) return;
    // Interpolates the moment of crossing: from x 900 at 2000 ms to x 1000 at 2040 ms, a line at
    // 950 gives 0.5 and 2020 ms.
    const double f = (finish_x - from_x) / std::max(to_x - from_x, 0.001);
    const double crossing = static_cast<double>(from_t) + f * static_cast<double>(s.t - from_t);
    const std::int64_t elapsed = now - _start_ms;
    const std::int64_t lag = std::min<std::int64_t>(std::max(ping_ms, 0), MAX_LAG_MS) + LAG_EXTRA_MS;
    // The client's time is held near the server's own. With 60000 ms elapsed and a lag of 150, a
    // claimed 59000 becomes 59850.
    const double accepted = std::clamp(crossing, static_cast<double>(elapsed - lag),
                                       static_cast<double>(elapsed + CLOCK_TOLERANCE_MS));
    r.finished = true;
    r.finish_ms = static_cast<std::int64_t>(std::floor(accepted));
    r.flags |= NetCodec::FLAG_FINISHED;
    _emit(r.slot, "finished", {{"time_ms", r.finish_ms}});
    // Set by the first finisher only, so later finishers do not extend the wait for the rest.
    if (_finish_deadline_ms < 0) _finish_deadline_ms = _start_ms + r.finish_ms + GRACE_MS;
}

// Verdicts -----------------------------------------------------------------------------------

ServerRace::Verdict ServerRace::_violation(Racer& r, std::string_view code, std::int64_t now) {
    ++r.rejected_count;
    r.violations.push_back(now);
    std::erase_if(r.violations, [now](std::int64_t t) { return t < now - VIOLATION_WINDOW_MS; });
    // Sends a correction for refusals 1, 4, 7 and so on, which returns the client to its last
    // accepted pose without answering each bad packet.
    if (r.rejected_count % 3 == 1) {
        _emit(r.slot, "correction",
              {{"x", r.pose.pos.x}, {"y", r.pose.pos.y}, {"rot", r.pose.rot}, {"reason", code}, {"checkpoint", r.checkpoint}});
    }
    // Only violations still inside the time window count towards the limit, so rare ones spread
    // over a long race do not add up.
    if (static_cast<int>(r.violations.size()) >= VIOLATION_LIMIT && !r.disqualified) _disqualify(r, code);
    return refused(code);
}

void ServerRace::_disqualify(Racer& r, std::string_view code) {
    r.disqualified = true;
    r.dnf = true;
    r.dnf_reason = "descalificado:" + std::string(code);
    Log::warn(Log::fmt("Player %s (peer %d) disqualified: %.*s", r.player_name.c_str(), r.peer_id,
                       static_cast<int>(code.size()), code.data()),
              CTX);
    _emit(r.slot, "disqualified", {{"reason", code}});
    _end_test();
}

// Leaves the end test to tick, so one pass can drop several racers before race_over is emitted.
void ServerRace::_mark_dnf(Racer& r, const std::string& reason) {
    r.dnf = true;
    r.dnf_reason = reason;
    _emit(r.slot, "dnf", {{"reason", reason}});
}

void ServerRace::_end_test() {
    if (_phase == Phase::DONE) return;
    if (std::any_of(_racers.begin(), _racers.end(), [](const Racer& r) { return r.is_active(); })) return;
    // Set before the signal, so a handler that calls back in finds the race closed and race_over
    // is not emitted twice.
    _phase = Phase::DONE;
    race_over.emit();
}

void ServerRace::_emit(int slot, std::string_view kind, const Json& data) { event.emit(slot, kind, data); }

// Respawns and departures --------------------------------------------------------------------

bool ServerRace::report_respawn(int slot, std::int64_t checkpoint_index, std::int64_t now) {
    Racer* r = racer(slot);
    if (r == nullptr || !r->is_active() || _phase != Phase::RACING) return false;
    // The index may be -1 or a checkpoint already reached, which also keeps the later cast to int
    // in range. Asking too soon or too far ahead counts as a violation.
    if (checkpoint_index > r->checkpoint || checkpoint_index < -1 || now - r->last_respawn_ms < RESPAWN_COOLDOWN_MS) {
        _violation(*r, "bad_respawn_request", now);
        return false;
    }
    r->last_respawn_ms = now;
    r->respawn_pending = true;
    r->respawn_expected = _geo->respawn_transform(static_cast<int>(checkpoint_index), RESPAWN_RIDE_HEIGHT).origin;
    r->respawn_deadline_ms = now + RESPAWN_GRACE_MS;
    return true;
}

void ServerRace::player_left(int slot, const std::string& reason) {
    Racer* r = racer(slot);
    if (r == nullptr || r->disconnected) return;
    r->disconnected = true;
    // A racer who finished keeps the result after leaving.
    if (!r->finished) {
        r->dnf = true;
        r->dnf_reason = reason;
    }
    _emit(slot, "player_left", {{"name", r->player_name}, {"reason", reason}});
    _end_test();
}

// Ranking, snapshot, results -----------------------------------------------------------------

double ServerRace::progress_of(const Racer& r) const { return _geo->race_progress(r.checkpoint, r.pose.pos.x); }

// Finished racers come first by time, then the others by progress, with the lower slot winning
// ties. The returned list is a member that each call refills, so a caller must not keep it across
// calls.
const std::vector<const ServerRace::Racer*>& ServerRace::ranking() {
    // Worked out once per racer before sorting, so comparisons only look it up.
    for (const Racer& r : _racers) _progress[static_cast<std::size_t>(r.slot)] = progress_of(r);
    const auto before = [this](const Racer* a, const Racer* b) {
        if (a->finished != b->finished) return a->finished;
        if (a->finished) return a->finish_ms != b->finish_ms ? a->finish_ms < b->finish_ms : a->slot < b->slot;
        const double pa = _progress[static_cast<std::size_t>(a->slot)];
        const double pb = _progress[static_cast<std::size_t>(b->slot)];
        if (!same_progress(pa, pb)) return pa > pb;
        return a->slot < b->slot;
    };
    // Insertion sort: eight racers at most, and the near-equality of progress is no strict order
    // that a library sort could rely on.
    _ranked.clear();
    for (const Racer& r : _racers) {
        auto at = _ranked.end();
        while (at != _ranked.begin() && before(&r, *(at - 1))) --at;
        _ranked.insert(at, &r);
    }
    return _ranked;
}

int ServerRace::rank_of(int slot) {
    const std::vector<const Racer*>& order = ranking();
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i]->slot == slot) return static_cast<int>(i) + 1;
    }
    // No racer has this slot; real ranks start at 1.
    return 0;
}

void ServerRace::build_snapshot(std::int64_t now, std::vector<std::uint8_t>& out) {
    _entries.clear();
    const std::vector<const Racer*>& order = ranking();
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Racer& r = *order[i];
        // Racers who have sent nothing are left out but keep their place in the order, so the
        // ranks in a snapshot can have gaps.
        if (!r.has_state) continue;
        SnapshotEntry e;
        e.slot = r.slot;
        // A racer out of the race is shown to the clients like one who has left.
        e.flags = r.flags | (r.disconnected || r.dnf ? NetCodec::FLAG_DISCONNECTED : 0);
        e.rank = static_cast<int>(i) + 1;
        e.cp = r.checkpoint;
        e.pose = r.pose;
        _entries.push_back(e);
    }
    // Time counts from the start of the race, so it is negative during the countdown.
    NetCodec::encode_snapshot(now - _start_ms, _entries, out);
}

Json ServerRace::build_results() {
    Json players = Json::array();
    const std::vector<const Racer*>& order = ranking();
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Racer& r = *order[i];
        const int position = static_cast<int>(i) + 1;
        // The reward calculation gets 0 as the time of a racer who did not finish, while the
        // result list reports -1.
        const double time = r.finished ? static_cast<double>(r.finish_ms) / 1000.0 : 0.0;
        Json reward = Json::object();
        // Without track data the reward stays an empty object.
        if (_track != nullptr) {
            for (const auto& [key, coins] : RewardCalculator::compute(*_track, r.finished, time, r.coins, position, player_count())) {
                reward[key] = coins;
            }
        }
        players.push_back({{"slot", r.slot},
                           {"peer_id", r.peer_id},
                           {"name", r.player_name},
                           {"vehicle", r.vehicle_id},
                           {"position", position},
                           {"finished", r.finished},
                           {"time_ms", r.finished ? r.finish_ms : -1},
                           {"coins", r.coins},
                           {"crashes", r.crashes},
                           {"checkpoints", r.checkpoint + 1},
                           {"dnf_reason", r.finished ? "" : r.dnf_reason},
                           {"reward", std::move(reward)}});
    }
    return {{"track", _track != nullptr ? _track->id : ""}, {"players", std::move(players)}, {"count", player_count()}};
}

}  // namespace zk
