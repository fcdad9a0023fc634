/*
 * Draws canvas frames with OpenGL ES 3, keeping the items' geometry in shared buffers between
 * frames. render() works in two halves: _prepare updates CPU-side mirrors, queues uploads and
 * plans draw calls, then _execute performs the GL work, either at once or on a worker thread that
 * holds the context. render() waits for the previous job before it prepares the next, because both
 * halves use the same members without a lock. Pieces are joined into runs that share GL state, and
 * runs are cut into spans, one draw call each. The finished picture is kept and presented again
 * when a frame's signature repeats.
 */
#include "engine/render/GlBackend.h"

#include "engine/render/GlShaders.h"
#include "engine/render/ShaderMaterial.h"
#include "engine/render/Texture.h"
#include "engine/scene/CanvasItem.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace zk {

namespace {

constexpr int ITEM_ROW_TEXELS = ITEMS_PER_ROW * TEXELS_PER_ITEM;
// A texel of the item texture holds four floats; the twelve values that _write_item_data lays down
// take up three of them.
constexpr int FLOATS_PER_ITEM = TEXELS_PER_ITEM * 4;
// Item data and the drawn texture use separate units, so changing a run's texture leaves the item
// data bound.
constexpr GLint ITEM_UNIT = 1;
constexpr GLint TEXTURE_UNIT = 0;
// Items that record again get this much room to grow in place.
constexpr double REGROW = 1.5;
// Dead space above this share of the buffers (and this many indices) triggers a compaction.
constexpr double MAX_WASTE = 0.5;
// 65536 indices are about 21800 triangles; smaller buffers are left alone however much of them is
// dead.
constexpr std::size_t MIN_COMPACT_INDICES = 1 << 16;
constexpr std::uint64_t SWEEP_EVERY_FRAMES = 120;
// An upper limit: the constructor lowers it to what the driver offers, and to 0 on a software
// rasterizer.
constexpr GLint MSAA_SAMPLES = 4;
// A rasterizer on the CPU starts on what it was given only at a flush: handing the frame over
// in slices of this many triangles lets it shade one while the next is still being set up.
constexpr std::size_t FLUSH_TRIANGLES = 8192;
// Texture coordinates this far past 0..1 still count as inside (float noise of whole-texture quads).
constexpr float UV_SLACK = 1e-4F;

// With a buffer bound, GL takes the pointer argument as a byte offset into it, so the number has
// to travel as an address.
const void* byte_offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// A rasterizer running on the CPU spends about three times the work on a multisampled frame
// (clearing, shading and resolving four samples a pixel). The shapes smooth their own edges,
// so there the backend draws single-sampled.
bool software_rasterizer() {
    // Null when no context is current; that counts as a hardware driver.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (name == nullptr) return false;
    for (const char* known : {"llvmpipe", "softpipe", "SwiftShader"}) {
        if (std::strstr(name, known) != nullptr) return true;
    }
    return false;
}

// The slack lets -0.00005 pass as inside; NaN fails the comparisons and counts as outside.
bool uv_inside(float u, float v) {
    return u >= -UV_SLACK && u <= 1.0F + UV_SLACK && v >= -UV_SLACK && v <= 1.0F + UV_SLACK;
}

// Sampling parameters of a texture of its own.
void set_sampling(const TextureOptions& o) {
    // Acts on the texture bound to the active unit. With mipmaps on, its base level must already
    // be filled, as glGenerateMipmap derives the chain from it.
    const bool linear = o.filter == TextureFilter::LINEAR;
    GLint min = linear ? GL_LINEAR : GL_NEAREST;
    if (o.mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        min = linear ? (o.blend_mip_levels ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST) : GL_NEAREST_MIPMAP_NEAREST;
    }
    // GL's default minifying filter expects mipmaps; left at that, a texture without them would be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = o.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, o.repeat_across_only ? GL_CLAMP_TO_EDGE : wrap);
}

}  // namespace

// The vertex layout in the GPU buffer. The attribute pointers in the constructor mirror it, so a
// change of type here has to be made there too.
struct GlBackend::GpuVertex {
    float x, y, u, v;
    std::uint32_t rgba;
    std::uint32_t slot;  // the item's texels in the item-data texture, its EdgeKind on top
    std::array<float, 4> edge;
};

// What is remembered about a canvas item between frames. Offsets and capacities count vertices and
// indices, not bytes, and the capacity may exceed what the current list fills.
struct GlBackend::ItemState {
    // Expires with the item, which tells _sweep to reclaim the slot without touching the item
    // itself.
    std::weak_ptr<const void> lifetime;
    // Written into each of the item's vertices, so it stays fixed while the record lives.
    std::uint32_t slot = 0;
    std::uint64_t version = 0;  // of the list in the buffers; 0 when not placed
    bool placed = false;
    // Its textured vertices point into atlas pages (placed in that epoch), else at own copies.
    bool in_atlas = false;
    // When it differs from _atlas_epoch, a textured item is placed again, since its coordinates
    // may name a region that has moved.
    std::uint64_t atlas_epoch = 0;
    // Gaining or losing a material changes whether atlas coordinates are allowed, even when the
    // list stays the same.
    bool had_material = false;
    bool textured = false;  // some command draws a texture
    std::size_t v_offset = 0, v_capacity = 0;
    std::size_t i_offset = 0, i_capacity = 0;
};

// A texture's two possible homes on the GPU, an atlas region and a GL texture of its own. Both can
// exist at once, for example when one item draws it plainly and another through a material.
struct GlBackend::GpuTexture {
    std::weak_ptr<const Texture> source;
    std::uint64_t version = 0;  // of the texture as last synced
    TextureAtlas::Region region;
    // A copy of its own, for textures the atlas does not hold and for items that cannot use it.
    GLuint id = 0;
    // The version last queued for the own copy. It is separate because that copy is refreshed only
    // when a piece asks for it.
    std::uint64_t own_version = 0;
};

// A shader material's GL program. The entry is made while preparing and compiled by _ready at its
// first draw, and a failure is remembered rather than tried again.
struct GlBackend::Program {
    GLuint id = 0;
    bool compiled = false;
    bool failed = false;
    std::string source;  // the material's, kept for compiling on the drawing thread
    // -1 is GL's answer for a uniform that is not there, and setting it is silently ignored, so a
    // shader need not use all of these.
    GLint u_items = -1, u_viewport = -1, u_texture = -1, u_viewport_px = -1, u_px_scale = -1, u_drawable_h = -1;
    std::vector<std::pair<std::string, GLint>> locations;
    std::weak_ptr<const ShaderMaterial> material;

    // Asks GL once per name and keeps the answer, including -1 for a name the shader does not use.
    GLint location(const std::string& name) {
        for (const auto& [known, at] : locations) {
            if (known == name) return at;
        }
        locations.emplace_back(name, glGetUniformLocation(id, name.c_str()));
        return locations.back().second;
    }
};

