/*
 * Packs framed images into pages by shelves: a request takes the first page with room, on a shelf
 * of suitable height or a new one below the rest. Shelves only fill rightward, and space returns
 * only when a page's live count reaches zero, so each placed region must be released exactly once.
 */
#include "engine/render/TextureAtlas.h"

#include "engine/render/DrawList.h"

namespace zk {

namespace {

// A shelf takes images up to this much shorter than itself, which keeps shelves tight.
constexpr double SHELF_SLACK = 1.4;

}  // namespace

Rect2 TextureAtlas::Region::uv_rect() const {
    constexpr double INV = 1.0 / ATLAS_PAGE_SIZE;
    return Rect2(x * INV, y * INV, width * INV, height * INV);
}

bool TextureAtlas::holds(const TextureOptions& options, int width, int height) {
    return options.filter == TextureFilter::LINEAR && !options.mipmaps && !options.repeat && width > 0 &&
           height > 0 && width <= MAX_SIDE && height <= MAX_SIDE;
}

void TextureAtlas::_reset(Page& page) {
    // The white block keeps the corner, as on glyph pages.
    page.shelves.assign(1, Shelf{0, ATLAS_WHITE_SIZE, ATLAS_WHITE_SIZE});
    page.bottom = ATLAS_WHITE_SIZE;
    page.live = 0;
}

bool TextureAtlas::_fit(Page& page, int w, int h, int& x, int& y) {
    for (Shelf& s : page.shelves) {
        // An image 20 high is 22 with its gutters and takes shelves 22 to 30 high (22 * 1.4 =
        // 30.8).
        if (s.height >= h && s.height <= h * SHELF_SLACK && s.x + w <= ATLAS_PAGE_SIZE) {
            x = s.x;
            y = s.y;
            s.x += w;
            return true;
        }
    }
    if (page.bottom + h > ATLAS_PAGE_SIZE) return false;
    page.shelves.push_back({page.bottom, h, w});
    x = 0;
    y = page.bottom;
    page.bottom += h;
    return true;
}

TextureAtlas::Region TextureAtlas::allocate(int width, int height) {
    Region region;
    const int w = width + 2 * GUTTER;
    const int h = height + 2 * GUTTER;
    // Sizes no empty page could take come back unplaced, so the _fit on a fresh page below can't
    // fail.
    if (width <= 0 || height <= 0 || w > ATLAS_PAGE_SIZE || h > ATLAS_PAGE_SIZE - ATLAS_WHITE_SIZE) return region;
    int x = 0;
    int y = 0;
    int page = 0;
    while (page < page_count() && !_fit(_pages[static_cast<std::size_t>(page)], w, h, x, y)) ++page;
    if (page == page_count()) {
        _reset(_pages.emplace_back());
        _fit(_pages.back(), w, h, x, y);
    }
    ++_pages[static_cast<std::size_t>(page)].live;
    region.page = page;
    region.x = x + GUTTER;
    region.y = y + GUTTER;
    region.width = width;
    region.height = height;
    return region;
}

void TextureAtlas::release(const Region& region) {
    if (!region.placed() || region.page >= page_count()) return;
    Page& page = _pages[static_cast<std::size_t>(region.page)];
    // The emptied page stays in the vector, so page numbers in other regions remain valid.
    if (--page.live <= 0) _reset(page);
}

}  // namespace zk
