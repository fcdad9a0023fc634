// Pages of rendered glyphs shared by every font: white pixels whose alpha is the glyph's
// coverage, so one texture draws text in any colour and, through its white corner, shapes too.
#pragma once

#include "engine/math/Rect2.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zk {

// Where a glyph's pixels are, and where they sit relative to the pen on the baseline.
struct AtlasGlyph {
    std::shared_ptr<const Texture> page;  // null for glyphs without pixels (spaces)
    Rect2 uv;                             // in 0..1 of the page
    Vec2 size;                            // pixels
    Vec2 offset;                          // from the pen to the top-left pixel, y down
};

class GlyphAtlas {
public:
    static GlyphAtlas& shared();

    // Packs a coverage bitmap (one byte a pixel, rows pitch bytes apart). A glyph too large
    // for a page comes back without a page and so draws nothing.
    AtlasGlyph add(const std::uint8_t* coverage, int width, int height, int pitch, Vec2 offset);

    const std::vector<std::shared_ptr<Texture>>& pages() const { return _pages; }

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int x = 0;
    };

    GlyphAtlas() = default;
    void _open_page();

    std::vector<std::shared_ptr<Texture>> _pages;
    std::vector<Shelf> _shelves;  // of the last page only; earlier pages are full
    int _bottom = 0;              // first free row below the shelves of the last page
};

}  // namespace zk
