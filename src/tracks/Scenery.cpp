/*
 * Walks along the track from left to right and decides at each spot whether a prop stands there,
 * which kind it is and how large. The decisions are hashes of the spot's x, so no random state is
 * carried along. The kind comes from weighted tables, looked up first by biome and then by
 * terrain. The finished props are collected in cells created on demand, and the cells are asked to
 * draw only after the walk is over.
 */
#include "tracks/Scenery.h"

#include "core/StableHash.h"
#include "tracks/TrackGeometry.h"
#include "tracks/TrackProfile.h"

#include <array>
#include <cmath>
#include <span>

namespace zk {
namespace {

// A kind and the upper bound of r that picks it; the last kind of a row takes the rest.
struct Choice {
    std::string_view kind;
    double below;
};
// Above any r from 0 to 1, so the last entry always matches.
constexpr double REST = 2.0;

struct Row {
    std::array<std::string_view, 2> ids;
    std::span<const Choice> kinds;
};

// The bounds are cumulative and must rise along the row: hay takes r from 0.78 up to 0.9, a share
// of 0.12. Each kind has to match an id known to SceneryArt, or only a shadow is drawn.
constexpr Choice VALLE[] = {{"tree", 0.2}, {"flowers", 0.38}, {"fence", 0.58}, {"shrub", 0.78}, {"hay", 0.9}, {"rock", REST}};
constexpr Choice DESIERTO[] = {{"palm", 0.2}, {"cactus", 0.5}, {"shrub", 0.7}, {"rock", 0.88}, {"sign", REST}};
constexpr Choice NIEVE[] = {{"pine", 0.4}, {"snowman", 0.5}, {"rock", 0.7}, {"fence", 0.85}, {"sign", REST}};
constexpr Choice NOCHE[] = {{"deadtree", 0.35}, {"pumpkin", 0.55}, {"rock", 0.75}, {"fence", 0.9}, {"sign", REST}};
constexpr Choice SELVA[] = {{"palm", 0.3}, {"tree", 0.55}, {"flowers", 0.72}, {"shrub", 0.88}, {"rock", REST}};
constexpr Choice CAVERNAS[] = {{"crystalp", 0.5}, {"rock", 0.8}, {"lamp", REST}};
constexpr Choice CIELO[] = {{"tree", 0.3}, {"flowers", 0.55}, {"fence", 0.75}, {"shrub", 0.9}, {"rock", REST}};
constexpr Choice PIRAMIDE[] = {{"palm", 0.2}, {"obelisk", 0.4}, {"cactus", 0.6}, {"rock", 0.85}, {"sign", REST}};
constexpr Choice FABRICA[] = {{"barrel", 0.35}, {"lamp", 0.6}, {"tires", 0.8}, {"cone", REST}};
constexpr Choice OCEANO[] = {{"coral", 0.4}, {"kelp", 0.75}, {"rock", REST}};
constexpr Choice VOLCAN[] = {{"lavarock", 0.4}, {"deadtree", 0.62}, {"rock", 0.85}, {"sign", REST}};
constexpr Choice OTONO[] = {{"autumntree", 0.34}, {"log", 0.5}, {"pumpkin", 0.58}, {"fence", 0.74}, {"shrub", 0.9}, {"hay", REST}};
constexpr Choice SAKURA[] = {{"cherry", 0.34}, {"lantern", 0.5}, {"bamboo", 0.7}, {"flowers", 0.86}, {"rock", REST}};
constexpr Choice SABANA[] = {{"acacia", 0.2}, {"termite", 0.4}, {"hay", 0.6}, {"shrub", 0.82}, {"rock", REST}};
constexpr Choice LUNA[] = {{"rock", 0.5}, {"antenna", 0.7}, {"flag", REST}};
constexpr Choice CIUDAD[] = {{"lamp", 0.4}, {"barrel", 0.65}, {"tires", 0.8}, {"sign", REST}};
constexpr Choice PLAYA[] = {{"palm", 0.35}, {"umbrella", 0.55}, {"shrub", 0.75}, {"rock", 0.9}, {"sign", REST}};
constexpr Choice ESTADIO[] = {{"cone", 0.4}, {"tires", 0.7}, {"hay", 0.85}, {"sign", REST}};

// A row can answer to two ids, as nieve and navidad do. A biome without a row is not an error: the
// terrain decides instead.
constexpr Row BIOMES[] = {
    {{"valle", ""}, VALLE},       {{"desierto", ""}, DESIERTO}, {{"nieve", "navidad"}, NIEVE},
    {{"noche", "halloween"}, NOCHE}, {{"selva", ""}, SELVA},    {{"cavernas", ""}, CAVERNAS},
    {{"cielo", ""}, CIELO},       {{"piramide", ""}, PIRAMIDE}, {{"fabrica", ""}, FABRICA},
    {{"oceano", ""}, OCEANO},     {{"volcan", ""}, VOLCAN},     {{"otono", ""}, OTONO},
    {{"sakura", ""}, SAKURA},     {{"sabana", ""}, SABANA},     {{"luna", ""}, LUNA},
    {{"ciudad", ""}, CIUDAD},     {{"playa", ""}, PLAYA},       {{"estadio", ""}, ESTADIO},
};

constexpr Choice SAND[] = {{"cactus", 0.55}, {"rock", 0.8}, {"shrub", REST}};
constexpr Choice MUD[] = {{"reeds", 0.6}, {"rock", 0.8}, {"tires", REST}};
constexpr Choice ROCK[] = {{"boulder", 0.65}, {"shrub", 0.85}, {"sign", REST}};
constexpr Choice OTHER_TERRAIN[] = {{"cactus", 0.2}, {"shrub", 0.4}, {"rock", 0.55}, {"tires", 0.72}, {"hay", 0.86}, {"sign", REST}};

constexpr Row TERRAINS[] = {{{"sand", ""}, SAND}, {{"mud", ""}, MUD}, {{"rock", ""}, ROCK}};

// kinds must not be empty, because the fallback reads its last entry. An r equal to a bound goes
// to the next kind.
std::string_view choose(std::span<const Choice> kinds, double r) {
    for (const Choice& c : kinds) {
        if (r < c.below) return c.kind;
    }
    return kinds.back().kind;
}

const Row* row_of(std::span<const Row> rows, std::string_view id) {
    for (const Row& row : rows) {
        // An empty id is refused before the comparison, so a track with no biome goes on to the
        // terrain tables.
        if (!id.empty() && (row.ids[0] == id || row.ids[1] == id)) return &row;
    }
    return nullptr;
}

}  // namespace

double Scenery::_h(double x, double salt) { return StableHash::sine(x, salt); }

bool Scenery::_in_pool(const TrackGeometry& geometry, double x) {
    for (const TrackGeometry::Pool& pool : geometry.pools()) {
        // A puddle from 1000 to 1200 keeps the spots between 940 and 1260 free.
        if (x > pool.x0 - POOL_MARGIN && x < pool.x1 + POOL_MARGIN) return true;
    }
    return false;
}

std::string_view Scenery::_terrain_id(const TrackData& track, double x) {
    std::string_view id = "dirt";
    for (const SurfaceZone& zone : track.zones) {
        // There is no early exit: the last match in list order wins, so the zones must be sorted
        // by start_x.
        if (zone.start_x <= x) id = zone.terrain_id;
    }
    return id;
}

std::string_view Scenery::_pick_biome(std::string_view biome, std::string_view terrain, double r) {
    if (const Row* row = row_of(BIOMES, biome)) return choose(row->kinds, r);
    return _pick(terrain, r);
}

std::string_view Scenery::_pick(std::string_view terrain, double r) {
    const Row* row = row_of(TERRAINS, terrain);
    // Terrains without a row, such as the default "dirt", share one mixed table.
    return choose(row != nullptr ? row->kinds : std::span<const Choice>(OTHER_TERRAIN), r);
}

// Props are appended and old cells are not emptied, so a second call would place everything twice.
void Scenery::build(const TrackGeometry& geometry, const TrackData& track) {
    set_z_index(DRAW_LAYER);
    const std::vector<Vec2>& points = geometry.points();
    if (points.empty()) return;
    const double finish = geometry.finish_x();
    for (double x = points.front().x + WALK_LEAD; x < finish + WALK_TAIL;) {
        // Each salt gives an independent value for the same x. Changing a salt, STEP or WALK_LEAD
        // therefore changes the whole roadside.
        const double r1 = _h(x, 1.0), r2 = _h(x, 2.0), r3 = _h(x, 3.0);
        const double slope = std::abs(TrackProfile::slope_angle_at(points, x, SLOPE_SPAN));
        const bool placed = r1 < PLACE_CHANCE && slope < MAX_SLOPE && !_in_pool(geometry, x) &&
                            std::abs(x - TrackGeometry::SPAWN_X) > START_CLEAR && std::abs(x - finish) > FINISH_CLEAR;
        if (placed) {
            const std::string_view kind = _pick_biome(track.biome, _terrain_id(track, x), r2);
            const Vec2 foot{x, TrackProfile::height_at(points, x) + FOOT_SINK};
            // floor keeps cells equally wide left of zero: x = -10 belongs to cell -1, where a
            // plain cast would give 0. r3 sets both the scale, 1.15 for 0.5, and the variation, so
            // large props also have a high variation.
            _cell(static_cast<int>(std::floor(x / CELL)))->props.push_back({kind, foot, 0.8 + 0.7 * r3, r3});
        }
        // The step is 97.5 to 214.5 px for a hash of 0 to 1. It is taken whether or not a prop was
        // placed, so a new puddle removes props near it without shifting those further on.
        x += STEP * (0.75 + 0.9 * _h(x, 4.0));
    }
    for (const auto& [index, cell] : _cells) cell->queue_redraw();
}

// Creates a cell on first use and returns the same one afterwards, so empty stretches of track get
// no node.
SceneryCell* Scenery::_cell(int index) {
    if (const auto it = _cells.find(index); it != _cells.end()) return it->second;
    SceneryCell* cell = make_child<SceneryCell>("Cell" + std::to_string(index));
    _cells.emplace(index, cell);
    return cell;
}

}  // namespace zk
