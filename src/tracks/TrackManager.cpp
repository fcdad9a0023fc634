/*
 * Builds a track's scene once and then answers the race's questions about it. The build derives
 * the geometry first, and the later steps read ground heights from it to place child nodes, while
 * also recording decks, abysses and tunnel ranges as plain data. The ride surface, hazard and
 * ceiling queries work from that data, so they also serve a build without visuals. Pickups and
 * gates report through this object's own signals. Reaching a checkpoint also records the deck it
 * was reached on, which a later respawn uses until a reset clears it.
 */
#include "tracks/TrackManager.h"

#include "core/Log.h"
#include "core/PhysLayers.h"
#include "engine/physics/StaticBody2D.h"
#include "tracks/Checkpoint.h"
#include "tracks/CoinPickup.h"
#include "tracks/FinishLine.h"
#include "tracks/Landmark.h"
#include "tracks/NitroPickup.h"
#include "tracks/Scenery.h"
#include "tracks/SpikeField.h"
#include "tracks/TerrainChunk.h"
#include "tracks/TunnelPass.h"
#include "tracks/UpperRoute.h"
#include "tracks/WaterPool.h"
#include "tracks/WoodRamp.h"
#include "tracks/WorldProp.h"
#include "vehicles/Chassis.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace zk {
namespace {

constexpr const char* CTX = "TrackManager";

constexpr double START_GATE_LEAD = 60.0;  // the start gate stands this far past half the run-up
constexpr double SHORTCUT_COIN_GAP = 70.0;  // px of deck per coin ...
constexpr double BRIDGE_COIN_GAP = 160.0;   // ... and of bridge
constexpr int MIN_DECK_COINS = 3;
constexpr double SHORTCUT_COIN_LIFT = 70.0;  // above the deck
constexpr double BRIDGE_COIN_LIFT = 80.0;
constexpr double DECK_NITRO_LIFT = 100.0;
// A checkpoint reached this close over a deck's top (or under it) was reached on the deck.
constexpr double DECK_ABOVE = 260.0;
constexpr double DECK_BELOW = 40.0;
constexpr double DECK_RESPAWN_INSET = 40.0;  // a respawn this far inside a deck's ends stands on it

// Packed entries read whole; a trailing partial entry is ignored, and so is an entry whose level
// (its last field, an integer) is above the gate.
template <class Each>
void for_each_active(const std::vector<float>& packed, int stride, Each each) {
    const auto n = static_cast<std::size_t>(stride);
    for (std::size_t i = 0; i + n <= packed.size(); i += n) {
        // Reads from the entry of the current turn, so a handler must use it during its call and
        // not keep it.
        const auto field = [&](std::size_t f) { return static_cast<double>(packed[i + f]); };
        if (TrackData::whole(field(n - 1)) > TrackData::active_level()) continue;
        each(field);
    }
}

}  // namespace

void TrackManager::build(std::shared_ptr<const TrackData> track, const TrackProfile::Terrains& terrains,
                         bool with_visual) {
    // A geometry marks a finished or running build. A null track is turned down before anything is
    // stored, so a later call can still build.
    if (_geometry) {
        Log::error("Track is built already", CTX);
        return;
    }
    if (!track) {
        Log::error("No track to build", CTX);
        return;
    }
    _track = std::move(track);
    _terrains = terrains;
    _with_visual = with_visual;
    // This comes before every placing step, because ground_y_at answers 0.0 while there is no
    // geometry.
    _geometry = TrackGeometry::build(_track, _terrains);
    // The style is set on the class rather than on one chunk, so it is in place before the first
    // chunk is built.
    TerrainChunk::set_underground_style(_track->underground);

    _build_chunks();
    _build_walls();
    _build_gates();
    // Main-line coins: none; the geometry's coin spots serve other users.
    _build_nitros();
    // Shortcuts go before bridges, and both number their coins by how many exist already; swapping
    // the two would change the coin numbers that coin_collected reports.
    _build_shortcuts();
    _build_bridges();
    // Runs without visuals too, since the spike and abyss queries need the list; the spike fields
    // below are built from it.
    _find_abysses();
    if (_with_visual) {
        _build_spike_fields();
        _build_structures();
    }
    _build_tunnels();
    if (!_with_visual) return;
    _build_props();
    _build_pools();
    make_child<Scenery>("Scenery")->build(*_geometry, *_track);
}