// Consecutive pieces that share program, clip and texture: one program and texture setup, and
// one draw call for every stretch of them that lies back to back in the index buffer.
struct GlBackend::Run {
    // Points into the RenderFrame and is read only while runs are built. What drawing needs is
    // copied into the other fields, since render() may return before the worker draws.
    const Batch* batch = nullptr;  // the first; material and clip are the same in all
    TextureRef texture;            // plain while only plain colour joined
    bool serves_plain = true;      // the texture has the white block
    bool has_plain = false;
    Program* program = nullptr;    // null: the built-in one
    std::vector<std::pair<std::string, ShaderParam>> params;  // the material's, as of this frame
    bool clipped = false;
    Rect2 clip;
    std::uint32_t first_piece = 0;  // into _run_pieces
    std::uint32_t piece_count = 0;
    std::uint32_t first_span = 0;   // into _spans
    std::uint32_t span_count = 0;
};

// One draw call: a stretch of the index buffer, and whether the frame's slice ends with it.
struct GlBackend::Span {
    std::size_t first_index = 0;
    std::size_t count = 0;
    bool flush = false;
};

// Pixels for a rectangle of an atlas page, copied while preparing so that drawing does not read
// the game's texture. The rectangle includes the gutter.
struct GlBackend::AtlasUpload {
    int page = 0;
    int x = 0, y = 0, w = 0, h = 0;
    std::vector<std::uint32_t> pixels;
};

struct GlBackend::OwnUpload {
    // Stays valid until the upload runs: the map holds its entries by unique_ptr, and _sweep
    // erases them only after the previous job has ended.
    GpuTexture* entry = nullptr;
    Image image;
    TextureOptions options;
};

// Needs a current GL context. If the built-in program does not link, _program stays 0, and
// render() and draw_on_own_thread() return at once.
GlBackend::GlBackend() {
    std::string log;
    _program = link_canvas_program(default_fragment_source(), log);
    if (_program == 0) {
        std::fprintf(stderr, "GlBackend: the built-in shaders do not compile: %s\n", log.c_str());
        return;
    }
    _u_items = glGetUniformLocation(_program, "u_items");
    _u_viewport = glGetUniformLocation(_program, "u_viewport");
    _u_texture = glGetUniformLocation(_program, "u_texture");
    GLint max_samples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
    // Must be set before _ensure_targets, which reads it. A driver limit of 2 gives 2 samples, a
    // limit of 16 gives 4.
    _samples = software_rasterizer() ? 0 : std::min<GLint>(max_samples, MSAA_SAMPLES);
    GLint view[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, view);
    // Tried at the current viewport's size, so whether multisampling works is known before the
    // first frame; an empty viewport is tried as 1 by 1.
    _multisampled = _ensure_targets(std::max(view[2], 1), std::max(view[3], 1)) && _msaa_fbo != 0;

    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    // The vertex array records the index buffer binding and each attribute's source buffer, so it
    // has to be bound before both are set.
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glEnableVertexAttribArray(ATTR_POSITION);
    glVertexAttribPointer(ATTR_POSITION, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), byte_offset(offsetof(GpuVertex, x)));
    glEnableVertexAttribArray(ATTR_UV);
    glVertexAttribPointer(ATTR_UV, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), byte_offset(offsetof(GpuVertex, u)));
    glEnableVertexAttribArray(ATTR_COLOR);
    glVertexAttribPointer(ATTR_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex),
                          byte_offset(offsetof(GpuVertex, rgba)));
    glEnableVertexAttribArray(ATTR_SLOT);
    // The integer variant hands the bits over unconverted; a float could not hold all 32 bits of
    // slot and kind exactly.
    glVertexAttribIPointer(ATTR_SLOT, 1, GL_UNSIGNED_INT, sizeof(GpuVertex), byte_offset(offsetof(GpuVertex, slot)));
    glEnableVertexAttribArray(ATTR_EDGE);
    glVertexAttribPointer(ATTR_EDGE, 4, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), byte_offset(offsetof(GpuVertex, edge)));
    glBindVertexArray(0);

    glGenTextures(1, &_item_tex);
    glBindTexture(GL_TEXTURE_2D, _item_tex);
    // These texels are data: filtering would mix the values of neighbouring items, and core OpenGL
    // ES 3 does not filter 32-bit float textures.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // One opaque white texel, bound for runs of plain colour alone: whatever the coordinates, the
    // sample is white and leaves the vertex colour unchanged.
    const std::uint32_t white = 0xFFFFFFFFU;
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Makes the off-screen buffers fit the drawable and reuses them while its size stays the same.
// When a framebuffer is incomplete it releases everything and returns false, and _execute then
// draws straight to the window.
bool GlBackend::_ensure_targets(int width, int height) {
    if (_picture_fbo != 0 && width == _target_w && height == _target_h) return true;
    _release_targets();
    bool ok = true;
    // A single sample is no multisampling, so 0 and 1 both leave _msaa_fbo at 0.
    if (_samples >= 2) {
        glGenRenderbuffers(1, &_msaa_rb);
        glBindRenderbuffer(GL_RENDERBUFFER, _msaa_rb);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_RGBA8, width, height);
        glGenFramebuffers(1, &_msaa_fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, _msaa_fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _msaa_rb);
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    // The picture goes through a plain buffer of the same format, since the window's may differ.
    glGenRenderbuffers(1, &_picture_rb);
    glBindRenderbuffer(GL_RENDERBUFFER, _picture_rb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &_picture_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _picture_fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _picture_rb);
    ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (!ok) {
        _release_targets();
        return false;
    }
    // Fresh storage has undefined contents, so there is no picture to present again yet.
    _have_picture = false;
    _target_w = width;
    _target_h = height;
    return true;
}

void GlBackend::_release_targets() {
    if (_msaa_fbo != 0) glDeleteFramebuffers(1, &_msaa_fbo);
    if (_picture_fbo != 0) glDeleteFramebuffers(1, &_picture_fbo);
    if (_msaa_rb != 0) glDeleteRenderbuffers(1, &_msaa_rb);
    if (_picture_rb != 0) glDeleteRenderbuffers(1, &_picture_rb);
    // Zeroed names make a repeated call do nothing, and the next _ensure_targets allocates anew.
    _msaa_fbo = _picture_fbo = _msaa_rb = _picture_rb = 0;
    _target_w = _target_h = 0;
}

