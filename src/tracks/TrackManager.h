// The track of one race as a node: built whole from its record (ground chunks, end walls,
// gates, pickups, decks and bridges, spike fields, ramp structures, tunnels, world props and
// landmarks, water pools, the roadside scenery "Scenery"), it relays the gates' and pickups'
// reports and answers the bike's ride-surface question and the race's hazard, respawn and
// ground questions. Without visuals it builds only what physics and triggers need.
#pragma once

#include "data/TrackData.h"
#include "engine/core/Signal.h"
#include "engine/math/Transform2D.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Node2D.h"
#include "tracks/TrackGeometry.h"
#include "tracks/TrackProfile.h"
#include "vehicles/SurfaceHit.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

class Chassis;
class Checkpoint;
class CoinPickup;
class FinishLine;
class NitroPickup;
class UpperRoute;

class TrackManager : public Node2D {
public:
    static constexpr double CHUNK_LENGTH = 1600.0;  // longest terrain chunk, px
    static constexpr double SPAWN_X = TrackGeometry::SPAWN_X;
    static constexpr double WALL_HEIGHT = 4000.0;  // each way from the first point's height
    static constexpr int BONUS_COIN_BASE = 100000;  // first index of the pickups on decks and bridges
    static constexpr double CEILING_MARGIN = 120.0;  // a chassis this close under a tunnel roof hits it
    // Roof over lower ground than this never counts as a ceiling hit.
    static constexpr double CEILING_MIN_HEADROOM = 200.0;
    // A contact may have sunk this far under a deck's top in its last step and still be carried.
    static constexpr double DECK_CATCH = 24.0;
    static constexpr double SPIKE_REACH = 52.0;  // px above the spiked floor that hurt
    static constexpr double ABYSS_FALL = 0.55;   // share of an abyss's depth below its rim that is a fall
    static constexpr double RIM_LOOKBACK = 5.0;  // px before a valley or bridge where its rim is read
    static constexpr const char* DEFAULT_TERRAIN = TrackProfile::DEFAULT_TERRAIN;

    // A valley deep enough to be jumped: spiked on its deep floor, a fall below y.
    struct Abyss {
        double x0 = 0.0;
        double x1 = 0.0;
        double y = 0.0;  // rim + ABYSS_FALL·depth
        double rim = 0.0;
        double depth = 0.0;
    };
    struct Range {
        double x0 = 0.0;
        double x1 = 0.0;
    };

    explicit TrackManager(std::string name = "Track") : Node2D(std::move(name)) {}

    // Once, at the current level gate. Unknown zone terrains are logged and replaced; a second
    // call or a null track logs an error and builds nothing.
    void build(std::shared_ptr<const TrackData> track, const TrackProfile::Terrains& terrains, bool with_visual = true);

    // The ground under x for a contact whose lowest point was at from_y one step before: the
    // smoothed ground, or the highest deck (or its exit ramp) that the contact comes onto from
    // above. The terrain id is the zone's, also on a deck; it lives as long as the track.
    SurfaceHit surface_at(double x, double from_y) const;

    bool is_on_spikes(Vec2 p) const;
    bool is_in_abyss(Vec2 p) const;
    bool is_hitting_ceiling(Vec2 p) const;

    // The geometry's respawn before checkpoint `index` (-1 or out of range: the spawn), moved up
    // onto the deck on which that checkpoint was reached when it stands well inside it.
    Transform2D respawn_transform(int index, double ride_height) const;
    // Forgets the remembered decks and rearms every gate and pickup.
    void reset_checkpoints();

    double ground_y_at(double x) const;
    double finish_x() const;
    double start_x() const { return SPAWN_X; }
    Transform2D ground_transform_at(double x, double ride_height) const;
    Transform2D spawn_transform(double ride_height) const;
    double progress_at(double x) const;

    // After the deck under the chassis is remembered.
    Signal<int, Chassis*> checkpoint_reached;
    Signal<Chassis*> finish_crossed;
    Signal<int> coin_collected;
    Signal<int> nitro_collected;

    const std::shared_ptr<const TrackData>& track() const { return _track; }
    // Null before build.
    const TrackGeometry* geometry() const { return _geometry ? &*_geometry : nullptr; }
    std::span<const Vec2> points() const;
    // The common bottom edge of the ground's earth, below the track's lowest point; the earth is
    // opaque from the ground line down to it.
    double ground_bottom() const { return _ground_bottom; }
    bool with_visual() const { return _with_visual; }
    const std::vector<Checkpoint*>& checkpoints() const { return _checkpoints; }
    FinishLine* finish_line() const { return _finish_line; }
    FinishLine* start_gate() const { return _start_gate; }
    const std::vector<FinishLine*>& lap_gates() const { return _lap_gates; }
    // Main-line coins: the track places none at the geometry's coin spots.
    const std::vector<CoinPickup*>& coins() const { return _coins; }
    // Track nitros in order, then one per shortcut deck.
    const std::vector<NitroPickup*>& nitros() const { return _nitros; }
    // On shortcut decks, then on bridges.
    const std::vector<CoinPickup*>& bonus_coins() const { return _bonus_coins; }
    // Shortcut decks, then rope bridges.
    const std::vector<UpperRoute*>& shortcuts() const { return _shortcuts; }
    const std::vector<Range>& tunnel_ranges() const { return _tunnel_ranges; }
    const std::vector<Abyss>& abysses() const { return _abysses; }
    // The deck on which a checkpoint was reached, null when none.
    const UpperRoute* deck_of_checkpoint(int index) const;

private:
    // What the ride surface reads of a deck, kept flat for the query's loop.
    struct DeckSurface {
        double x0 = 0.0;
        double x1 = 0.0;
        double top_y = 0.0;
        double exit_ground = 0.0;  // ground at x1 + EXIT_RUN, where the exit ramp ends
    };

    std::shared_ptr<const TerrainData> _terrain_at(double x) const;
    std::string_view _terrain_id_at(double x) const;

    void _build_chunks();
    void _build_walls();
    void _build_gates();
    void _build_nitros();
    void _build_shortcuts();
    void _build_bridges();
    void _find_abysses();
    void _build_spike_fields();
    void _build_structures();
    void _build_tunnels();
    void _build_props();
    double _lowest_ground_under(double x0, double x1) const;
    void _build_pools();
    UpperRoute* _add_deck(const std::string& name, bool rope, double x0, double x1, double y);
    void _add_bonus_coin(const std::string& name, Vec2 at);
    NitroPickup* _add_nitro(const std::string& name, int index, Vec2 at);
    void _remember_deck(int index, const Chassis& chassis);

    std::shared_ptr<const TrackData> _track;
    TrackProfile::Terrains _terrains;
    std::optional<TrackGeometry> _geometry;
    bool _with_visual = true;
    double _ground_bottom = 0.0;
    std::vector<Checkpoint*> _checkpoints;
    FinishLine* _finish_line = nullptr;
    FinishLine* _start_gate = nullptr;
    std::vector<FinishLine*> _lap_gates;
    std::vector<CoinPickup*> _coins;
    std::vector<NitroPickup*> _nitros;
    std::vector<CoinPickup*> _bonus_coins;
    std::vector<UpperRoute*> _shortcuts;
    std::vector<DeckSurface> _decks;
    std::vector<Range> _tunnel_ranges;
    std::vector<Abyss> _abysses;
    std::map<int, const UpperRoute*> _cp_surface;
};

}  // namespace zk
