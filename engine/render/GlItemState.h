// What the GL backend keeps for an item it has drawn, keyed by the item's id: its slot in the
// item table, where its triangles sit in the arena and how they were written there.
#pragma once

#include "engine/render/GlGeometry.h"

#include <cstdint>
#include <memory>

namespace zk {

struct GlItemState {
    std::weak_ptr<const void> lifetime;  // the item's
    std::uint32_t slot = 0;
    std::uint64_t version = 0;  // of the list in the arena; 0 when not placed
    ArenaPlace geometry;
    // Its textured vertices point into atlas pages (placed in that epoch), else at own copies.
    bool in_atlas = false;
    std::uint64_t atlas_epoch = 0;
    bool had_material = false;
    bool textured = false;  // some command draws a texture
};

}  // namespace zk