// GL objects can only be deleted with the context current. The worker is therefore told to quit,
// finishes a pending job, unbinds the context and ends; then this thread takes the context over.
// Without a worker it is expected to be current already.
GlBackend::~GlBackend() {
    if (_worker.joinable()) {
        {
            std::lock_guard lock(_mutex);
            _quit = true;
        }
        _changed.notify_all();
        _worker.join();
        _surface.make_current(true);
    }
    _release_targets();
    for (auto& [id, t] : _textures) {
        if (t->id != 0) glDeleteTextures(1, &t->id);
    }
    for (GLuint page : _atlas_pages) glDeleteTextures(1, &page);
    for (auto& [id, p] : _programs) {
        if (p->id != 0) glDeleteProgram(p->id);
    }
    glDeleteTextures(1, &_item_tex);
    glDeleteTextures(1, &_white);
    glDeleteBuffers(1, &_vbo);
    glDeleteBuffers(1, &_ibo);
    glDeleteVertexArrays(1, &_vao);
    if (_program != 0) glDeleteProgram(_program);
}

// Finds or creates the item's record. A new one takes a slot freed by _sweep first, which keeps
// the item-data texture from growing as items come and go.
GlBackend::ItemState& GlBackend::_state_of(const FrameItem& item) {
    auto& entry = _items[item.item->canvas_id()];
    if (!entry) {
        entry = std::make_unique<ItemState>();
        entry->lifetime = item.item->lifetime();
        if (!_free_slots.empty()) {
            entry->slot = _free_slots.back();
            _free_slots.pop_back();
        } else {
            entry->slot = _next_slot++;
        }
    }
    return *entry;
}

// Decides for the item as a whole: one command reaching outside its image keeps all of the item's
// textures off the atlas, since in_atlas is a single flag.
bool GlBackend::_may_use_atlas(const FrameItem& item) const {
    // A material may do its own arithmetic on the texture coordinates: it sees them unchanged.
    if (item.material != nullptr) return false;
    const std::vector<CanvasVertex>& vertices = item.list->vertices();
    for (const DrawCommand& cmd : item.list->commands()) {
        if (!cmd.texture) continue;
        const auto found = _textures.find(cmd.texture->id());
        // A texture without an atlas region is drawn from its own copy either way, so its
        // coordinates do not matter here.
        if (found == _textures.end() || !found->second->region.placed()) continue;
        // Coordinates past the edges clamp to them on a texture of its own; on a page they
        // would read the neighbours.
        for (std::uint32_t i = cmd.first_vertex; i < cmd.first_vertex + cmd.vertex_count; ++i) {
            const CanvasVertex& v = vertices[i];
            // A box samples the rectangle in its shape while its u, v only run across the box, so
            // the rectangle's corners are what must lie inside.
            const bool inside = v.edge.kind == EdgeKind::BOX
                                    ? uv_inside(v.edge.shape[0], v.edge.shape[1]) && uv_inside(v.edge.shape[2], v.edge.shape[3])
                                    : uv_inside(v.u, v.v);
            if (!inside) return false;
        }
    }
    return true;
}

// Moves coordinates from 0..1 over the image to the image's place on its page. out points at the
// item's first vertex, already filled by _place, and is indexed like the list. With a page offset
// of 0.25 and a size of 0.125, u = 0.5 becomes 0.3125.
void GlBackend::_remap_to_atlas(const DrawList& list, GpuVertex* out) const {
    for (const DrawCommand& cmd : list.commands()) {
        if (!cmd.texture) continue;
        const auto found = _textures.find(cmd.texture->id());
        if (found == _textures.end() || !found->second->region.placed()) continue;
        const Rect2 page = found->second->region.uv_rect();
        const auto ox = static_cast<float>(page.position.x);
        const auto oy = static_cast<float>(page.position.y);
        const auto sx = static_cast<float>(page.size.x);
        const auto sy = static_cast<float>(page.size.y);
        for (std::uint32_t i = cmd.first_vertex; i < cmd.first_vertex + cmd.vertex_count; ++i) {
            GpuVertex& v = out[i];
            if (list.vertices()[i].edge.kind == EdgeKind::BOX) {
                v.edge = {ox + v.edge[0] * sx, oy + v.edge[1] * sy, ox + v.edge[2] * sx, oy + v.edge[3] * sy};
            } else {
                v.u = ox + v.u * sx;
                v.v = oy + v.v * sy;
            }
        }
    }
}

// Copies an item's list into the buffer mirrors. The item keeps its range while the list fits,
// otherwise it gets a new one at the end. relocate is for _compact, which has just reset the
// counters, so the old range is not counted as waste and no spare room is added.
void GlBackend::_place(ItemState& state, const FrameItem& item, bool relocate) {
    const DrawList& list = *item.list;
    const std::size_t nv = list.vertices().size();
    const std::size_t ni = list.indices().size();
    if (!state.placed || relocate || nv > state.v_capacity || ni > state.i_capacity) {
        const double grow = state.placed && !relocate ? REGROW : 1.0;
        if (state.placed && !relocate) _wasted_indices += state.i_capacity;
        state.v_capacity = static_cast<std::size_t>(std::ceil(static_cast<double>(nv) * grow));
        // Rounded up to whole triangles: 15 indices grown by 1.5 make 22.5, or 7.5 triangles,
        // which become 8 triangles and 24 indices.
        state.i_capacity = static_cast<std::size_t>(std::ceil(static_cast<double>(ni) * grow / 3.0)) * 3;
        state.v_offset = _vertex_count;
        state.i_offset = _index_count;
        _vertex_count += state.v_capacity;
        _index_count += state.i_capacity;
        if (_vertices.size() < _vertex_count * sizeof(GpuVertex)) {
            // At least doubling keeps repeated growth cheap. The vector holds bytes, so its size
            // is turned into vertices and back.
            _vertices.resize(std::max(_vertex_count, _vertices.size() / sizeof(GpuVertex) * 2) * sizeof(GpuVertex));
        }
        if (_indices.size() < _index_count) _indices.resize(std::max(_index_count, _indices.size() * 2));
        state.placed = true;
    }
    // Taken after the resize above, which may move the storage.
    auto* out = reinterpret_cast<GpuVertex*>(_vertices.data()) + state.v_offset;
    // The growth is added here, so the GPU sees only the enlarged shape. The EdgeKind goes above
    // the slot's bits: a BOX, kind 3, adds 3 << SLOT_BITS, so slots must stay below 1 <<
    // SLOT_BITS.
    for (const CanvasVertex& v : list.vertices()) {
        *out++ = {v.x + v.grow_x, v.y + v.grow_y, v.u, v.v, v.rgba,
                  state.slot | (static_cast<std::uint32_t>(v.edge.kind) << SLOT_BITS), v.edge.shape};
    }
    state.textured = std::any_of(list.commands().begin(), list.commands().end(),
                                 [](const DrawCommand& cmd) { return cmd.texture != nullptr; });
    state.in_atlas = _may_use_atlas(item);
    state.atlas_epoch = _atlas_epoch;
    state.had_material = item.material != nullptr;
    if (state.in_atlas) _remap_to_atlas(list, reinterpret_cast<GpuVertex*>(_vertices.data()) + state.v_offset);
    const auto base = static_cast<std::uint32_t>(state.v_offset);
    std::uint32_t* idx = _indices.data() + state.i_offset;
    // List indices count from the list's first vertex, so the item's offset in the shared buffer
    // is added.
    for (std::uint32_t i : list.indices()) *idx++ = base + i;
    // Spare room holds triangles of one repeated vertex: no pixels, but the range stays drawable.
    std::fill(idx, _indices.data() + state.i_offset + state.i_capacity, base);
    state.version = list.version();

    // Extends a dirty range to cover another one; equal ends mean an empty range. Widening 10..20
    // by 50..60 gives 10..60: a single upload, at the price of some unchanged data.
    auto widen = [](std::size_t& lo, std::size_t& hi, std::size_t from, std::size_t to) {
        if (lo == hi) {
            lo = from;
            hi = to;
        } else {
            lo = std::min(lo, from);
            hi = std::max(hi, to);
        }
    };
    widen(_dirty_v_lo, _dirty_v_hi, state.v_offset, state.v_offset + std::max<std::size_t>(nv, 1));
    widen(_dirty_i_lo, _dirty_i_hi, state.i_offset, state.i_offset + std::max<std::size_t>(state.i_capacity, 1));
}

