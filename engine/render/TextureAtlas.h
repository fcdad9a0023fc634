// Where small textures sit in the GL backend's shared pages, so that sprites, plain colour and
// the shapes around them draw in one call instead of one call per texture switch. Pages are
// ATLAS_PAGE_SIZE square and keep the white block plain colour samples (see PLAIN_UV) in their
// top-left corner, as glyph atlas pages do. Only the bookkeeping lives here; the backend holds
// the pixels.
#pragma once

#include "engine/math/Rect2.h"
#include "engine/render/Texture.h"

#include <vector>

namespace zk {

class TextureAtlas {
public:
    // Textures up to this many pixels a side share pages; larger ones are worth their own.
    static constexpr int MAX_SIDE = 128;
    // Each image is framed by copies of its edge pixels this wide, so filtering at its border
    // reads the image and not a neighbour, as clamping to the edge would.
    static constexpr int GUTTER = 1;

    struct Region {
        int page = -1;  // -1: not placed
        int x = 0, y = 0;  // of the image's first pixel, inside its gutter
        int width = 0, height = 0;

        bool placed() const { return page >= 0; }
        // The image's rectangle in the page's texture coordinates.
        Rect2 uv_rect() const;
    };

    // Whether a texture of these options and size may live on a page: pages filter linearly,
    // never repeat and have no mipmaps.
    static bool holds(const TextureOptions& options, int width, int height);

    // Room for an image of that size, on a new page when the others are full.
    Region allocate(int width, int height);
    // Gives the region back; a page whose regions are all back is reused from scratch.
    void release(const Region& region);
    int page_count() const { return static_cast<int>(_pages.size()); }

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int x = 0;
    };
    struct Page {
        std::vector<Shelf> shelves;
        int bottom = 0;  // first row below the shelves
        int live = 0;    // regions handed out and not released
    };

    static void _reset(Page& page);
    static bool _fit(Page& page, int w, int h, int& x, int& y);

    std::vector<Page> _pages;
};

}  // namespace zk
