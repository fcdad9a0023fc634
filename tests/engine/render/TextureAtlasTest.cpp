/*
 * Checks how the atlas packs images into pages, takes space back and chooses which textures it
 * accepts. Placement is judged by footprints, gutter included, so two images whose gutters overlap
 * count as colliding. Each test builds its own atlas, so pages and positions start afresh and can
 * be compared exactly.
 */
#include "engine/render/TextureAtlas.h"

#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

#include <vector>

namespace zk {
namespace {

// The rectangle a region takes on its page, gutter included.
Rect2 footprint(const TextureAtlas::Region& r) {
    constexpr int G = TextureAtlas::GUTTER;
    // A region's x and y are the corner of the image itself, so the origin moves back by G and
    // each side grows by G at both ends.
    return Rect2(r.x - G, r.y - G, r.width + 2 * G, r.height + 2 * G);
}

TEST(TextureAtlas, PlacesImagesApartInsideThePageAndClearOfTheWhiteBlock) {
    TextureAtlas atlas;
    std::vector<TextureAtlas::Region> placed;
    // Widths run from 40 to 99 and heights from 40 to 103 in steps of 7, so the packer meets
    // changing shapes: i = 9 asks for 49 x 103, i = 10 for 50 x 40.
    for (int i = 0; i < 300; ++i) placed.push_back(atlas.allocate(40 + i % 60, 40 + i * 7 % 70));
    const Rect2 white(0, 0, ATLAS_WHITE_SIZE, ATLAS_WHITE_SIZE);
    const Rect2 page(0, 0, ATLAS_PAGE_SIZE, ATLAS_PAGE_SIZE);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        ASSERT_TRUE(placed[i].placed());
        const Rect2 a = footprint(placed[i]);
        EXPECT_GE(a.position.x, 0.0);
        EXPECT_GE(a.position.y, 0.0);
        EXPECT_LE(a.end().x, page.end().x);
        EXPECT_LE(a.end().y, page.end().y);
        EXPECT_FALSE(a.intersects(white)) << "region " << i << " over the white block";
        for (std::size_t j = 0; j < i; ++j) {
            // Regions on different pages may share coordinates, so only pairs on one page are
            // compared.
            if (placed[j].page == placed[i].page) {
                EXPECT_FALSE(a.intersects(footprint(placed[j]))) << i << " over " << j;
            }
        }
    }
    EXPECT_GE(atlas.page_count(), 2) << "300 images of about 70 x 75 do not fit one page";
    const Rect2 uv = placed[0].uv_rect();
    EXPECT_DOUBLE_EQ(uv.position.x * ATLAS_PAGE_SIZE, placed[0].x);
    EXPECT_DOUBLE_EQ(uv.size.y * ATLAS_PAGE_SIZE, placed[0].height);
}

TEST(TextureAtlas, AFullyReleasedPageIsReusedFromTheStart) {
    TextureAtlas atlas;
    const TextureAtlas::Region a = atlas.allocate(100, 100);
    const TextureAtlas::Region b = atlas.allocate(100, 100);
    atlas.release(a);
    // One live region must keep the page from starting over; only after b and c are gone may d
    // take a's old place.
    const TextureAtlas::Region c = atlas.allocate(100, 100);
    EXPECT_FALSE(footprint(c).intersects(footprint(b))) << "b is still live";
    atlas.release(b);
    atlas.release(c);
    const TextureAtlas::Region d = atlas.allocate(100, 100);
    EXPECT_EQ(d.page, a.page);
    EXPECT_EQ(d.x, a.x);
    EXPECT_EQ(d.y, a.y);
    EXPECT_EQ(atlas.page_count(), 1);
}

TEST(TextureAtlas, HoldsOnlySmallLinearClampedTexturesWithoutMipmaps) {
    struct Case {
        TextureOptions options;
        int w, h;
        bool held;
    };
    // Each refused row departs from the first in one respect that matters: side length, filter,
    // one of the two flags, or an empty side. MAX_SIDE itself is still accepted.
    const Case cases[] = {
        {{TextureFilter::LINEAR, false, false}, 16, 16, true},
        {{TextureFilter::LINEAR, false, false}, TextureAtlas::MAX_SIDE, 1, true},
        {{TextureFilter::LINEAR, false, false}, TextureAtlas::MAX_SIDE + 1, 8, false},
        {{TextureFilter::NEAREST, false, false}, 16, 16, false},
        {{TextureFilter::LINEAR, true, false}, 16, 16, false},
        {{TextureFilter::LINEAR, false, true}, 16, 16, false},
        {{TextureFilter::LINEAR, false, false}, 0, 16, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextureAtlas::holds(c.options, c.w, c.h), c.held) << c.w << " x " << c.h;
    }
    TextureAtlas atlas;
    EXPECT_FALSE(atlas.allocate(ATLAS_PAGE_SIZE, 8).placed()) << "wider than a page with its gutter";
}

}  // namespace
}  // namespace zk
