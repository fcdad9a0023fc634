// One stretch of the track's ground: a static body whose collision is the ground line itself
// (for the thrown rider and the stain rays; the bike asks the track's surface query instead)
// and, with visuals, its drawing: the grained earth body, a soft shadow under the surface,
// three strata, the lit crust with its highlight and small surface decorations. Drawn once.
#pragma once

#include "data/TerrainData.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/physics/StaticBody2D.h"
#include "engine/scene/Node2D.h"

#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zk {

class Texture;

class TerrainChunk : public StaticBody2D {
public:
    static constexpr double FILL_DEPTH = 900.0;  // earth below the lowest point without a common bottom
    static constexpr double CELL_WIDTH = 400.0;  // least width of a decoration cell
    static constexpr Vec2 LIGHT_DIR{0.55, -0.83};  // toward the light, upper right
    static constexpr double BLEND_LENGTH = 260.0;  // over which a chunk blends from the previous terrain
    static constexpr double FADE_LENGTH = 130.0;   // over which strata fade at a terrain change
    static constexpr int GRAIN_SIZE = 256;         // texels a side of the grain tile
    static constexpr int BODY_LAYER = 0;
    static constexpr int CRUST_LAYER = 1;
    static constexpr int DECOR_LAYER = 2;

    // Small things lying on the surface of one cell of a chunk.
    class Decor : public Node2D {
    public:
        enum class Kind { CLOD, PEBBLE, STONE, TUFT, GLOSS, RIPPLE };
        struct Record {
            Kind k = Kind::CLOD;
            Vec2 p;        // world px
            double s = 0;  // size, px
            Color c;
        };

        explicit Decor(std::string name = "Decor") : Node2D(std::move(name)) {}

        // Fills the records from the cell's points, by terrain id, and draws them once.
        void generate(std::span<const Vec2> points, const TerrainData& terrain);
        const std::vector<Record>& records() const { return _records; }

    protected:
        void draw() override;

    private:
        // R, G and B to the nearest tenth, alpha 1: bounds how many tinted images exist.
        static Color _quantize(const Color& c);

        std::vector<Record> _records;
    };

    // The profile's points just outside a chunk, where its neighbours go on: bands along the
    // surface end shaped to meet theirs without a seam.
    struct Joins {
        std::optional<Vec2> before;
        std::optional<Vec2> after;
    };

    explicit TerrainChunk(std::string name = "TerrainChunk") : StaticBody2D(std::move(name)) {}

    // points: this chunk's slice of the profile (two or more, x not decreasing; neighbours share
    // their border point). bottom_y: the flat bottom of the earth, infinite for the chunk's own.
    // blend_from: the previous chunk's terrain when it differs; fade_end: the next one differs.
    void build(std::span<const Vec2> points, std::shared_ptr<const TerrainData> terrain, bool with_visual = true,
               double bottom_y = std::numeric_limits<double>::infinity(),
               std::shared_ptr<const TerrainData> blend_from = nullptr, bool fade_end = false, Joins joins = {});

    // The shared grain tile, made on the first call and kept for the run.
    static const std::shared_ptr<const Texture>& grain_texture();

    // Read by every decoration cell's buried decoration; the track sets it before its chunks.
    static const std::string& underground_style();
    static void set_underground_style(std::string style);

    const std::vector<Vec2>& points() const { return _points; }
    const TerrainData& terrain() const { return *_terrain; }
    double bottom() const { return _bottom; }

protected:
    void draw() override;

private:
    void _draw_body();
    void _draw_blend();
    void _draw_strata();
    void _draw_crust(CanvasItem& canvas) const;
    void _add_cells();
    // A band along the points moved down by dy, meeting the neighbours' bands.
    void _draw_band_along(CanvasItem& canvas, double dy, std::span<const Color> colors, double width) const;

    std::vector<Vec2> _points;
    std::shared_ptr<const TerrainData> _terrain;
    std::shared_ptr<const TerrainData> _blend_from;
    Joins _joins;
    double _bottom = 0.0;
    bool _fade_end = false;
    bool _with_visual = true;
};

}  // namespace zk
