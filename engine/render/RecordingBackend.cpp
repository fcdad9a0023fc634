/*
 * Turns a frame into copied records rather than pixels, replacing the previous frame's, and
 * derives the statistics from the same data.
 */
#include "engine/render/RecordingBackend.h"

#include "engine/core/Node.h"

namespace zk {

void RecordingBackend::render(const RenderFrame& frame, RenderStats& stats) {
    ++_frames;
    _items.clear();
    for (const FrameItem& f : frame.items) {
        std::uint32_t triangles = 0;
        for (const DrawCommand& c : f.list->commands()) triangles += c.triangle_count();
        _items.push_back({f.item, f.item->name(), f.transform, f.modulate, f.layer, f.z,
                          static_cast<std::uint32_t>(f.list->commands().size()), triangles});
    }
    // Only the batches are kept, not frame.pieces, so first_piece and piece_count index nothing
    // held here.
    _batches = frame.batches;
    stats.draw_calls = static_cast<int>(frame.batches.size());
    stats.primitives = 0;
    for (const Batch& b : frame.batches) stats.primitives += static_cast<int>(b.triangles);
    stats.objects = static_cast<int>(frame.items.size());
}

}  // namespace zk