// Stores the transform and modulation that the vertices refer to by slot. That lets an item move
// or fade without its vertices being uploaded again.
void GlBackend::_write_item_data(const ItemState& state, const FrameItem& item) {
    const int row = static_cast<int>(state.slot) / ITEMS_PER_ROW;
    if (row >= _item_rows) {
        _item_rows = row + 1;
        _item_data.resize(static_cast<std::size_t>(_item_rows) * ITEM_ROW_TEXELS * 4, 0.0F);
        _dirty_rows.assign(static_cast<std::size_t>(_item_rows), true);
    }
    const Transform2D& t = item.transform;
    const Color& m = item.modulate;
    const float values[FLOATS_PER_ITEM] = {
        static_cast<float>(t.x.x),      static_cast<float>(t.x.y),      static_cast<float>(t.y.x),
        static_cast<float>(t.y.y),      static_cast<float>(t.origin.x), static_cast<float>(t.origin.y),
        0.0F,                           0.0F,                           static_cast<float>(m.r),
        static_cast<float>(m.g),        static_cast<float>(m.b),        static_cast<float>(m.a)};
    float* at = _item_data.data() + static_cast<std::size_t>(state.slot) * FLOATS_PER_ITEM;
    // Unchanged values leave the row unmarked, so items at rest cost no upload. The comparison is
    // bitwise: 0.0 and -0.0 count as different, which merely uploads a row once more.
    if (std::memcmp(at, values, sizeof values) != 0) {
        std::memcpy(at, values, sizeof values);
        _dirty_rows[static_cast<std::size_t>(row)] = true;
    }
}

void GlBackend::_compact(const RenderFrame& frame) {
    // Re-laid in this frame's draw order, which also lets neighbours share draw calls.
    for (auto& [id, state] : _items) {
        state->placed = false;
        state->version = 0;
    }
    // Only the counters go back; the vectors keep their storage. This has to come before _place,
    // which appends at the counters. Items not in this frame stay unplaced and get a range when
    // they next appear.
    _vertex_count = 0;
    _index_count = 0;
    _wasted_indices = 0;
    for (const FrameItem& item : frame.items) _place(_state_of(item), item, true);
}

// Forgets items, textures and programs whose owners are gone. The context may be with the worker,
// so no GL object is deleted here: the names go onto the doomed lists that _run_uploads works off.
void GlBackend::_sweep() {
    for (auto it = _items.begin(); it != _items.end();) {
        if (it->second->lifetime.expired()) {
            _free_slots.push_back(it->second->slot);
            // The range is not handed out again; it counts as dead until _compact rebuilds the
            // buffers.
            if (it->second->placed) _wasted_indices += it->second->i_capacity;
            it = _items.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second->source.expired()) {
            if (it->second->id != 0) _doomed_textures.push_back(it->second->id);
            _atlas.release(it->second->region);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _programs.begin(); it != _programs.end();) {
        if (it->second->material.expired()) {
            if (it->second->id != 0) _doomed_programs.push_back(it->second->id);
            it = _programs.erase(it);
        } else {
            ++it;
        }
    }
}

// Brings the GPU buffers in line with the mirrors. glBufferSubData cannot enlarge a buffer, so one
// that has become too small is specified anew in full; otherwise only the dirty range is sent.
void GlBackend::_upload_buffers() {
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    if (_vertex_count > _gpu_vertex_capacity) {
        // Follows the vector's size rather than the used count, so the doubling in _place also
        // spares the GPU buffer repeated reallocation.
        _gpu_vertex_capacity = _vertices.size() / sizeof(GpuVertex);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size()), _vertices.data(), GL_DYNAMIC_DRAW);
    } else if (_dirty_v_hi > _dirty_v_lo) {
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(_dirty_v_lo * sizeof(GpuVertex)),
                        static_cast<GLsizeiptr>((_dirty_v_hi - _dirty_v_lo) * sizeof(GpuVertex)),
                        _vertices.data() + _dirty_v_lo * sizeof(GpuVertex));
    }
    if (_index_count > _gpu_index_capacity) {
        _gpu_index_capacity = _indices.size();
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_indices.size() * sizeof(std::uint32_t)),
                     _indices.data(), GL_DYNAMIC_DRAW);
    } else if (_dirty_i_hi > _dirty_i_lo) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(_dirty_i_lo * sizeof(std::uint32_t)),
                        static_cast<GLsizeiptr>((_dirty_i_hi - _dirty_i_lo) * sizeof(std::uint32_t)),
                        _indices.data() + _dirty_i_lo);
    }
    _dirty_v_lo = _dirty_v_hi = _dirty_i_lo = _dirty_i_hi = 0;
}

// Sends changed rows, joining neighbours: with rows 2, 3 and 5 dirty, 2 and 3 go in one call and 5
// in another. The texture stays bound to its unit afterwards, which the draw calls rely on.
void GlBackend::_upload_item_data() {
    glActiveTexture(GL_TEXTURE0 + ITEM_UNIT);
    glBindTexture(GL_TEXTURE_2D, _item_tex);
    if (_gpu_item_rows < _item_rows) {
        _gpu_item_rows = _item_rows;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, ITEM_ROW_TEXELS, _item_rows, 0, GL_RGBA, GL_FLOAT, _item_data.data());
        std::fill(_dirty_rows.begin(), _dirty_rows.end(), false);
        return;
    }
    for (int row = 0; row < _item_rows; ++row) {
        if (!_dirty_rows[static_cast<std::size_t>(row)]) continue;
        int last = row;
        while (last + 1 < _item_rows && _dirty_rows[static_cast<std::size_t>(last + 1)]) ++last;
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, row, ITEM_ROW_TEXELS, last - row + 1, GL_RGBA, GL_FLOAT,
                        _item_data.data() + static_cast<std::size_t>(row) * ITEM_ROW_TEXELS * 4);
        for (int r = row; r <= last; ++r) _dirty_rows[static_cast<std::size_t>(r)] = false;
        row = last;
    }
}

