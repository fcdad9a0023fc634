// The OpenGL ES 3.0 backend. Every item's recorded triangles live in one shared vertex and
// index buffer, uploaded when the item records anew and otherwise left in place; each frame
// only the items' transforms and colours (one small float texture) change, so a frame of
// static art is a handful of draw calls over geometry that is already on the GPU. Small
// textures share atlas pages with plain colour, so they do not split draw calls.
// It draws into a buffer of its own, multisampled where that is cheap, and copies it to the
// window; a frame in which nothing changed at all (a still menu, a paused screen) shows that
// picture again. Needs a current GL ES 3.0 context for its whole life.
#pragma once

#include "engine/render/RenderBackend.h"
#include "engine/render/TextureAtlas.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zk {

struct GLintRect {
    int x = 0, y = 0, w = 0, h = 0;
};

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
    struct GpuVertex;
    struct ItemState;
    struct GpuTexture;
    struct Program;
    struct Run;

    // The picture buffer (and the multisampled one) at the window's size; false without them.
    bool _ensure_targets(int width, int height);
    void _release_targets();
    ItemState& _state_of(const FrameItem& item);
    void _place(ItemState& state, const FrameItem& item, bool relocate);
    // Whether the item's textured vertices may point into the atlas pages.
    bool _may_use_atlas(const FrameItem& item) const;
    void _remap_to_atlas(const DrawList& list, GpuVertex* out) const;
    void _write_item_data(const ItemState& state, const FrameItem& item);
    void _compact(const RenderFrame& frame);
    void _sweep();
    void _upload_buffers();
    void _upload_item_data();
    // Uploads the batch's texture when it is new or changed, into the atlas where it fits.
    void _sync_texture(const Batch& batch, const RenderFrame& frame);
    void _upload_to_atlas(GpuTexture& entry, const Texture& texture);
    unsigned _own_texture(GpuTexture& entry, const Texture& texture);
    unsigned _atlas_page(int page);
    // The GL texture a piece draws with; 0 for plain colour, which any page serves.
    unsigned _texture_of(const Texture* texture, const ItemState& state, bool& serves_plain);
    Program* _program_for(const Batch& batch, const RenderFrame& frame);
    static bool _joins(const Run& run, const Batch& batch, unsigned texture, bool serves_plain);
    void _build_runs(const RenderFrame& frame);
    void _draw_run(const Run& run, const RenderFrame& frame, RenderStats& stats);
    // A digest of everything that decides the picture.
    std::uint64_t _signature(const RenderFrame& frame) const;
    void _present(int width, int height, const GLintRect& view);

    unsigned _program = 0;
    int _u_items = -1, _u_viewport = -1, _u_texture = -1;
    unsigned _vao = 0, _vbo = 0, _ibo = 0, _item_tex = 0, _white = 0;
    bool _multisampled = false;
    int _samples = 0;
    unsigned _msaa_fbo = 0, _msaa_rb = 0, _picture_fbo = 0, _picture_rb = 0;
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

    TextureAtlas _atlas;
    std::vector<unsigned> _atlas_pages;
    // Bumped whenever a texture leaves its place in the atlas, so items pointing there re-place.
    std::uint64_t _atlas_epoch = 1;
    struct RunPiece {
        std::uint32_t piece = 0;  // into RenderFrame::pieces
        const ItemState* state = nullptr;
    };
    std::vector<Run> _runs;
    std::vector<RunPiece> _run_pieces;
    std::vector<ItemState*> _frame_states;  // of RenderFrame::items, this frame
    std::size_t _unflushed = 0;             // triangles drawn since the last flush
    const Texture* _last_texture = nullptr;  // the last _texture_of looked up, this frame
    GpuTexture* _last_entry = nullptr;

    std::unordered_map<std::uint64_t, std::unique_ptr<ItemState>> _items;
    std::unordered_map<std::uint64_t, std::unique_ptr<GpuTexture>> _textures;
    std::unordered_map<std::uint64_t, std::unique_ptr<Program>> _programs;
    std::uint64_t _frame_number = 0;
    std::uint64_t _last_signature = 0;
    bool _have_picture = false;  // the picture buffer holds the last frame
};

}  // namespace zk
