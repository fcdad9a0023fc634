// The OpenGL ES 3.0 backend. Every item's recorded triangles live in one shared vertex and
// index buffer, uploaded when the item records anew and otherwise left in place; each frame
// only the items' transforms and colours (one small float texture) change, so a frame of
// static art is a handful of draw calls over geometry that is already on the GPU. Small
// textures share atlas pages with plain colour, so they do not split draw calls.
// It draws into a buffer of its own, multisampled where that is cheap, and copies it to the
// window; a frame in which nothing changed at all (a still menu, a paused screen) shows that
// picture again. Built with a current GL ES 3.0 context.
//
// A frame is made in two steps: the first reads what the items drew into the backend's own
// copies (no GL), the second hands those to GL. Given the window's surface, the second runs on
// a thread of its own, which then holds the context and shows the window, so the next frame is
// recorded while this one is drawn; a rasterizer on the CPU spends as long taking triangles as
// the game spends recording them.
#pragma once

#include "engine/app/GlSurface.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/ShaderMaterial.h"
#include "engine/render/TextureAtlas.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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
    // Waits for the frame handed to the drawing thread and takes the context back.
    void finish() override;
    std::optional<Image> capture() override;

    // From now on frames are handed to GL on a thread of its own, which clears, draws and
    // swaps the surface's window. Call from the thread that made the context, with it current.
    void draw_on_own_thread(GlSurface surface);

private:
    struct GpuVertex;
    struct ItemState;
    struct GpuTexture;
    struct Program;
    struct Run;
    struct Span;
    struct AtlasUpload;
    struct OwnUpload;
    // Where a piece's texture lives: an atlas page, a texture of its own, or neither (plain
    // colour, which any page serves).
    struct TextureRef {
        int page = -1;
        GpuTexture* own = nullptr;
        bool operator==(const TextureRef&) const = default;
        bool plain() const { return page < 0 && own == nullptr; }
    };

    // The picture buffer (and the multisampled one) at the window's size; false without them.
    bool _ensure_targets(int width, int height);
    void _release_targets();
    ItemState& _state_of(const FrameItem& item);
    void _place(ItemState& state, const FrameItem& item, bool relocate);
    // Reads the frame into the backend's copies, without GL.
    void _prepare(const RenderFrame& frame, RenderStats& stats);
    // Hands the prepared frame to GL.
    void _execute();
    void _run_uploads();
    void _worker_loop();
    // Waits until the drawing thread has no frame in hand.
    void _wait_idle();
    // Whether the item's textured vertices may point into the atlas pages.
    bool _may_use_atlas(const FrameItem& item) const;
    void _remap_to_atlas(const DrawList& list, GpuVertex* out) const;
    void _write_item_data(const ItemState& state, const FrameItem& item);
    void _compact(const RenderFrame& frame);
    void _sweep();
    void _upload_buffers();
    void _upload_item_data();
    // Queues the batch's texture for upload when it is new or changed, into the atlas where it fits.
    void _sync_texture(const Batch& batch, const RenderFrame& frame);
    void _queue_atlas_upload(const GpuTexture& entry, const Texture& texture);
    unsigned _gl_texture(const TextureRef& ref);
    unsigned _atlas_page(int page);
    // Where a piece's texture lives; queues an upload of a texture of its own when it changed.
    TextureRef _texture_of(const Texture* texture, const ItemState& state, bool& serves_plain);
    Program* _program_for(const Batch& batch, const RenderFrame& frame);
    // Compiles the material's program the first time; false when it does not compile.
    bool _ready(Program& program);
    static bool _joins(const Run& run, const Batch& batch, const TextureRef& texture, bool serves_plain);
    void _build_runs(const RenderFrame& frame, RenderStats& stats);
    // Cuts a run's pieces into draw calls over back-to-back index ranges, and the frame into
    // slices the rasterizer starts on while the next is set up.
    void _build_spans(Run& run, const RenderFrame& frame, RenderStats& stats);
    void _draw_run(const Run& run);
    // A digest of everything that decides the picture.
    std::uint64_t _signature(const RenderFrame& frame) const;
    void _present(int width, int height, const GLintRect& view);

    unsigned _program = 0;
    int _u_items = -1, _u_viewport = -1, _u_texture = -1;
    unsigned _vao = 0, _vbo = 0, _ibo = 0, _item_tex = 0, _white = 0;
    std::atomic<bool> _multisampled = false;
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
    std::vector<Span> _spans;
    std::vector<ItemState*> _frame_states;  // of RenderFrame::items, this frame
    std::size_t _unflushed = 0;             // triangles in spans since the last flush
    const Texture* _last_texture = nullptr;  // the last _texture_of looked up, this frame
    GpuTexture* _last_entry = nullptr;

    // What the prepared frame leaves for GL.
    std::vector<AtlasUpload> _atlas_uploads;
    std::vector<OwnUpload> _own_uploads;
    std::vector<unsigned> _doomed_textures;
    std::vector<unsigned> _doomed_programs;
    GLintRect _window;          // the window's viewport
    float _clear[4] = {0, 0, 0, 1};
    bool _same_picture = false;  // as the one the picture buffer holds

    std::unordered_map<std::uint64_t, std::unique_ptr<ItemState>> _items;
    std::unordered_map<std::uint64_t, std::unique_ptr<GpuTexture>> _textures;
    std::unordered_map<std::uint64_t, std::unique_ptr<Program>> _programs;
    std::uint64_t _frame_number = 0;
    std::uint64_t _last_signature = 0;
    bool _have_picture = false;  // the picture buffer holds the last frame

    // Drawing on a thread of its own.
    GlSurface _surface;
    std::thread _worker;
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _job = false;            // a prepared frame waits for, or is in, the drawing thread
    bool _release = false;        // the drawing thread is asked to let go of the context
    bool _quit = false;
    bool _worker_bound = false;   // the context is current on the drawing thread
    bool _caller_bound = true;    // on the thread that calls render
};

}  // namespace zk
