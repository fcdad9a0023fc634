// Paints the eight images of the textured backdrop (assets/art/fondos): layered hills, ranges,
// dunes and skylines that join seamlessly at their left and right edges, transparent above
// their crests so the sky shows through. Pure arithmetic on the CPU, so the same code paints
// the same pixels on every run.
#pragma once

#include "engine/render/Image.h"

#include <span>
#include <string_view>

namespace zk {

class BackdropPainter {
public:
    static constexpr int WIDTH = 1600;  // px of every image
    static constexpr int HEIGHT = 400;

    BackdropPainter() = delete;

    // The names the game loads, far and near layer of each set.
    static std::span<const std::string_view> names();
    // The image of that name; empty for a name it does not know.
    static Image paint(std::string_view name);
};

}  // namespace zk
