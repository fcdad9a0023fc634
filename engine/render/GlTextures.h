// The GL backend's texture residency: where each texture drawn lives on the GPU, either on a
// shared atlas page (small textures, so they draw in one call with plain colour and with each
// other) or as a texture of its own. Reading a frame copies what changed; uploading sends it to
// GL. What is kept for a texture goes once the texture is gone.
#pragma once

#include "engine/render/GlGeometry.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/TextureAtlas.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace zk {

class GlTextures {
public:
    struct Entry;
    // Where a piece's texture lives: an atlas page, a texture of its own, or neither (plain
    // colour, which any page serves).
    struct Ref {
        int page = -1;
        Entry* own = nullptr;
        bool operator==(const Ref&) const = default;
        bool plain() const { return page < 0 && own == nullptr; }
    };

    GlTextures();
    ~GlTextures();
    GlTextures(const GlTextures&) = delete;
    GlTextures& operator=(const GlTextures&) = delete;

    // Reading a frame, without GL. First: queues the batches' textures for upload when they are
    // new or changed, into the atlas where they fit.
    void sync(const RenderFrame& frame);
    // Bumped whenever a texture leaves its place in the atlas, so items pointing there re-place.
    std::uint64_t atlas_epoch() const { return _atlas_epoch; }
    // Whether the item's textured vertices may point into the atlas pages.
    bool may_use_atlas(const FrameItem& item) const;
    // Points the textured vertices of the list, copied to out, at their places on the pages.
    void remap_to_atlas(const DrawList& list, GpuVertex* out) const;
    // Where a piece's texture lives for an item whose vertices point into the atlas or not;
    // queues an upload of a texture of its own when it changed. serves_plain: plain colour may
    // share it.
    Ref resolve(const Texture* texture, bool in_atlas, bool& serves_plain);
    // Lets go of the textures that are gone; their GL copies go at the next upload.
    void sweep();

    // Handing the frame to GL: deletes what went, sends what changed.
    void upload();
    // Binds where the piece's texture lives to TEXTURE_UNIT.
    void bind(const Ref& ref);

private:
    struct AtlasUpload;
    struct OwnUpload;

    void _sync(const Batch& batch, const RenderFrame& frame);
    void _queue_atlas_upload(const Entry& entry, const Texture& texture);
    unsigned _atlas_page(int page);

    std::unordered_map<std::uint64_t, std::unique_ptr<Entry>> _entries;
    TextureAtlas _atlas;
    std::vector<unsigned> _atlas_pages;
    std::uint64_t _atlas_epoch = 1;
    unsigned _white = 0;  // what plain colour samples outside the pages
    const Texture* _last_texture = nullptr;  // the last resolve looked up, this frame
    Entry* _last_entry = nullptr;

    // What the read frame leaves for GL.
    std::vector<AtlasUpload> _atlas_uploads;
    std::vector<OwnUpload> _own_uploads;
    std::vector<unsigned> _doomed;
};

}  // namespace zk
