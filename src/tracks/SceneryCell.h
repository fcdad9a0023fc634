// One 800 px cell of the roadside scenery: the props standing in it, in increasing x, drawn
// once when asked and never again.
#pragma once

#include "engine/math/Vec2.h"
#include "engine/scene/Node2D.h"

#include <string>
#include <string_view>
#include <vector>

namespace zk {

class SceneryCell : public Node2D {
public:
    struct Prop {
        std::string_view k;  // kind id, one of SceneryArt's
        Vec2 p;              // foot point, world px: 3 px under the ground line
        double s = 1.0;      // uniform scale, 0.8 up to 1.5
        double v = 0.0;      // variation, 0..1, the hash value that set the scale
        bool operator==(const Prop&) const = default;
    };

    explicit SceneryCell(std::string name = "SceneryCell") : Node2D(std::move(name)) {}

    std::vector<Prop> props;

protected:
    void draw() override;
};

}  // namespace zk
