// The GL backend's batching: the renderer's batches regrouped into runs that share program, clip
// and texture (atlas pages let small textures and plain colour join), each run cut into draw
// calls over back-to-back index ranges of the arena, and the frame into slices that a rasterizer
// on the CPU starts shading while the next is still being set up.
#pragma once

#include "engine/math/Vec2.h"
#include "engine/render/GlItemState.h"
#include "engine/render/GlPrograms.h"
#include "engine/render/GlTextures.h"
#include "engine/render/RenderFrame.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zk {

class GlRuns {
public:
    GlRuns();
    ~GlRuns();

    // Reading a frame, without GL. states: what the backend keeps for each of the frame's
    // items, placed for this frame. Counts the draw calls and triangles into stats.
    void build(const RenderFrame& frame, std::span<GlItemState* const> states, GlTextures& textures,
               GlPrograms& programs, RenderStats& stats);
    void clear();

    // Handing the frame to GL, with the arena's vertex layout bound: viewport in window pixels,
    // drawable in the pixels of the buffer drawn into.
    void draw(GlPrograms& programs, GlTextures& textures, Vec2 viewport, Vec2 drawable) const;

private:
    struct Run;
    struct Span;
    struct Piece;

    void _cut(Run& run, const RenderFrame& frame, RenderStats& stats);
    void _draw(const Run& run, GlPrograms& programs, GlTextures& textures, Vec2 viewport, Vec2 drawable) const;

    std::vector<Run> _runs;
    std::vector<Piece> _pieces;
    std::vector<Span> _spans;
    std::size_t _unflushed = 0;  // triangles in spans since the last flush
};

}  // namespace zk
