#include "engine/render/GlBackend.h"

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

struct GpuVertex {
    float x, y, u, v;
    std::uint32_t rgba;
    std::uint32_t slot;  // the item's texels in the item-data texture
};
static_assert(sizeof(GpuVertex) == 24);

constexpr int ITEMS_PER_ROW = 256;
constexpr int TEXELS_PER_ITEM = 3;  // basis, origin, modulate
constexpr int ITEM_ROW_TEXELS = ITEMS_PER_ROW * TEXELS_PER_ITEM;
constexpr int FLOATS_PER_ITEM = TEXELS_PER_ITEM * 4;
constexpr GLint ITEM_UNIT = 1;
constexpr GLint TEXTURE_UNIT = 0;
// Items that record again get this much room to grow in place.
constexpr double REGROW = 1.5;
// Dead space above this share of the buffers (and this many indices) triggers a compaction.
constexpr double MAX_WASTE = 0.5;
constexpr std::size_t MIN_COMPACT_INDICES = 1 << 16;
constexpr std::uint64_t SWEEP_EVERY_FRAMES = 120;
constexpr GLint MSAA_SAMPLES = 4;

const char* VERTEX_SHADER = R"(#version 300 es
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in uint a_slot;
uniform highp sampler2D u_items;
uniform vec2 u_viewport;
out vec2 v_uv;
out vec4 v_color;
void main() {
    int slot = int(a_slot);
    ivec2 at = ivec2((slot % 256) * 3, slot / 256);
    vec4 basis = texelFetch(u_items, at, 0);
    vec4 origin = texelFetch(u_items, at + ivec2(1, 0), 0);
    vec4 modulate = texelFetch(u_items, at + ivec2(2, 0), 0);
    vec2 p = basis.xy * a_pos.x + basis.zw * a_pos.y + origin.xy;
    gl_Position = vec4(p.x / u_viewport.x * 2.0 - 1.0, 1.0 - p.y / u_viewport.y * 2.0, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color * modulate;
}
)";

const char* DEFAULT_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 out_color;
void main() { out_color = texture(u_texture, v_uv) * v_color; }
)";

// What a material's source may read, as its header documents.
const char* MATERIAL_PRELUDE = R"(#version 300 es
precision highp float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform vec2 viewport_px;
uniform vec2 zk_px_scale;
uniform float zk_drawable_height;
out vec4 out_color;
#define frag_uv v_uv
#define frag_color v_color
#define tex u_texture
#define frag_px (vec2(gl_FragCoord.x, zk_drawable_height - gl_FragCoord.y) * zk_px_scale)
#line 1
)";

GLuint compile(GLenum type, const std::string& source, std::string& log) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    char buffer[1024] = {};
    glGetShaderInfoLog(shader, sizeof buffer, nullptr, buffer);
    log = buffer;
    glDeleteShader(shader);
    return 0;
}

GLuint link(const std::string& fragment, std::string& log) {
    const GLuint vs = compile(GL_VERTEX_SHADER, VERTEX_SHADER, log);
    const GLuint fs = vs != 0 ? compile(GL_FRAGMENT_SHADER, fragment, log) : 0;
    GLuint program = 0;
    if (vs != 0 && fs != 0) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            char buffer[1024] = {};
            glGetProgramInfoLog(program, sizeof buffer, nullptr, buffer);
            log = buffer;
            glDeleteProgram(program);
            program = 0;
        }
    }
    if (vs != 0) glDeleteShader(vs);
    if (fs != 0) glDeleteShader(fs);
    return program;
}

const void* byte_offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

struct GlBackend::ItemState {
    std::weak_ptr<const void> lifetime;
    std::uint32_t slot = 0;
    std::uint64_t version = 0;  // of the list in the buffers; 0 when not placed
    bool placed = false;
    std::size_t v_offset = 0, v_capacity = 0;
    std::size_t i_offset = 0, i_capacity = 0;
};

struct GlBackend::GpuTexture {
    GLuint id = 0;
    std::uint64_t version = 0;
    std::weak_ptr<const Texture> source;
};

struct GlBackend::Program {
    GLuint id = 0;
    bool failed = false;
    GLint u_items = -1, u_viewport = -1, u_texture = -1, u_viewport_px = -1, u_px_scale = -1, u_drawable_h = -1;
    std::vector<std::pair<std::string, GLint>> params;
    std::weak_ptr<const ShaderMaterial> source;

    GLint location(const std::string& name) {
        for (const auto& [known, at] : params) {
            if (known == name) return at;
        }
        params.emplace_back(name, glGetUniformLocation(id, name.c_str()));
        return params.back().second;
    }
};