// The span looks into the geometry's own vector and copies nothing; before the build it is empty.
std::span<const Vec2> TrackManager::points() const {
    return _geometry ? std::span<const Vec2>(_geometry->points()) : std::span<const Vec2>();
}

// ---- Building ----

std::string_view TrackManager::_terrain_id_at(double x) const { return TrackProfile::terrain_id_at(*_track, x); }

// Never returns null, and callers use the result unchecked. An unknown or null terrain falls back
// to the first one in the map, and if that is missing too, to a default-made one.
std::shared_ptr<const TerrainData> TrackManager::_terrain_at(double x) const {
    const std::string id(_terrain_id_at(x));
    if (const auto it = _terrains.find(id); it != _terrains.end() && it->second) return it->second;
    Log::error(
        Log::fmt("Unknown terrain '%s' in track '%s'; using the first available", id.c_str(), _track->id.c_str()),
        CTX);
    if (!_terrains.empty() && _terrains.begin()->second) return _terrains.begin()->second;
    return std::make_shared<const TerrainData>();
}

void TrackManager::_build_chunks() {
    const std::span<const Vec2> pts = points();
    if (pts.size() < 2) return;
    double lowest = pts.front().y;
    // Y grows downwards, so the lowest ground has the largest y. All chunks share this one bottom,
    // however high their own ground lies.
    for (const Vec2& p : pts) lowest = std::max(lowest, p.y);
    const double bottom = lowest + TerrainChunk::FILL_DEPTH;
    _ground_bottom = bottom;

    std::vector<double> zone_starts;
    for (const SurfaceZone& z : _track->zones) {
        // A zone starting at or before the first point needs no cut, as the first chunk begins
        // there anyway.
        if (z.start_x > pts.front().x) zone_starts.push_back(z.start_x);
    }
    std::sort(zone_starts.begin(), zone_starts.end());

    // A chunk begins at the first point at or past each zone start, and ends at the first point
    // CHUNK_LENGTH or more past its own start unless a zone start cuts it earlier.
    std::vector<std::size_t> cuts{0};
    std::size_t next_zone = 0;
    // The last point is left out here because it is added as the closing cut; taking it twice
    // would make a chunk without length.
    for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
        const double x = pts[i].x;
        bool zone_cut = false;
        // Uses up every zone start passed since the previous point, so several make one cut:
        // starts at 350 and 380 with points each 100 px both lead to a single cut at 400.
        while (next_zone < zone_starts.size() && zone_starts[next_zone] <= x) {
            ++next_zone;
            zone_cut = true;
        }
        if (zone_cut || x - pts[cuts.back()].x >= CHUNK_LENGTH) cuts.push_back(i);
    }
    cuts.push_back(pts.size() - 1);

    std::vector<std::shared_ptr<const TerrainData>> kinds;
    for (std::size_t c = 0; c + 1 < cuts.size(); ++c) {
        // The middle of the chunk decides its terrain. A cut may lie a little past the zone start,
        // so the few px before it keep the previous chunk's terrain.
        kinds.push_back(_terrain_at(0.5 * (pts[cuts[c]].x + pts[cuts[c + 1]].x)));
    }
    for (std::size_t c = 0; c < kinds.size(); ++c) {
        auto* chunk = make_child<TerrainChunk>(Log::fmt("Chunk%02d", static_cast<int>(c)));
        const bool after_change = c > 0 && kinds[c - 1]->id != kinds[c]->id;
        const bool before_change = c + 1 < kinds.size() && kinds[c + 1]->id != kinds[c]->id;
        const std::size_t first = cuts[c], last = cuts[c + 1];
        TerrainChunk::Joins joins;
        // The points just beyond the chunk are handed over where they exist; the outer ends of the
        // track have none.
        if (first > 0) joins.before = pts[first - 1];
        if (last + 1 < pts.size()) joins.after = pts[last + 1];
        // The count includes the last point, which is also the first point of the next chunk, so
        // that no gap opens between them.
        chunk->build(pts.subspan(first, last - first + 1), kinds[c], _with_visual, bottom,
                     after_change ? kinds[c - 1] : nullptr, before_change, joins);
    }
}

// Only the engine's collisions meet them (the thrown rider, effect rays); the bike meets the
// ground through the ride surface.
void TrackManager::_build_walls() {
    const std::span<const Vec2> pts = points();
    if (pts.empty()) return;
    auto* walls = make_child<StaticBody2D>("Walls");
    walls->set_collision_layer(PhysLayers::TERRAIN);
    walls->set_collision_mask(0);
    const double y = pts.front().y;
    for (const double x : {pts.front().x, pts.back().x}) {
        walls->add_shape(Shape2D::segment({x, y - WALL_HEIGHT}, {x, y + WALL_HEIGHT}));
    }
}