// Brings a batch's texture up to its current version: finds, keeps or gives up its atlas region
// and queues its pixels. For a texture outside the atlas nothing is uploaded here; _texture_of
// queues its own copy once a piece needs it.
void GlBackend::_sync_texture(const Batch& batch, const RenderFrame& frame) {
    if (batch.texture == nullptr) return;
    const Texture& t = *batch.texture;
    auto& entry = _textures[t.id()];
    if (!entry) {
        entry = std::make_unique<GpuTexture>();
        // The batch has only a bare pointer, while the weak reference needs a shared one; the
        // first command drawing this texture supplies it.
        for (std::uint32_t p = batch.first_piece; p < batch.first_piece + batch.piece_count; ++p) {
            const BatchPiece& piece = frame.pieces[p];
            const DrawCommand& cmd = frame.items[piece.item].list->commands()[piece.command];
            if (cmd.texture.get() == batch.texture) {
                entry->source = cmd.texture;
                break;
            }
        }
    }
    if (entry->version == t.version()) return;
    const bool known = entry->version != 0;
    entry->version = t.version();
    // A texture that serves plain colour already has the white block, so it is bound as it is and
    // not copied onto a page.
    const bool fits = !t.serves_plain_color() && TextureAtlas::holds(t.options(), t.width(), t.height());
    // A new version of the same size overwrites the old pixels in place, and the items using it
    // keep their coordinates.
    const bool same_place = entry->region.placed() && fits && entry->region.width == t.width() &&
                            entry->region.height == t.height();
    if (!same_place && entry->region.placed()) {
        // Items pointing at the old place must point anew.
        _atlas.release(entry->region);
        entry->region = {};
        ++_atlas_epoch;
    }
    if (fits && !entry->region.placed()) {
        entry->region = _atlas.allocate(t.width(), t.height());
        // Items placed while it was elsewhere still point there.
        if (known) ++_atlas_epoch;
    }
    // A region still unplaced here means the texture is drawn from its own copy.
    if (entry->region.placed()) _queue_atlas_upload(*entry, t);
}

// Creates pages up to the one asked for, so a page's number is its index in the vector. A new page
// is transparent except for the white block in its corner.
GLuint GlBackend::_atlas_page(int page) {
    while (static_cast<int>(_atlas_pages.size()) <= page) {
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        std::vector<std::uint32_t> clear(static_cast<std::size_t>(ATLAS_PAGE_SIZE) * ATLAS_PAGE_SIZE, 0U);
        for (int y = 0; y < ATLAS_WHITE_SIZE; ++y) {
            std::fill_n(clear.begin() + static_cast<std::ptrdiff_t>(y) * ATLAS_PAGE_SIZE, ATLAS_WHITE_SIZE, 0xFFFFFFFFU);
        }
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, ATLAS_PAGE_SIZE, ATLAS_PAGE_SIZE, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     clear.data());
        set_sampling(TextureOptions{TextureFilter::LINEAR, false, false});
        _atlas_pages.push_back(id);
    }
    return _atlas_pages[static_cast<std::size_t>(page)];
}

void GlBackend::_queue_atlas_upload(const GpuTexture& entry, const Texture& t) {
    // The image framed by copies of its edge pixels.
    constexpr int G = TextureAtlas::GUTTER;
    // Linear filtering at the image's border reads one pixel beyond it; the repeated edge gives it
    // the colour that clamping would, not that of a neighbour on the page.
    AtlasUpload& up = _atlas_uploads.emplace_back();
    up.page = entry.region.page;
    up.x = entry.region.x - G;
    up.y = entry.region.y - G;
    up.w = t.width() + 2 * G;
    up.h = t.height() + 2 * G;
    up.pixels.resize(static_cast<std::size_t>(up.w) * up.h);
    const auto* src = reinterpret_cast<const std::uint32_t*>(t.image().data());
    for (int y = 0; y < up.h; ++y) {
        // With a gutter of 1 and a height of 4, rows 0 to 5 read image rows 0, 0, 1, 2, 3, 3.
        const int sy = std::clamp(y - G, 0, t.height() - 1);
        for (int x = 0; x < up.w; ++x) {
            up.pixels[static_cast<std::size_t>(y) * up.w + x] =
                src[static_cast<std::size_t>(sy) * t.width() + std::clamp(x - G, 0, t.width() - 1)];
        }
    }
}