GlBackend::GlBackend() {
    std::string log;
    _program = link(DEFAULT_FRAGMENT, log);
    if (_program == 0) {
        std::fprintf(stderr, "GlBackend: the built-in shaders do not compile: %s\n", log.c_str());
        return;
    }
    _u_items = glGetUniformLocation(_program, "u_items");
    _u_viewport = glGetUniformLocation(_program, "u_viewport");
    _u_texture = glGetUniformLocation(_program, "u_texture");
    GLint max_samples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
    _samples = std::min<GLint>(max_samples, MSAA_SAMPLES);
    GLint view[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, view);
    _multisampled = _samples >= 2 && _ensure_targets(std::max(view[2], 1), std::max(view[3], 1));

    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), byte_offset(offsetof(GpuVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), byte_offset(offsetof(GpuVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex), byte_offset(offsetof(GpuVertex, rgba)));
    glEnableVertexAttribArray(3);
    glVertexAttribIPointer(3, 1, GL_UNSIGNED_INT, sizeof(GpuVertex), byte_offset(offsetof(GpuVertex, slot)));
    glBindVertexArray(0);

    glGenTextures(1, &_item_tex);
    glBindTexture(GL_TEXTURE_2D, _item_tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    const std::uint32_t white = 0xFFFFFFFFU;
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

bool GlBackend::_ensure_targets(int width, int height) {
    if (_msaa_fbo != 0 && width == _target_w && height == _target_h) return true;
    _release_targets();
    glGenRenderbuffers(1, &_msaa_rb);
    glBindRenderbuffer(GL_RENDERBUFFER, _msaa_rb);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_RGBA8, width, height);
    glGenFramebuffers(1, &_msaa_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _msaa_fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _msaa_rb);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Resolving goes through a plain buffer of the same format, since the window's may differ.
    glGenRenderbuffers(1, &_resolve_rb);
    glBindRenderbuffer(GL_RENDERBUFFER, _resolve_rb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &_resolve_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _resolve_fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _resolve_rb);
    ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (!ok) {
        _release_targets();
        return false;
    }
    _target_w = width;
    _target_h = height;
    return true;
}

void GlBackend::_release_targets() {
    if (_msaa_fbo != 0) glDeleteFramebuffers(1, &_msaa_fbo);
    if (_resolve_fbo != 0) glDeleteFramebuffers(1, &_resolve_fbo);
    if (_msaa_rb != 0) glDeleteRenderbuffers(1, &_msaa_rb);
    if (_resolve_rb != 0) glDeleteRenderbuffers(1, &_resolve_rb);
    _msaa_fbo = _resolve_fbo = _msaa_rb = _resolve_rb = 0;
    _target_w = _target_h = 0;
}

GlBackend::~GlBackend() {
    _release_targets();
    for (auto& [id, t] : _textures) glDeleteTextures(1, &t->id);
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

void GlBackend::_place(ItemState& state, const DrawList& list, bool relocate) {
    const std::size_t nv = list.vertices().size();
    const std::size_t ni = list.indices().size();
    if (!state.placed || relocate || nv > state.v_capacity || ni > state.i_capacity) {
        const double grow = state.placed && !relocate ? REGROW : 1.0;
        if (state.placed && !relocate) _wasted_indices += state.i_capacity;
        state.v_capacity = static_cast<std::size_t>(std::ceil(static_cast<double>(nv) * grow));
        state.i_capacity = static_cast<std::size_t>(std::ceil(static_cast<double>(ni) * grow / 3.0)) * 3;
        state.v_offset = _vertex_count;
        state.i_offset = _index_count;
        _vertex_count += state.v_capacity;
        _index_count += state.i_capacity;
        if (_vertices.size() < _vertex_count * sizeof(GpuVertex)) {
            _vertices.resize(std::max(_vertex_count, _vertices.size() / sizeof(GpuVertex) * 2) * sizeof(GpuVertex));
        }
        if (_indices.size() < _index_count) _indices.resize(std::max(_index_count, _indices.size() * 2));
        state.placed = true;
    }
    auto* out = reinterpret_cast<GpuVertex*>(_vertices.data()) + state.v_offset;
    for (const CanvasVertex& v : list.vertices()) *out++ = {v.x, v.y, v.u, v.v, v.rgba, state.slot};
    const auto base = static_cast<std::uint32_t>(state.v_offset);
    std::uint32_t* idx = _indices.data() + state.i_offset;
    for (std::uint32_t i : list.indices()) *idx++ = base + i;
    // Spare room holds triangles of one repeated vertex: no pixels, but the range stays drawable.
    std::fill(idx, _indices.data() + state.i_offset + state.i_capacity, base);
    state.version = list.version();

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
    _vertex_count = 0;
    _index_count = 0;
    _wasted_indices = 0;
    for (const FrameItem& item : frame.items) _place(_state_of(item), *item.list, true);
}

void GlBackend::_sweep() {
    for (auto it = _items.begin(); it != _items.end();) {
        if (it->second->lifetime.expired()) {
            _free_slots.push_back(it->second->slot);
            if (it->second->placed) _wasted_indices += it->second->i_capacity;
            it = _items.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second->source.expired()) {
            glDeleteTextures(1, &it->second->id);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _programs.begin(); it != _programs.end();) {
        if (it->second->source.expired()) {
            if (it->second->id != 0) glDeleteProgram(it->second->id);
            it = _programs.erase(it);
        } else {
            ++it;
        }
    }
}

void GlBackend::_upload_buffers() {
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    if (_vertex_count > _gpu_vertex_capacity) {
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

void GlBackend::_texture_for(const Batch& batch, const RenderFrame& frame) {
    glActiveTexture(GL_TEXTURE0 + TEXTURE_UNIT);
    if (batch.texture == nullptr) {
        glBindTexture(GL_TEXTURE_2D, _white);
        return;
    }
    auto& entry = _textures[batch.texture->id()];
    if (!entry) {
        entry = std::make_unique<GpuTexture>();
        glGenTextures(1, &entry->id);
        for (std::uint32_t p = batch.first_piece; p < batch.first_piece + batch.piece_count; ++p) {
            const BatchPiece& piece = frame.pieces[p];
            const DrawCommand& cmd = frame.items[piece.item].list->commands()[piece.command];
            if (cmd.texture.get() == batch.texture) {
                entry->source = cmd.texture;
                break;
            }
        }
    }
    glBindTexture(GL_TEXTURE_2D, entry->id);
    if (entry->version != batch.texture->version()) {
        const Texture& t = *batch.texture;
        const TextureOptions& o = t.options();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.image().data());
        const bool linear = o.filter == TextureFilter::LINEAR;
        GLint min = linear ? GL_LINEAR : GL_NEAREST;
        if (o.mipmaps) {
            glGenerateMipmap(GL_TEXTURE_2D);
            min = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        const GLint wrap = o.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        entry->version = t.version();
    }
}

GlBackend::Program* GlBackend::_program_for(const Batch& batch, const RenderFrame& frame) {
    auto& entry = _programs[batch.material->id()];
    if (!entry) {
        entry = std::make_unique<Program>();
        const FrameItem& item = frame.items[frame.pieces[batch.first_piece].item];
        entry->source = item.item->material();
        std::string log;
        entry->id = link(MATERIAL_PRELUDE + batch.material->source(), log);
        entry->failed = entry->id == 0;
        if (entry->failed) {
            std::fprintf(stderr, "GlBackend: a shader material does not compile; its items are not drawn:\n%s\n",
                         log.c_str());
        } else {
            entry->u_items = glGetUniformLocation(entry->id, "u_items");
            entry->u_viewport = glGetUniformLocation(entry->id, "u_viewport");
            entry->u_texture = glGetUniformLocation(entry->id, "u_texture");
            entry->u_viewport_px = glGetUniformLocation(entry->id, "viewport_px");
            entry->u_px_scale = glGetUniformLocation(entry->id, "zk_px_scale");
            entry->u_drawable_h = glGetUniformLocation(entry->id, "zk_drawable_height");
        }
    }
    return entry->failed ? nullptr : entry.get();
}

void GlBackend::_draw_batch(const Batch& batch, const RenderFrame& frame, RenderStats& stats) {
    GLuint program = _program;
    GLint u_items = _u_items, u_viewport = _u_viewport, u_texture = _u_texture;
    Program* material = nullptr;
    if (batch.material != nullptr) {
        material = _program_for(batch, frame);
        if (material == nullptr) return;
        program = material->id;
        u_items = material->u_items;
        u_viewport = material->u_viewport;
        u_texture = material->u_texture;
    }
    _texture_for(batch, frame);
    glUseProgram(program);
    glUniform1i(u_items, ITEM_UNIT);
    glUniform1i(u_texture, TEXTURE_UNIT);
    glUniform2f(u_viewport, static_cast<float>(_viewport.x), static_cast<float>(_viewport.y));
    if (material != nullptr) {
        glUniform2f(material->u_viewport_px, static_cast<float>(_viewport.x), static_cast<float>(_viewport.y));
        glUniform2f(material->u_px_scale, static_cast<float>(_viewport.x / _drawable.x),
                    static_cast<float>(_viewport.y / _drawable.y));
        glUniform1f(material->u_drawable_h, static_cast<float>(_drawable.y));
        for (const auto& [name, value] : batch.material->params()) {
            const GLint at = material->location(name);
            if (at < 0) continue;
            if (const auto* f = std::get_if<double>(&value)) glUniform1f(at, static_cast<float>(*f));
            if (const auto* v = std::get_if<Vec2>(&value)) glUniform2f(at, static_cast<float>(v->x), static_cast<float>(v->y));
            if (const auto* c = std::get_if<Color>(&value)) {
                glUniform4f(at, static_cast<float>(c->r), static_cast<float>(c->g), static_cast<float>(c->b),
                            static_cast<float>(c->a));
            }
        }
    }
    if (batch.clipped) {
        const double sx = _drawable.x / _viewport.x;
        const double sy = _drawable.y / _viewport.y;
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(std::floor(batch.clip.position.x * sx)),
                  static_cast<GLint>(std::floor(_drawable.y - batch.clip.end().y * sy)),
                  static_cast<GLsizei>(std::ceil(batch.clip.size.x * sx)),
                  static_cast<GLsizei>(std::ceil(batch.clip.size.y * sy)));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }

    // Pieces whose index ranges follow each other in the buffer go out as one call.
    std::size_t run_start = 0;
    std::size_t run_end = 0;
    auto flush = [&] {
        if (run_end > run_start) {
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run_end - run_start), GL_UNSIGNED_INT,
                           byte_offset(run_start * sizeof(std::uint32_t)));
            ++stats.draw_calls;
        }
    };
    for (std::uint32_t p = batch.first_piece; p < batch.first_piece + batch.piece_count; ++p) {
        const BatchPiece& piece = frame.pieces[p];
        const FrameItem& item = frame.items[piece.item];
        const ItemState& state = *_items[item.item->canvas_id()];
        const std::vector<DrawCommand>& commands = item.list->commands();
        const DrawCommand& cmd = commands[piece.command];
        const std::size_t start = state.i_offset + cmd.first_index;
        const bool last = piece.command + 1 == commands.size();
        const std::size_t end = last ? state.i_offset + state.i_capacity : start + cmd.index_count;
        if (start != run_end) {
            flush();
            run_start = start;
        }
        run_end = end;
    }
    flush();
    stats.primitives += static_cast<int>(batch.triangles);
}

void GlBackend::render(const RenderFrame& frame, RenderStats& stats) {
    if (_program == 0) return;
    ++_frame_number;
    if (_frame_number % SWEEP_EVERY_FRAMES == 0) _sweep();
    GLint view[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, view);
    _viewport = frame.viewport;
    _drawable = Vec2(std::max(view[2], 1), std::max(view[3], 1));

    if (_index_count > MIN_COMPACT_INDICES && static_cast<double>(_wasted_indices) > MAX_WASTE * _index_count) {
        _compact(frame);
    }
    for (const FrameItem& item : frame.items) {
        ItemState& state = _state_of(item);
        if (!state.placed || state.version != item.list->version()) _place(state, *item.list, false);
        _write_item_data(state, item);
    }
    _upload_buffers();
    _upload_item_data();

    const int w = static_cast<int>(_drawable.x);
    const int h = static_cast<int>(_drawable.y);
    if (_multisampled && !_ensure_targets(w, h)) _multisampled = false;  // feathered from the next redraw on
    if (_multisampled) {
        // Starts from the window's clear colour, as the window itself did.
        GLfloat clear[4] = {0, 0, 0, 1};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        glBindFramebuffer(GL_FRAMEBUFFER, _msaa_fbo);
        glViewport(0, 0, w, h);
        glClearColor(clear[0], clear[1], clear[2], clear[3]);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(_vao);
    for (const Batch& batch : frame.batches) _draw_batch(batch, frame, stats);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    if (_multisampled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _msaa_fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolve_fbo);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolve_fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, w, h, view[0], view[1], view[0] + w, view[1] + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(view[0], view[1], view[2], view[3]);
    }
    stats.objects = static_cast<int>(frame.items.size());
}

std::optional<Image> GlBackend::capture() {
    GLint view[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, view);
    Image image(view[2], view[3]);
    if (image.empty()) return std::nullopt;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(view[2]) * view[3] * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(view[0], view[1], view[2], view[3], GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    const std::size_t stride = static_cast<std::size_t>(view[2]) * 4;
    for (int y = 0; y < view[3]; ++y) {
        std::memcpy(image.data() + static_cast<std::size_t>(y) * stride,
                    rows.data() + static_cast<std::size_t>(view[3] - 1 - y) * stride, stride);
    }
    // The window shows no alpha; a capture is opaque like the screen.
    for (std::size_t i = 3; i < rows.size(); i += 4) image.data()[i] = 255;
    return image;
}

}  // namespace zk
