/*
 * Packs glyph coverage bitmaps into texture pages by shelves, rows of fixed height that fill from
 * left to right. add() takes the first shelf with room, else starts one under the others, on a new
 * page if need be, then uploads the pixels and returns their place. Glyphs go to the last page
 * alone, and none is moved or removed later.
 */
#include "engine/text/GlyphAtlas.h"

#include "engine/render/DrawList.h"

namespace zk {

namespace {

constexpr int PADDING = 1;  // px of clear border, so filtering never bleeds a neighbour in
// A glyph joins a shelf up to this much taller than itself, which keeps shelves tight.
constexpr double SHELF_SLACK = 1.4;

}  // namespace

GlyphAtlas& GlyphAtlas::shared() {
    static GlyphAtlas atlas;
    return atlas;
}

void GlyphAtlas::_open_page() {
    // Transparent white, so filtering at glyph edges fades to white and not to black.
    Image image(ATLAS_PAGE_SIZE, ATLAS_PAGE_SIZE, Color{1.0, 1.0, 1.0, 0.0});
    for (int y = 0; y < ATLAS_WHITE_SIZE; ++y) {
        for (int x = 0; x < ATLAS_WHITE_SIZE; ++x) image.set_pixel(x, y, Color{1.0, 1.0, 1.0, 1.0});
    }
    auto page = Texture::create(std::move(image), TextureOptions{TextureFilter::LINEAR, false, false});
    page->set_serves_plain_color(true);
    _pages.push_back(std::move(page));
    _shelves.clear();
    // Order is y, height, x: the strip beside the white corner becomes the first shelf, its x past
    // the corner so that no glyph overwrites it.
    _shelves.push_back({0, ATLAS_WHITE_SIZE + PADDING, ATLAS_WHITE_SIZE + PADDING});
    _bottom = ATLAS_WHITE_SIZE + PADDING;
}

AtlasGlyph GlyphAtlas::add(const std::uint8_t* coverage, int width, int height, int pitch, Vec2 offset) {
    AtlasGlyph glyph;
    glyph.offset = offset;
    const int w = width + PADDING;
    const int h = height + PADDING;
    if (width <= 0 || height <= 0 || w > ATLAS_PAGE_SIZE || h > ATLAS_PAGE_SIZE) return glyph;
    if (_pages.empty()) _open_page();

    Shelf* shelf = nullptr;
    for (Shelf& s : _shelves) {
        // For h = 10 a shelf 10 to 15 high will do (10 * 1.4 + 1); the first match wins, not the
        // tightest.
        if (s.height >= h && s.height <= h * SHELF_SLACK + PADDING && s.x + w <= ATLAS_PAGE_SIZE) {
            shelf = &s;
            break;
        }
    }
    if (shelf == nullptr) {
        // A new page resets _shelves and _bottom, so this must run before the shelf is placed.
        if (_bottom + h > ATLAS_PAGE_SIZE) _open_page();
        _shelves.push_back({_bottom, h, 0});
        _bottom += h;
        shelf = &_shelves.back();
    }
    Image pixels(width, height, Color{1.0, 1.0, 1.0, 0.0});
    std::uint8_t* out = pixels.data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Only alpha, the fourth byte, is set; colour stays white from the fill.
            out[(static_cast<std::size_t>(y) * width + x) * 4 + 3] = coverage[static_cast<std::size_t>(y) * pitch + x];
        }
    }
    const std::shared_ptr<Texture>& page = _pages.back();
    page->write(pixels, shelf->x, shelf->y);
    constexpr double INV = 1.0 / ATLAS_PAGE_SIZE;
    glyph.page = page;
    glyph.uv = Rect2(shelf->x * INV, shelf->y * INV, width * INV, height * INV);
    glyph.size = Vec2(width, height);
    shelf->x += w;
    return glyph;
}

}  // namespace zk