// The first GL work of a frame. The doomed names belong to entries already erased from the maps,
// so no run of this frame refers to them.
void GlBackend::_run_uploads() {
    for (GLuint id : _doomed_textures) glDeleteTextures(1, &id);
    for (GLuint id : _doomed_programs) glDeleteProgram(id);
    _doomed_textures.clear();
    _doomed_programs.clear();
    glActiveTexture(GL_TEXTURE0 + TEXTURE_UNIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (const AtlasUpload& up : _atlas_uploads) {
        glBindTexture(GL_TEXTURE_2D, _atlas_page(up.page));
        glTexSubImage2D(GL_TEXTURE_2D, 0, up.x, up.y, up.w, up.h, GL_RGBA, GL_UNSIGNED_BYTE, up.pixels.data());
    }
    for (const OwnUpload& up : _own_uploads) {
        // Created here because _texture_of runs without the context; a run therefore holds the
        // entry and reads its id only when drawn.
        if (up.entry->id == 0) glGenTextures(1, &up.entry->id);
        glBindTexture(GL_TEXTURE_2D, up.entry->id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, up.image.width(), up.image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     up.image.data());
        set_sampling(up.options);
    }
    _atlas_uploads.clear();
    _own_uploads.clear();
}

// Chooses what a piece samples: nothing for plain colour, the atlas page when both texture and
// item point there, otherwise the texture's own copy. serves_plain tells whether plain-colour
// pieces may share that choice.
GlBackend::TextureRef GlBackend::_texture_of(const Texture* texture, const ItemState& state, bool& serves_plain) {
    serves_plain = true;
    if (texture == nullptr) return {};
    // Neighbouring pieces mostly share their texture.
    if (texture != _last_texture) {
        _last_texture = texture;
        _last_entry = _textures[texture->id()].get();
    }
    GpuTexture& entry = *_last_entry;
    if (entry.region.placed() && state.in_atlas) return {entry.region.page, nullptr};
    serves_plain = texture->serves_plain_color();
    if (entry.own_version != texture->version()) {
        // A copy: the game may change the texture while the frame is still being drawn.
        _own_uploads.push_back({&entry, texture->image(), texture->options()});
        // Marked as soon as it is queued, so later pieces of the frame do not queue the same image
        // again.
        entry.own_version = texture->version();
    }
    return {-1, &entry};
}

// Turns a reference into a GL name while drawing, after _run_uploads has created the copies. Plain
// references give the white texel.
GLuint GlBackend::_gl_texture(const TextureRef& ref) {
    if (ref.page >= 0) return _atlas_page(ref.page);
    return ref.own != nullptr ? ref.own->id : _white;
}

// Finds or creates the entry for the batch's material, which must not be null. The source is
// copied because _ready compiles it later, possibly on the other thread.
GlBackend::Program* GlBackend::_program_for(const Batch& batch, const RenderFrame& frame) {
    auto& entry = _programs[batch.material->id()];
    if (!entry) {
        entry = std::make_unique<Program>();
        const FrameItem& item = frame.items[frame.pieces[batch.first_piece].item];
        entry->material = item.item->material();
        entry->source = batch.material->source();
    }
    return entry.get();
}

// Compiles at first use, with the context current. A failure is reported once, and the material's
// runs are skipped from then on.
bool GlBackend::_ready(Program& p) {
    if (!p.compiled) {
        p.compiled = true;
        std::string log;
        p.id = link_canvas_program(material_fragment_source(p.source), log);
        p.failed = p.id == 0;
        if (p.failed) {
            std::fprintf(stderr, "GlBackend: a shader material does not compile; its items are not drawn:\n%s\n",
                         log.c_str());
        } else {
            p.u_items = glGetUniformLocation(p.id, "u_items");
            p.u_viewport = glGetUniformLocation(p.id, "u_viewport");
            p.u_texture = glGetUniformLocation(p.id, "u_texture");
            p.u_viewport_px = glGetUniformLocation(p.id, "viewport_px");
            p.u_px_scale = glGetUniformLocation(p.id, "zk_px_scale");
            p.u_drawable_h = glGetUniformLocation(p.id, "zk_drawable_height");
        }
    }
    return !p.failed;
}

// Tells whether a piece can extend a run without a change of GL state. Material and clip must
// match; textures leave more room, because plain colour can be drawn from any texture that has the
// white block.
bool GlBackend::_joins(const Run& run, const Batch& batch, const TextureRef& texture, bool serves_plain) {
    const Batch& first = *run.batch;
    if (first.material != batch.material || first.clipped != batch.clipped) return false;
    // The rectangles matter only when clipping is on, so differing leftovers in unclipped batches
    // do not split a run.
    if (first.clipped && first.clip != batch.clip) return false;
    if (texture.plain()) return run.texture.plain() || run.serves_plain;
    // A run that is plain so far may take on a texture its plain pieces can sample too: shapes
    // followed by text from an atlas page stay one run, while a picture without the white block
    // starts another.
    return run.texture == texture || (run.texture.plain() && (!run.has_plain || serves_plain));
}

void GlBackend::_build_runs(const RenderFrame& frame, RenderStats& stats) {
    // Entries may have been erased since the last frame, so the cached pair must not carry over.
    _last_texture = nullptr;
    _run_pieces.clear();
    for (const Batch& batch : frame.batches) {
        for (std::uint32_t p = batch.first_piece; p < batch.first_piece + batch.piece_count; ++p) {
            const BatchPiece& piece = frame.pieces[p];
            const ItemState& state = *_frame_states[piece.item];
            const Texture* texture = frame.items[piece.item].list->commands()[piece.command].texture.get();
            bool serves_plain = true;
            const TextureRef ref = _texture_of(texture, state, serves_plain);
            // Only the last run is considered. Joining an earlier one would change the drawing
            // order, and with it what covers what.
            if (_runs.empty() || !_joins(_runs.back(), batch, ref, serves_plain)) {
                Run& run = _runs.emplace_back();
                run.batch = &batch;
                run.clipped = batch.clipped;
                run.clip = batch.clip;
                run.first_piece = static_cast<std::uint32_t>(_run_pieces.size());
                if (batch.material != nullptr) {
                    run.program = _program_for(batch, frame);
                    // Copied, because the material may change once render() has returned.
                    run.params = batch.material->params();
                }
            }
            Run& run = _runs.back();
            if (ref.plain()) {
                run.has_plain = true;
            } else if (run.texture.plain()) {
                run.texture = ref;
                run.serves_plain = serves_plain;
            }
            ++run.piece_count;
            _run_pieces.push_back({p, &state});
        }
    }
    // Counted on across runs, so many small runs add up to a slice just as one large run does.
    _unflushed = 0;
    for (Run& run : _runs) _build_spans(run, frame, stats);
}

// Turns a run's pieces into draw calls: pieces whose index ranges touch are merged, while a gap or
// a full slice ends a span.
void GlBackend::_build_spans(Run& run, const RenderFrame& frame, RenderStats& stats) {
    run.first_span = static_cast<std::uint32_t>(_spans.size());
    std::size_t run_start = 0;
    std::size_t run_end = 0;
    auto cut = [&] {
        while (run_end > run_start) {
            // With 8000 triangles unflushed and 1000 waiting, the first span takes 192 and ends
            // the slice, and the second takes the other 808.
            const std::size_t count = std::min(run_end - run_start, (FLUSH_TRIANGLES - _unflushed) * 3);
            _unflushed += count / 3;
            const bool flush = _unflushed >= FLUSH_TRIANGLES;
            if (flush) _unflushed = 0;
            _spans.push_back({run_start, count, flush});
            ++stats.draw_calls;
            run_start += count;
        }
    };
    for (std::uint32_t k = run.first_piece; k < run.first_piece + run.piece_count; ++k) {
        const RunPiece& rp = _run_pieces[k];
        const BatchPiece& piece = frame.pieces[rp.piece];
        const std::vector<DrawCommand>& commands = frame.items[piece.item].list->commands();
        const DrawCommand& cmd = commands[piece.command];
        const std::size_t start = rp.state->i_offset + cmd.first_index;
        const bool last = piece.command + 1 == commands.size();
        // The last command also takes in the item's spare triangles, so its end meets the start of
        // the next range. Otherwise the padding would split neighbouring items into separate draw
        // calls.
        const std::size_t end = last ? rp.state->i_offset + rp.state->i_capacity : start + cmd.index_count;
        // For the first piece the stretch is still empty, so cut() adds nothing and only the start
        // moves.
        if (start != run_end) {
            cut();
            run_start = start;
        }
        run_end = end;
        stats.primitives += static_cast<int>(cmd.triangle_count());
    }
    cut();
    run.span_count = static_cast<std::uint32_t>(_spans.size()) - run.first_span;
}

// Sets program, texture, uniforms and clip for a run, then issues its spans. It reads the run and
// the sizes stored by _prepare, not the frame, which may be gone by now.
void GlBackend::_draw_run(const Run& run) {
    GLuint program = _program;
    GLint u_items = _u_items, u_viewport = _u_viewport, u_texture = _u_texture;
    Program* material = run.program;
    if (material != nullptr) {
        if (!_ready(*material)) return;
        program = material->id;
        u_items = material->u_items;
        u_viewport = material->u_viewport;
        u_texture = material->u_texture;
    }
    glActiveTexture(GL_TEXTURE0 + TEXTURE_UNIT);
    glBindTexture(GL_TEXTURE_2D, _gl_texture(run.texture));
    glUseProgram(program);
    // Uniform values belong to the program, so they are set again after each switch.
    glUniform1i(u_items, ITEM_UNIT);
    glUniform1i(u_texture, TEXTURE_UNIT);
    glUniform2f(u_viewport, static_cast<float>(_viewport.x), static_cast<float>(_viewport.y));
    if (material != nullptr) {
        glUniform2f(material->u_viewport_px, static_cast<float>(_viewport.x), static_cast<float>(_viewport.y));
        // Viewport units per drawable pixel: a viewport 800 wide on 1600 pixels gives 0.5.
        glUniform2f(material->u_px_scale, static_cast<float>(_viewport.x / _drawable.x),
                    static_cast<float>(_viewport.y / _drawable.y));
        glUniform1f(material->u_drawable_h, static_cast<float>(_drawable.y));
        for (const auto& [name, value] : run.params) {
            const GLint at = material->location(name);
            if (at < 0) continue;
            // A parameter holds one type at a time, so at most one of these three tests succeeds.
            if (const auto* f = std::get_if<double>(&value)) glUniform1f(at, static_cast<float>(*f));
            if (const auto* v = std::get_if<Vec2>(&value)) glUniform2f(at, static_cast<float>(v->x), static_cast<float>(v->y));
            if (const auto* c = std::get_if<Color>(&value)) {
                glUniform4f(at, static_cast<float>(c->r), static_cast<float>(c->g), static_cast<float>(c->b),
                            static_cast<float>(c->a));
            }
        }
    }
    if (run.clipped) {
        const double sx = _drawable.x / _viewport.x;
        const double sy = _drawable.y / _viewport.y;
        glEnable(GL_SCISSOR_TEST);
        // The scissor counts drawable pixels from the bottom, the clip viewport units from the
        // top. At a scale of 2 and a height of 1200, a clip from y = 100 to 200 starts at row 1200
        // - 400 = 800 and is 200 rows tall.
        glScissor(static_cast<GLint>(std::floor(run.clip.position.x * sx)),
                  static_cast<GLint>(std::floor(_drawable.y - run.clip.end().y * sy)),
                  static_cast<GLsizei>(std::ceil(run.clip.size.x * sx)),
                  static_cast<GLsizei>(std::ceil(run.clip.size.y * sy)));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    for (std::uint32_t k = run.first_span; k < run.first_span + run.span_count; ++k) {
        const Span& span = _spans[k];
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(span.count), GL_UNSIGNED_INT,
                       byte_offset(span.first_index * sizeof(std::uint32_t)));
        if (span.flush) glFlush();
    }
}

// Folds a frame into one number, so that _prepare can recognise a repeated picture without keeping
// the previous frame. Each step works on the result of the last, so the order of the items counts
// too.
std::uint64_t GlBackend::_signature(const RenderFrame& frame) const {
    std::uint64_t h = 1469598103934665603ULL;
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ULL; };
    auto mixd = [&mix](double d) {
        std::uint64_t bits = 0;
        // The bits are copied, not converted, so that fractions count.
        std::memcpy(&bits, &d, sizeof bits);
        mix(bits);
    };
    mixd(frame.viewport.x);
    mixd(frame.viewport.y);
    // The size takes part because a resize gives the targets new storage, and the old picture is
    // lost with it.
    for (int v : {_window.x, _window.y, _window.w, _window.h}) mix(static_cast<std::uint64_t>(v));
    for (float c : _clear) mixd(static_cast<double>(c));
    for (const FrameItem& item : frame.items) {
        mix(item.item->canvas_id());
        mix(item.list->version());
        for (double d : {item.transform.x.x, item.transform.x.y, item.transform.y.x, item.transform.y.y,
                         item.transform.origin.x, item.transform.origin.y, item.modulate.r, item.modulate.g,
                         item.modulate.b, item.modulate.a}) {
            mixd(d);
        }
        mix(item.clipped ? 1 : 0);
        mixd(item.clip.position.x);
        mixd(item.clip.position.y);
        mixd(item.clip.size.x);
        mixd(item.clip.size.y);
    }
    for (const Batch& b : frame.batches) {
        // A changed texture or material alters the picture although no item's list has changed.
        mix(b.texture != nullptr ? b.texture->version() : 0);
        mix(b.material != nullptr ? b.material->version() : 0);
    }
    return h;
}