void TrackManager::_build_gates() {
    const std::vector<double>& xs = _geometry->checkpoint_xs();
    for (std::size_t i = 0; i < xs.size(); ++i) {
        // The gate carries its position in the geometry's checkpoint list, the same index that
        // respawn_transform looks up later.
        const int index = static_cast<int>(i);
        auto* gate = make_child<Checkpoint>(Log::fmt("Checkpoint%d", index));
        gate->build(index, {xs[i], ground_y_at(xs[i])});
        gate->activated.connect([this](int reached, Chassis* chassis) {
            // The deck is recorded before the signal goes out, so a listener that asks for the
            // respawn place at once gets the new answer.
            if (chassis) _remember_deck(reached, *chassis);
            checkpoint_reached.emit(reached, chassis);
        });
        _checkpoints.push_back(gate);
    }

    const double f = _track->finish_x();
    _finish_line = make_child<FinishLine>("FinishLine");
    _finish_line->build({f, ground_y_at(f)});
    _finish_line->crossed.connect([this](Chassis* chassis) { finish_crossed.emit(chassis); });

    // With a run-up of 400 px the gate stands at 0.5 * 400 + 60 = 260.
    const double s = 0.5 * _track->start_length + START_GATE_LEAD;
    _start_gate = make_child<FinishLine>("StartGate");
    _start_gate->build({s, ground_y_at(s)}, true);

    // The race counts laps by position; these gates only show where a lap begins.
    for (std::size_t i = 0; i < _track->lap_marks.size(); ++i) {
        const double x = _track->lap_marks[i];
        // The first mark ends lap 1, so it is labelled as the beginning of lap 2.
        const int lap = static_cast<int>(i) + 2;
        auto* gate = make_child<FinishLine>(Log::fmt("LapGate%d", lap));
        gate->build({x, ground_y_at(x)}, true);
        gate->set_label(Log::fmt("LAP %d", lap));
        _lap_gates.push_back(gate);
    }
}

NitroPickup* TrackManager::_add_nitro(const std::string& name, int index, Vec2 at) {
    auto* nitro = make_child<NitroPickup>(name);
    nitro->build(index, at);
    nitro->collected.connect([this](int taken) { nitro_collected.emit(taken); });
    _nitros.push_back(nitro);
    return nitro;
}

void TrackManager::_add_bonus_coin(const std::string& name, Vec2 at) {
    auto* coin = make_child<CoinPickup>(name);
    // The number is taken before the coin joins the list, so bonus coins count up from
    // BONUS_COIN_BASE without gaps, over shortcuts and bridges together.
    coin->build(BONUS_COIN_BASE + static_cast<int>(_bonus_coins.size()), at);
    coin->collected.connect([this](int taken) { coin_collected.emit(taken); });
    _bonus_coins.push_back(coin);
}

void TrackManager::_build_nitros() {
    const std::vector<Vec2>& spots = _geometry->nitros();
    for (std::size_t i = 0; i < spots.size(); ++i) {
        const int index = static_cast<int>(i);
        _add_nitro(Log::fmt("Nitro%d", index), index, spots[i]);
    }
}

UpperRoute* TrackManager::_add_deck(const std::string& name, bool rope, double x0, double x1, double y) {
    auto* deck = make_child<UpperRoute>(name);
    deck->rope = rope;
    deck->build(x0, x1, y, points(), _with_visual);
    _shortcuts.push_back(deck);
    // The ground height at the foot of the exit ramp is looked up once here; surface_at then only
    // has to interpolate towards it.
    _decks.push_back({x0, x1, y, ground_y_at(x1 + UpperRoute::EXIT_RUN)});
    return deck;
}

