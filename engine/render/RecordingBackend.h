// The backend of runs without GL (the dedicated server, unit tests): it keeps a copy of each
// frame's order and batches so tests can see what was drawn, and counts one draw call a batch.
#pragma once

#include "engine/render/RenderBackend.h"

#include <string>
#include <vector>

namespace zk {

struct RecordedItem {
    const Node* item = nullptr;
    std::string name;
    Transform2D transform;
    Color modulate;
    int layer = 0;
    int z = 0;
    std::uint32_t commands = 0;
    std::uint32_t triangles = 0;
};

class RecordingBackend : public RenderBackend {
public:
    // Say false to have the renderer feather edges as it would on a context without multisampling.
    explicit RecordingBackend(bool multisampled = true) : _multisampled(multisampled) {}

    bool multisampled() const override { return _multisampled; }
    void render(const RenderFrame& frame, RenderStats& stats) override;
    std::optional<Image> capture() override { return std::nullopt; }

    // The last frame's items in draw order, and its batches.
    const std::vector<RecordedItem>& items() const { return _items; }
    const std::vector<Batch>& batches() const { return _batches; }
    int frames() const { return _frames; }

private:
    bool _multisampled;
    std::vector<RecordedItem> _items;
    std::vector<Batch> _batches;
    int _frames = 0;
};

}  // namespace zk
