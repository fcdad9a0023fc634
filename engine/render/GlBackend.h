// The OpenGL ES 3.0 backend. Every item's recorded triangles live in one shared vertex and
// index buffer, uploaded when the item records anew and otherwise left in place; each frame
// only the items' transforms and colours (one small float texture) change, so a frame of
// static art is a handful of draw calls over geometry that is already on the GPU.
// It draws into a multisampled buffer of its own and resolves it into the window's; without
// one it draws straight into the window and the renderer feathers edges instead.
// Needs a current GL ES 3.0 context for its whole life.
#pragma once

#include "engine/render/RenderBackend.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zk {

class GlBackend : public RenderBackend {
public:
    GlBackend();
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    // False when the built-in shaders did not compile; such a backend draws nothing.
    bool ok() const { return _program != 0; }

    bool multisampled() const override { return _multisampled; }
    void render(const RenderFrame& frame, RenderStats& stats) override;
    std::optional<Image> capture() override;

private:
    struct ItemState;
    struct GpuTexture;
    struct Program;

    // The multisampled target and its resolve buffer at the window's size; false without them.
    bool _ensure_targets(int width, int height);
    void _release_targets();
    ItemState& _state_of(const FrameItem& item);
    void _place(ItemState& state, const DrawList& list, bool relocate);
    void _write_item_data(const ItemState& state, const FrameItem& item);
    void _compact(const RenderFrame& frame);
    void _sweep();
    void _upload_buffers();
    void _upload_item_data();
    // Binds the batch's texture, uploading it first when it changed.
    void _texture_for(const Batch& batch, const RenderFrame& frame);
    Program* _program_for(const Batch& batch, const RenderFrame& frame);
    void _draw_batch(const Batch& batch, const RenderFrame& frame, RenderStats& stats);

    unsigned _program = 0;
    int _u_items = -1, _u_viewport = -1, _u_texture = -1;
    unsigned _vao = 0, _vbo = 0, _ibo = 0, _item_tex = 0, _white = 0;
    bool _multisampled = false;
    int _samples = 0;
    unsigned _msaa_fbo = 0, _msaa_rb = 0, _resolve_fbo = 0, _resolve_rb = 0;
    int _target_w = 0, _target_h = 0;
    Vec2 _viewport;
    Vec2 _drawable;

    // CPU copies of the GPU buffers; dirty ranges go up once a frame.
    std::vector<unsigned char> _vertices;  // GpuVertex records
    std::vector<std::uint32_t> _indices;
    std::size_t _vertex_count = 0, _index_count = 0;  // used (bump allocated) parts
    std::size_t _gpu_vertex_capacity = 0, _gpu_index_capacity = 0;
    std::size_t _dirty_v_lo = 0, _dirty_v_hi = 0, _dirty_i_lo = 0, _dirty_i_hi = 0;
    std::size_t _wasted_indices = 0;

    // Per-item transform and modulate, three RGBA float texels an item.
    std::vector<float> _item_data;
    std::vector<bool> _dirty_rows;
    int _item_rows = 0;
    int _gpu_item_rows = 0;
    std::vector<std::uint32_t> _free_slots;
    std::uint32_t _next_slot = 0;

    std::unordered_map<std::uint64_t, std::unique_ptr<ItemState>> _items;
    std::unordered_map<std::uint64_t, std::unique_ptr<GpuTexture>> _textures;
    std::unordered_map<std::uint64_t, std::unique_ptr<Program>> _programs;
    std::uint64_t _frame_number = 0;
};

}  // namespace zk