void TrackManager::_build_shortcuts() {
    for_each_active(_track->shortcuts, TrackData::SHORTCUT_STRIDE, [&](auto field) {
        const double lip = field(0), length = field(1), drop = field(2);
        // The deck starts one gap past the lip, but its height is measured from the ground at the
        // lip; a negative drop puts it higher.
        const double x0 = lip + _track->shortcut_gap;
        const double x1 = x0 + length;
        const double y = ground_y_at(lip) + drop;
        _add_deck(Log::fmt("Shortcut%d", static_cast<int>(_shortcuts.size())), false, x0, x1, y);
        const int decks = static_cast<int>(_shortcuts.size());
        // A 700 px deck gets 10 coins. One of 100 px would get a single coin and is raised to 3.
        const int n = std::max(TrackData::whole(length / SHORTCUT_COIN_GAP), MIN_DECK_COINS);
        for (int k = 0; k < n; ++k) {
            // Each coin sits in the middle of its equal share of the deck: 3 coins on 300 px stand
            // 50, 150 and 250 px in.
            const Vec2 at{x0 + (k + 0.5) * length / n, y - SHORTCUT_COIN_LIFT};
            _add_bonus_coin(Log::fmt("ShortcutCoin%d_%d", decks, k), at);
        }
        // The offset sets deck nitros apart from the main-line ones, which are numbered from 0 by
        // their place in the geometry's list.
        _add_nitro(Log::fmt("ShortcutNitro%d", decks), BONUS_COIN_BASE + static_cast<int>(_nitros.size()),
                   {0.5 * (x0 + x1), y - DECK_NITRO_LIFT});
    });
}

// A bridge spans a dip level with the ground just before it, and carries no nitro.
void TrackManager::_build_bridges() {
    for_each_active(_track->bridges, TrackData::BRIDGE_STRIDE, [&](auto field) {
        const double x0 = field(0), length = field(1);
        // The height is read a little before the bridge, as the ground at x0 may already be
        // falling into the dip.
        const double y = ground_y_at(x0 - RIM_LOOKBACK);
        _add_deck(Log::fmt("Bridge%d", TrackData::whole(x0)), true, x0, x0 + length, y);
        const int n = std::max(TrackData::whole(length / BRIDGE_COIN_GAP), MIN_DECK_COINS);
        for (int k = 0; k < n; ++k) {
            const Vec2 at{x0 + (k + 0.5) * length / n, y - BRIDGE_COIN_LIFT};
            _add_bonus_coin(Log::fmt("BridgeCoin%d_%d", TrackData::whole(x0), k), at);
        }
    });
}

void TrackManager::_find_abysses() {
    double start = _track->start_length;
    for (const TrackSegment& s : _track->segments) {
        if (s.kind == TrackSegment::Kind::VALLEY && s.amount >= TrackGeometry::ABYSS_DEPTH &&
            s.min_level <= TrackData::active_level()) {
            const double rim = ground_y_at(start - RIM_LOOKBACK);
            // The fourth value is the rim height, the level the dip is measured from; the third
            // lies below it by ABYSS_FALL times the depth and is the line is_in_abyss tests.
            _abysses.push_back({start, start + s.length, rim + ABYSS_FALL * s.amount, rim, s.amount});
        }
        // Segments that are skipped still take up their length, so the sum must advance for each
        // one or everything after it would shift.
        start += s.length;
    }
}

void TrackManager::_build_spike_fields() {
    for (const Abyss& a : _abysses) {
        make_child<SpikeField>(Log::fmt("Spikes%d", TrackData::whole(a.x0)))->build(points(), a.x0, a.x1, a.rim, a.depth);
    }
}

void TrackManager::_build_structures() {
    double start = _track->start_length;
    for (const TrackSegment& s : _track->segments) {
        const bool built = s.kind == TrackSegment::Kind::WOOD || s.kind == TrackSegment::Kind::COASTER ||
                           s.kind == TrackSegment::Kind::WALL;
        if (built && s.min_level <= TrackData::active_level()) {
            auto* structure = make_child<WoodRamp>(Log::fmt("Structure%d", TrackData::whole(start)));
            structure->coaster = s.kind == TrackSegment::Kind::COASTER;
            structure->style = WoodRamp::style_for(_track->biome);
            structure->build(points(), start, start + s.length);
        }
        // Advances for unbuilt segments as well, for positions are sums of all the lengths before
        // them.
        start += s.length;
    }
}

// A landmark's foot is wide: it stands on the lowest ground under it, so that on a slope none of
// it hangs in the air; the earth, drawn in front, hides what sinks in.
double TrackManager::_lowest_ground_under(double x0, double x1) const {
    constexpr double STEP = 32.0;
    // Starting with the right end covers what the steps miss: from 0 to 100 they sample 0, 32, 64
    // and 96, and 100 comes from here.
    double y = ground_y_at(x1);
    for (double x = x0; x < x1; x += STEP) y = std::max(y, ground_y_at(x));
    return y;
}

