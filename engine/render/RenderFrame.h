// One frame as the renderer hands it to a backend: the items to show in draw order, and the
// batches their drawing calls fall into (runs that share texture and shader).
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Transform2D.h"
#include "engine/render/DrawList.h"

#include <cstdint>
#include <vector>

namespace zk {

class Node;
class ShaderMaterial;

// What the renderer read from one canvas item; backends know items only as this.
struct FrameItem {
    const Node* item = nullptr;  // the item itself: its name and lifetime
    std::uint64_t id = 0;        // unique for the run: backends key what they keep for the item by it
    const DrawList* list = nullptr;
    const ShaderMaterial* material = nullptr;
    Transform2D transform;  // item space to window pixels
    Color modulate;         // inherited modulate times self modulate
    Rect2 clip;             // window pixels, when clipped
    bool clipped = false;
    int layer = 0;
    int z = 0;
    std::uint32_t order = 0;  // tree order
};

// One drawing call of one item.
struct BatchPiece {
    std::uint32_t item = 0;     // into RenderFrame::items
    std::uint32_t command = 0;  // into that item's DrawList::commands()
};

struct Batch {
    const Texture* texture = nullptr;  // null: plain colour only
    const ShaderMaterial* material = nullptr;
    Rect2 clip;
    bool clipped = false;
    std::uint32_t first_piece = 0;
    std::uint32_t piece_count = 0;
    std::uint32_t triangles = 0;
};

struct RenderStats {
    int draw_calls = 0;
    int primitives = 0;  // triangles
    int objects = 0;     // items drawn in the frame (on screen, with something drawn)
};

struct RenderFrame {
    Vec2 viewport;
    std::vector<FrameItem> items;
    std::vector<BatchPiece> pieces;
    std::vector<Batch> batches;

    void clear() {
        items.clear();
        pieces.clear();
        batches.clear();
    }
};

}  // namespace zk
