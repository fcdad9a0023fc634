/*
 * Tracks a GPU home for each texture in two phases. sync, resolve and sweep work on entries in
 * memory and fill queues; upload empties the queues into GL, and bind then selects the result.
 * sync has to come before resolve, because it creates the entries and resets the one-texture
 * lookup cache, and upload before bind, because a texture of its own gets its GL name only there.
 * Queued uploads own copies of their pixels, so the source may change in between.
 */
#include "engine/render/GlTextures.h"

#include "engine/render/GlShaders.h"
#include "engine/render/Texture.h"

#include <GLES3/gl3.h>

#include <algorithm>

namespace zk {

namespace {

// Texture coordinates this far past 0..1 still count as inside (float noise of whole-texture quads).
constexpr float UV_SLACK = 1e-4F;

bool uv_inside(float u, float v) {
    return u >= -UV_SLACK && u <= 1.0F + UV_SLACK && v >= -UV_SLACK && v <= 1.0F + UV_SLACK;
}

// Sampling parameters of a texture of its own.
void set_sampling(const TextureOptions& o) {
    const bool linear = o.filter == TextureFilter::LINEAR;
    GLint min = linear ? GL_LINEAR : GL_NEAREST;
    // Acts on the texture currently bound, whose image must already be uploaded, since the smaller
    // levels are made from it. A mipmap filter is chosen only in this branch: without those levels
    // the texture would be incomplete.
    if (o.mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        min = linear ? (o.blend_mip_levels ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST) : GL_NEAREST_MIPMAP_NEAREST;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = o.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, o.repeat_across_only ? GL_CLAMP_TO_EDGE : wrap);
}

}  // namespace

// An entry can have an atlas region and a GL texture of its own at the same time, when some items
// can use the page and others cannot. Hence the two versions: _sync compares version for the atlas
// copy, resolve compares own_version for the other. A version of 0 means not synced yet.
struct GlTextures::Entry {
    std::weak_ptr<const Texture> source;
    std::uint64_t version = 0;  // of the texture as last synced
    TextureAtlas::Region region;
    // A copy of its own, for textures the atlas does not hold and for items that cannot use it.
    GLuint id = 0;
    std::uint64_t own_version = 0;
};

// The rectangle to replace on a page, gutter included, with its pixels packed row after row.
struct GlTextures::AtlasUpload {
    int page = 0;
    int x = 0, y = 0, w = 0, h = 0;
    std::vector<std::uint32_t> pixels;
};

// Points back to the entry so that upload can create the GL name on first use and store it there.
struct GlTextures::OwnUpload {
    Entry* entry = nullptr;
    Image image;
    TextureOptions options;
};

// Needs a current context. Multiplying by a white texel leaves the vertex colour unchanged. The
// filters must be set because GL's default minifying filter expects mipmaps, which this texture
// lacks.
GlTextures::GlTextures() {
    const std::uint32_t white = 0xFFFFFFFFU;
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlTextures::~GlTextures() {
    for (auto& [id, t] : _entries) {
        if (t->id != 0) glDeleteTextures(1, &t->id);
    }
    for (GLuint page : _atlas_pages) glDeleteTextures(1, &page);
    glDeleteTextures(1, &_white);
}

void GlTextures::sync(const RenderFrame& frame) {
    // A texture that went may leave its address to a new one.
    _last_texture = nullptr;
    for (const Batch& batch : frame.batches) _sync(batch, frame);
}

// Does nothing while the version is unchanged. A changed texture of the same size keeps its region
// and only queues new pixels. One that grows from 32x32 to 64x64, if both sizes fit, gives up its
// region and gets another, and the epoch moves so that items place their vertices again.
void GlTextures::_sync(const Batch& batch, const RenderFrame& frame) {
    if (batch.texture == nullptr) return;
    const Texture& t = *batch.texture;
    auto& entry = _entries[t.id()];
    if (!entry) {
        entry = std::make_unique<Entry>();
        // The batch has only a raw pointer, so the owning pointer is looked up in the draw
        // commands behind its pieces. sweep later relies on this weak reference to tell that the
        // texture is gone.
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
    // Textures that can serve plain colour themselves stay off the pages, as do those the atlas
    // does not hold.
    const bool fits = !t.serves_plain_color() && TextureAtlas::holds(t.options(), t.width(), t.height());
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
    if (entry->region.placed()) _queue_atlas_upload(*entry, t);
}

// With a gutter of 1, a 4x4 image becomes a 6x6 block whose columns read source columns 0, 0, 1,
// 2, 3, 3. Linear filtering at the image's border then meets its own colours instead of a
// neighbour's.
void GlTextures::_queue_atlas_upload(const Entry& entry, const Texture& t) {
    // The image framed by copies of its edge pixels.
    constexpr int G = TextureAtlas::GUTTER;
    AtlasUpload& up = _atlas_uploads.emplace_back();
    up.page = entry.region.page;
    up.x = entry.region.x - G;
    up.y = entry.region.y - G;
    up.w = t.width() + 2 * G;
    up.h = t.height() + 2 * G;
    up.pixels.resize(static_cast<std::size_t>(up.w) * up.h);
    const auto* src = reinterpret_cast<const std::uint32_t*>(t.image().data());
    for (int y = 0; y < up.h; ++y) {
        const int sy = std::clamp(y - G, 0, t.height() - 1);
        for (int x = 0; x < up.w; ++x) {
            up.pixels[static_cast<std::size_t>(y) * up.w + x] =
                src[static_cast<std::size_t>(sy) * t.width() + std::clamp(x - G, 0, t.width() - 1)];
        }
    }
}

// Decides for the item as a whole: one textured vertex out of range keeps all of it off the pages.
// Textures without a region are skipped, as they are drawn from their own copy either way.
bool GlTextures::may_use_atlas(const FrameItem& item) const {
    // A material may do its own arithmetic on the texture coordinates: it sees them unchanged.
    if (item.material != nullptr) return false;
    const std::vector<CanvasVertex>& vertices = item.list->vertices();
    for (const DrawCommand& cmd : item.list->commands()) {
        if (!cmd.texture) continue;
        const auto found = _entries.find(cmd.texture->id());
        if (found == _entries.end() || !found->second->region.placed()) continue;
        // Coordinates past the edges clamp to them on a texture of its own; on a page they
        // would read the neighbours.
        for (std::uint32_t i = cmd.first_vertex; i < cmd.first_vertex + cmd.vertex_count; ++i) {
            const CanvasVertex& v = vertices[i];
            // A BOX vertex carries its texture corners in edge.shape, while u and v hold its place
            // within the box.
            const bool inside = v.edge.kind == EdgeKind::BOX
                                    ? uv_inside(v.edge.shape[0], v.edge.shape[1]) && uv_inside(v.edge.shape[2], v.edge.shape[3])
                                    : uv_inside(v.u, v.v);
            if (!inside) return false;
        }
    }
    return true;
}

void GlTextures::remap_to_atlas(const DrawList& list, GpuVertex* out) const {
    for (const DrawCommand& cmd : list.commands()) {
        if (!cmd.texture) continue;
        const auto found = _entries.find(cmd.texture->id());
        if (found == _entries.end() || !found->second->region.placed()) continue;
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

// No texture gives an empty Ref that can join anything. An atlas page also serves plain colour,
// while a texture of its own does so only if it says it can.
GlTextures::Ref GlTextures::resolve(const Texture* texture, bool in_atlas, bool& serves_plain) {
    serves_plain = true;
    if (texture == nullptr) return {};
    // Neighbouring pieces mostly share their texture.
    if (texture != _last_texture) {
        _last_texture = texture;
        // The texture must have been through sync, or the lookup would yield a null entry. The
        // pointer stays valid as the map grows, since entries are held by unique_ptr.
        _last_entry = _entries[texture->id()].get();
    }
    Entry& entry = *_last_entry;
    if (entry.region.placed() && in_atlas) return {entry.region.page, nullptr};
    serves_plain = texture->serves_plain_color();
    if (entry.own_version != texture->version()) {
        // A copy: the game may change the texture while the frame is still being drawn.
        _own_uploads.push_back({&entry, texture->image(), texture->options()});
        // Marked as current when queued, so further pieces with this texture do not queue it
        // again.
        entry.own_version = texture->version();
    }
    return {-1, &entry};
}

void GlTextures::sweep() {
    std::erase_if(_entries, [this](const auto& entry) {
        const Entry& texture = *entry.second;
        if (!texture.source.expired()) return false;
        // Deleting the GL name waits for upload, because sweep makes no GL calls. The region can
        // be given back at once.
        if (texture.id != 0) _doomed.push_back(texture.id);
        _atlas.release(texture.region);
        return true;
    });
}

// Asking for a page creates it if needed, so glTexSubImage2D finds storage to write into. Textures
// of their own are specified afresh with glTexImage2D, which lets their size change under the same
// name. If a texture was queued twice, the later copy wins.
void GlTextures::upload() {
    for (GLuint id : _doomed) glDeleteTextures(1, &id);
    _doomed.clear();
    glActiveTexture(GL_TEXTURE0 + TEXTURE_UNIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (const AtlasUpload& up : _atlas_uploads) {
        glBindTexture(GL_TEXTURE_2D, _atlas_page(up.page));
        glTexSubImage2D(GL_TEXTURE_2D, 0, up.x, up.y, up.w, up.h, GL_RGBA, GL_UNSIGNED_BYTE, up.pixels.data());
    }
    for (const OwnUpload& up : _own_uploads) {
        if (up.entry->id == 0) glGenTextures(1, &up.entry->id);
        glBindTexture(GL_TEXTURE_2D, up.entry->id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, up.image.width(), up.image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     up.image.data());
        set_sampling(up.options);
    }
    _atlas_uploads.clear();
    _own_uploads.clear();
}

// Pages are created in order up to the one asked for: page 2 on an empty list makes 0, 1 and 2.
// Each starts transparent except for a white block in its top-left corner, which lets plain colour
// be drawn from the page.
GLuint GlTextures::_atlas_page(int page) {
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

// The white texture stands in when the Ref names neither a page nor a texture of its own.
void GlTextures::bind(const Ref& ref) {
    glActiveTexture(GL_TEXTURE0 + TEXTURE_UNIT);
    GLuint id = _white;
    if (ref.page >= 0) {
        id = _atlas_page(ref.page);
    } else if (ref.own != nullptr) {
        id = ref.own->id;
    }
    glBindTexture(GL_TEXTURE_2D, id);
}

}  // namespace zk
