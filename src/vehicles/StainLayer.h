// The blood the thrown rider leaves on the ground: splat images lying flat along the surface
// where they fell, the oldest dropped once there are more than MAX_STAINS.
#pragma once

#include "engine/math/Vec2.h"
#include "engine/scene/Node2D.h"

#include <string>
#include <string_view>
#include <vector>

namespace zk {

class StainLayer : public Node2D {
public:
    static constexpr int MAX_STAINS = 36;
    static constexpr int DRAW_ORDER = 3;  // above its parent's
    static constexpr double SQUASH = 0.32;  // across the surface
    static constexpr double ALPHA = 0.9;

    struct Stain {
        Vec2 pos;            // world px
        double angle = 0.0;  // along the surface: the normal's angle + π/2
        std::string kind;    // "blood"
        double size = 0.0;   // px
        int variant = 0;     // 0..3
    };

    explicit StainLayer(std::string name = "Stains");

    // normal: the ground's, pointing out of it. The variant is drawn at random.
    void add_stain(Vec2 pos, Vec2 normal, std::string_view kind, double size);
    void clear();

    const std::vector<Stain>& stains() const { return _stains; }

protected:
    void draw() override;

private:
    std::vector<Stain> _stains;  // oldest first
};

}  // namespace zk