// Kinds from Landmark::FIRST_KIND on are landmarks, the lower ones world props.
void TrackManager::_build_props() {
    for_each_active(_track->props, TrackData::PROP_STRIDE, [&](auto field) {
        const int kind = TrackData::whole(field(0));
        const double x = field(1), scale = field(3);
        if (kind >= Landmark::FIRST_KIND) {
            const Rect2 foot = Landmark::extent(static_cast<Landmark::Kind>(kind));
            // The foot's extent is given unscaled and relative to the landmark's x, so both ends
            // are scaled before the ground under them is searched.
            const double ground = _lowest_ground_under(x + foot.position.x * scale, x + foot.end().x * scale);
            auto* landmark = make_child<Landmark>(Log::fmt("Landmark%d_%d", kind, TrackData::whole(x)));
            landmark->build(static_cast<Landmark::Kind>(kind), {x, ground - field(2)}, scale, _track->prop_tint);
            return;
        }
        // Field 2 is a height above the ground, subtracted because y grows downwards. A world prop
        // uses the ground at its own x alone.
        const Vec2 at{x, ground_y_at(x) - field(2)};
        auto prop = std::make_unique<WorldProp>(Log::fmt("Prop%d_%d", kind, TrackData::whole(x)));
        // Set while the prop is still detached, before it is adopted and built.
        prop->patrol = field(4);
        adopt(std::move(prop))->build(static_cast<WorldProp::Kind>(kind), at, scale, _track->prop_tint);
    });
}

void TrackManager::_build_pools() {
    for (const TrackGeometry::Pool& pool : _geometry->pools()) {
        make_child<WaterPool>(Log::fmt("Pool%d", TrackData::whole(pool.x0)))
            ->build(pool.x0, pool.x1, pool.y, points(), _track->water_color);
    }
}

// The ranges serve the ceiling test, also without visuals; the slabs only show.
void TrackManager::_build_tunnels() {
    _tunnel_ranges.clear();
    for_each_active(_track->tunnels, TrackData::TUNNEL_STRIDE, [&](auto field) {
        const double x0 = field(0), x1 = field(1);
        // Recorded ahead of the visual test, or a build without visuals would have no ceilings.
        _tunnel_ranges.push_back({x0, x1});
        if (!_with_visual) return;
        const std::shared_ptr<const TerrainData> terrain = _terrain_at(x0);
        auto* tunnel = make_child<TunnelPass>(Log::fmt("Tunnel%d", TrackData::whole(x0)));
        tunnel->style = _track->underground;
        tunnel->build(points(), x0, x1, terrain->color_fill, terrain->color_top);
    });
}

// ---- Ride surface, hazards and respawn ----

SurfaceHit TrackManager::surface_at(double x, double from_y) const {
    // Starts from the smoothed ground and lets decks replace it. The caller gives the height of a
    // step ago, and that decides whether a deck carries the bike or is passed from below.
    const TrackProfile::Smooth ground = TrackProfile::smooth_at(points(), x);
    double y = ground.y;
    double slope = ground.dy_dx;
    for (const DeckSurface& d : _decks) {
        if (x < d.x0 || x > d.x1 + UpperRoute::EXIT_RUN) continue;
        double top = d.top_y;
        double deck_slope = 0.0;
        if (x > d.x1) {
            // The exit ramp runs straight down (or up) to the ground EXIT_RUN past the deck.
            deck_slope = (d.exit_ground - d.top_y) / UpperRoute::EXIT_RUN;
            // With the top at 400 and the exit ground at 520, halfway along the ramp the surface
            // is at 460.
            top = d.top_y + deck_slope * (x - d.x1);
        }
        // One-way: only what was at most DECK_CATCH under the top a step ago rides it; the
        // highest deck that qualifies wins.
        if (from_y <= top + DECK_CATCH && top < y) {
            // The slope changes together with the height, so the normal belongs to the surface
            // that won.
            y = top;
            slope = deck_slope;
        }
    }
    SurfaceHit hit;
    hit.ground_y = y;
    // Points out of the ground: level ground gives (0, -1), and ground falling to the right at 45
    // degrees about (0.71, -0.71).
    hit.normal = Vec2{slope, -1.0}.normalized();
    // The terrain comes from x alone, so a deck reports that of the ground below it. Before the
    // build there is no track to ask, hence the default.
    hit.terrain_id = _track ? _terrain_id_at(x) : std::string_view(DEFAULT_TERRAIN);
    return hit;
}