// Copies the kept picture unscaled to the window, then leaves the window's framebuffer and
// viewport set.
void GlBackend::_present(int width, int height, const GLintRect& view) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _picture_fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, view.x, view.y, view.x + width, view.y + height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(view.x, view.y, view.w, view.h);
}

// Prepares a frame, then draws it here or hands it to the worker. The wait has to come first:
// _prepare rewrites the runs, mirrors and queues that a running job reads, so at most one frame is
// in flight.
void GlBackend::render(const RenderFrame& frame, RenderStats& stats) {
    if (_program == 0) return;
    _wait_idle();
    // With a worker the context may not be current here, so size and clear colour come from the
    // surface instead of GL's state.
    if (_worker.joinable()) {
        int w = 0;
        int h = 0;
        _surface.drawable_size(w, h);
        _window = {0, 0, w, h};
        const Color c = _surface.clear_color();
        _clear[0] = static_cast<float>(c.r);
        _clear[1] = static_cast<float>(c.g);
        _clear[2] = static_cast<float>(c.b);
        _clear[3] = static_cast<float>(c.a);
    } else {
        // On the caller's thread the window's viewport and clear colour are as it set them.
        GLint view[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, view);
        _window = {view[0], view[1], view[2], view[3]};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, _clear);
    }
    _prepare(frame, stats);
    if (!_worker.joinable()) {
        _execute();
        return;
    }
    // A context can be current on only one thread, so it is let go before the worker is asked to
    // take it.
    if (_caller_bound) {
        _surface.make_current(false);
        _caller_bound = false;
    }
    {
        std::lock_guard lock(_mutex);
        _job = true;
    }
    _changed.notify_all();
}

