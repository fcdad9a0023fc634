// A small animated figure far behind the track: a windmill, a ferris wheel, a plane patrolling
// along the course, a floating ghost, a flying sleigh, a glowing pumpkin, a jellyfish. Its clock
// runs from the moment it enters; it redraws while on screen. The tint colours the windmill, the
// wheel's frame, the plane and the ghost; the others keep their own colours.
#pragma once

#include "data/TrackData.h"
#include "engine/math/Color.h"
#include "engine/math/Rect2.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Node2D.h"

#include <string>
#include <vector>

namespace zk {

class WorldProp : public Node2D {
public:
    // WINDMILL to JELLY; the kinds from TrackData::FIRST_LANDMARK on are landmarks.
    using Kind = TrackData::PropKind;
    static constexpr int DRAW_LAYER = -4;  // behind everything else of the track
    static constexpr double FLOAT_RANGE = 140.0;  // px a ghost or a jellyfish drifts each way

    explicit WorldProp(std::string name = "WorldProp") : Node2D(std::move(name)) {}

    // Where the kind draws around its current place, local px at scale 1; empty for an
    // unknown kind.
    static Rect2 extent(Kind kind);

    // pos is the anchor; the kind moves about it. Set patrol first.
    void build(Kind kind, Vec2 pos, double scale, const Color& tint);

    // +1 drawn as designed (nose or reindeer to the right), -1 mirrored: where it flies.
    double _flip() const;
    // Where the prop is at time t, relative to its anchor.
    Vec2 offset_at(double t) const;

    Kind kind = Kind::WINDMILL;
    double size_scale = 1.0;
    double patrol = 1800.0;  // px each way of the plane's and the sleigh's flight
    Color tint{0.85, 0.8, 0.9};
    double time() const { return _t; }
    Vec2 home() const { return _home; }
    double seed() const { return _seed; }

protected:
    void process(double delta) override;
    void draw() override;

private:
    double _phase() const;
    Color _edge() const;

    void _draw_windmill();
    void _draw_ferris();
    void _draw_plane();
    void _draw_ghost();
    void _draw_sleigh();
    void _draw_pumpkin();
    void _draw_jelly();

    double _t = 0.0;
    std::vector<Vec2> _sheet;  // the ghost's outline, kept between its redraws
    Vec2 _home;
    double _seed = 0.0;
};

}  // namespace zk