bool TrackManager::is_on_spikes(Vec2 p) const {
    for (const Abyss& a : _abysses) {
        if (!(a.x0 < p.x && p.x < a.x1)) continue;
        const double floor = ground_y_at(p.x);
        // Spikes count only where the floor lies deep enough below the rim; the upper slopes of
        // the valley stay free of them.
        if (floor >= a.rim + SpikeField::MIN_DEPTH_FRACTION * a.depth && p.y > floor - SPIKE_REACH) return true;
    }
    return false;
}

bool TrackManager::is_in_abyss(Vec2 p) const {
    return std::any_of(_abysses.begin(), _abysses.end(),
                       [&](const Abyss& a) { return a.x0 < p.x && p.x < a.x1 && p.y > a.y; });
}

bool TrackManager::is_hitting_ceiling(Vec2 p) const {
    const std::span<const Vec2> pts = points();
    for (const Range& r : _tunnel_ranges) {
        // Where the headroom is too small, this range sets no ceiling at this x, and the search
        // goes on to the next one.
        if (!(r.x0 < p.x && p.x < r.x1) || TunnelPass::headroom(pts, p.x, r.x0, r.x1) <= CEILING_MIN_HEADROOM) {
            continue;
        }
        // The first range that applies gives the answer, even when it is no; later overlapping
        // ones are not asked.
        return p.y < TunnelPass::ceiling_y(pts, p.x, r.x0, r.x1) + CEILING_MARGIN;
    }
    return false;
}

void TrackManager::_remember_deck(int index, const Chassis& chassis) {
    // Forgets the earlier visit first, so reaching the same checkpoint on the ground afterwards
    // brings the respawn back to the ground.
    _cp_surface.erase(index);
    const Vec2 p = chassis.global_position();
    for (const UpperRoute* deck : _shortcuts) {
        // With a deck top at 400, a chassis between y 140 and 440 counts as on it. Should several
        // decks match, the last one built stays.
        if (deck->x0 <= p.x && p.x <= deck->x1 && deck->top_y - DECK_ABOVE < p.y && p.y < deck->top_y + DECK_BELOW) {
            _cp_surface[index] = deck;
        }
    }
}

const UpperRoute* TrackManager::deck_of_checkpoint(int index) const {
    const auto it = _cp_surface.find(index);
    return it == _cp_surface.end() ? nullptr : it->second;
}

Transform2D TrackManager::respawn_transform(int index, double ride_height) const {
    if (!_geometry) return {};
    // An index without a checkpoint yields the spawn here, and no deck is recorded for it.
    const Transform2D xf = _geometry->respawn_transform(index, ride_height);
    const UpperRoute* deck = deck_of_checkpoint(index);
    const double x = xf.origin.x;
    // The respawn stands before its checkpoint and may fall off the deck: with a deck from 1000
    // and a checkpoint at 1090 on level ground, x is 1030, short of the 1040 needed, so the ground
    // place is kept.
    if (!deck || x < deck->x0 + DECK_RESPAWN_INSET || x > deck->x1 - DECK_RESPAWN_INSET) return xf;
    // As high above the deck as it would have stood above the ground, and level.
    return Transform2D::from(0.0, {x, xf.origin.y + deck->top_y - ground_y_at(x)});
}

void TrackManager::reset_checkpoints() {
    // Without this, a new run could respawn on a deck that only the previous run had reached.
    _cp_surface.clear();
    for (Checkpoint* gate : _checkpoints) gate->reset();
    if (_finish_line) _finish_line->reset();
    for (CoinPickup* coin : _coins) coin->reset();
    for (NitroPickup* nitro : _nitros) nitro->reset();
    for (CoinPickup* coin : _bonus_coins) coin->reset();
}

double TrackManager::ground_y_at(double x) const { return _geometry ? _geometry->ground_y_at(x) : 0.0; }

double TrackManager::finish_x() const { return _geometry ? _geometry->finish_x() : 0.0; }

Transform2D TrackManager::ground_transform_at(double x, double ride_height) const {
    return _geometry ? _geometry->ground_transform_at(x, ride_height) : Transform2D{};
}

Transform2D TrackManager::spawn_transform(double ride_height) const {
    return _geometry ? _geometry->spawn_transform(ride_height) : Transform2D{};
}

double TrackManager::progress_at(double x) const { return _geometry ? _geometry->progress_at(x) : 0.0; }

}  // namespace zk