// The half of a frame that works without the context. _frame_states ends up parallel to
// frame.items, and _build_runs looks states up by item index.
void GlBackend::_prepare(const RenderFrame& frame, RenderStats& stats) {
    ++_frame_number;
    if (_frame_number % SWEEP_EVERY_FRAMES == 0) _sweep();
    _viewport = frame.viewport;
    _drawable = Vec2(std::max(_window.w, 1), std::max(_window.h, 1));
    // With 100000 indices in use, compaction starts once more than 50000 of them are dead.
    if (_index_count > MIN_COMPACT_INDICES && static_cast<double>(_wasted_indices) > MAX_WASTE * _index_count) {
        _compact(frame);
    }
    // Textures first: where they sit decides the texture coordinates items are placed with.
    for (const Batch& batch : frame.batches) _sync_texture(batch, frame);
    _frame_states.clear();
    for (const FrameItem& item : frame.items) {
        ItemState& state = _state_of(item);
        const bool moved = state.textured && state.atlas_epoch != _atlas_epoch;
        if (!state.placed || state.version != item.list->version() || moved ||
            state.had_material != (item.material != nullptr)) {
            _place(state, item, false);
        }
        _write_item_data(state, item);
        _frame_states.push_back(&state);
    }
    const std::uint64_t signature = _signature(frame);
    // A matching signature helps only while the picture is still kept. No runs are built then, and
    // _execute just presents.
    _same_picture = _have_picture && signature == _last_signature;
    _last_signature = signature;
    _runs.clear();
    _spans.clear();
    if (!_same_picture) _build_runs(frame, stats);
    stats.objects = static_cast<int>(frame.items.size());
}

// The half of a frame that needs the context. Uploads run even when the picture repeats, so that
// queues and dirty ranges are empty before the next _prepare adds to them.
void GlBackend::_execute() {
    _run_uploads();
    _upload_buffers();
    _upload_item_data();

    const int w = static_cast<int>(_drawable.x);
    const int h = static_cast<int>(_drawable.y);
    const bool own_target = _ensure_targets(w, h);
    if (!own_target && _multisampled) {
        _multisampled = false;  // feathered from the next redraw on
    }
    if (own_target && _same_picture) {
        // A swap does not preserve the back buffer dependably, so even an unchanged picture is
        // copied to the window again.
        _present(w, h, _window);
        return;
    }
    if (own_target) {
        glBindFramebuffer(GL_FRAMEBUFFER, _multisampled ? _msaa_fbo : _picture_fbo);
        glViewport(0, 0, w, h);
    } else {
        glViewport(_window.x, _window.y, _window.w, _window.h);
    }
    // Starts from the window's clear colour, as the window itself did.
    if (own_target || _worker.joinable()) {
        glClearColor(_clear[0], _clear[1], _clear[2], _clear[3]);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Drawing order alone decides what covers what, and a mirroring transform flips a triangle's
    // winding, so neither depth nor facing may reject anything.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha takes the factor one so that coverage adds up: half over half gives 0.5 + 0.5 * 0.5 =
    // 0.75, where the colour's factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(_vao);
    for (const Run& run : _runs) _draw_run(run);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    if (own_target) {
        if (_multisampled) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, _msaa_fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _picture_fbo);
            // Resolving samples requires equal rectangles and formats on both sides, so it goes
            // into the picture buffer first and from there to the window.
            glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        _present(w, h, _window);
        _have_picture = true;
    }
}

// Moves drawing to a worker thread; a repeated call does nothing. The worker leaves the context
// alone until its first job arrives.
void GlBackend::draw_on_own_thread(GlSurface surface) {
    if (_worker.joinable() || _program == 0) return;
    _surface = std::move(surface);
    _worker = std::thread([this] { _worker_loop(); });
}

// The worker's loop, holding the mutex except while it draws. A job comes before a release or a
// quit, so a frame already handed over is still drawn.
void GlBackend::_worker_loop() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _changed.wait(lock, [this] { return _job || _release || _quit; });
        if (_job) {
            lock.unlock();
            if (!_worker_bound) {
                // Bound at the first job and kept across frames, until finish() or the destructor
                // wants the context back.
                _worker_bound = _surface.make_current(true);
                if (!_worker_bound) std::fprintf(stderr, "GlBackend: the drawing thread cannot take the GL context\n");
            }
            _execute();
            _surface.swap();
            lock.lock();
            // Cleared only after the swap, so whoever waits for the job finds the frame already
            // handed to the window.
            _job = false;
        } else {
            // Both a release and a quit unbind the context before the waiting thread is notified.
            if (_worker_bound) _surface.make_current(false);
            _worker_bound = false;
            _release = false;
            if (_quit) return;
        }
        _changed.notify_all();
    }
}

// Returns once no job is pending; the worker may still hold the context, which finish() goes on to
// take back.
void GlBackend::_wait_idle() {
    if (!_worker.joinable()) return;
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [this] { return !_job; });
}

// Waits for the last frame and makes the context current on the calling thread again. The next
// render() gives it back to the worker.
void GlBackend::finish() {
    if (!_worker.joinable()) return;
    _wait_idle();
    {
        std::unique_lock lock(_mutex);
        if (_worker_bound) {
            _release = true;
            _changed.notify_all();
            // The worker clears _release after unbinding; taking the context earlier would fail
            // while it is still current there.
            _changed.wait(lock, [this] { return !_release; });
        }
    }
    if (!_caller_bound) _caller_bound = _surface.make_current(true);
}

// Reads the picture back as an image, or gives nullopt when there is no area to read. finish()
// comes first because glReadPixels needs the context on this thread.
std::optional<Image> GlBackend::capture() {
    finish();
    // The picture buffer holds the last frame drawn; without one, the window's back buffer.
    if (_have_picture) glBindFramebuffer(GL_READ_FRAMEBUFFER, _picture_fbo);
    const GLintRect view = _have_picture ? GLintRect{0, 0, _target_w, _target_h} : _window;
    Image image(view.w, view.h);
    if (image.empty()) return std::nullopt;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(view.w) * view.h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(view.x, view.y, view.w, view.h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    const std::size_t stride = static_cast<std::size_t>(view.w) * 4;
    for (int y = 0; y < view.h; ++y) {
        // GL delivers the bottom row first while the image starts at the top: with a height of 4,
        // image row 0 takes GL row 3.
        std::memcpy(image.data() + static_cast<std::size_t>(y) * stride,
                    rows.data() + static_cast<std::size_t>(view.h - 1 - y) * stride, stride);
    }
    // The window shows no alpha; a capture is opaque like the screen.
    for (std::size_t i = 3; i < rows.size(); i += 4) image.data()[i] = 255;
    return image;
}

}  // namespace zk
