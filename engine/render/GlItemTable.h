// The GL backend's item-data texture: each drawn item's transform and modulate in three float
// texels of a slot of its own, so an item that moves or fades changes a few floats instead of its
// geometry. Rows that changed go up once a frame. Needs a current GL ES 3.0 context.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Transform2D.h"

#include <cstdint>
#include <vector>

namespace zk {

class GlItemTable {
public:
    GlItemTable();
    ~GlItemTable();
    GlItemTable(const GlItemTable&) = delete;
    GlItemTable& operator=(const GlItemTable&) = delete;

    // A slot for a new item; slots given back are handed out again first.
    std::uint32_t acquire();
    void release(std::uint32_t slot);
    void write(std::uint32_t slot, const Transform2D& transform, const Color& modulate);

    // Binds the texture to ITEM_UNIT and sends it the rows changed since the last upload.
    void upload();

private:
    unsigned _texture = 0;
    // Three RGBA float texels an item.
    std::vector<float> _data;
    std::vector<bool> _dirty_rows;
    int _rows = 0;
    int _gpu_rows = 0;
    std::vector<std::uint32_t> _free_slots;
    std::uint32_t _next_slot = 0;
};

}  // namespace zk
