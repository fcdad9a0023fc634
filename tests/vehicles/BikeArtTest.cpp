#include "vehicles/BikeArt.h"

#include "data/ContentDefs.h"
#include "engine/core/SceneTree.h"
#include "engine/math/MathUtil.h"
#include "engine/render/RecordingBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node2D.h"
#include "vehicles/ClassicBikeArt.h"
#include "vehicles/FxTextureStandIn.h"
#include "vehicles/RiderArt.h"
#include "vehicles/SpriteArt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>

namespace zk {
namespace {

// A canvas that runs one drawing and keeps what it drew.
class Canvas : public Node2D {
public:
    std::function<void(Canvas&)> paint;

protected:
    void draw() override {
        if (paint) paint(*this);
    }
};

bool same_color(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 1e-6 && std::abs(a.g - b.g) < 1e-6 && std::abs(a.b - b.b) < 1e-6 &&
           std::abs(a.a - b.a) < 1e-6;
}

class BikeArtTest : public ::testing::Test {
protected:
    BikeArtTest() : renderer(std::make_unique<RecordingBackend>()) {
        canvas = tree.root()->make_child<Canvas>();
        SpriteArt::set_enabled(false);
    }
    ~BikeArtTest() override { SpriteArt::set_enabled(true); }

    const DrawList& draw(std::function<void(Canvas&)> paint) {
        canvas->paint = std::move(paint);
        canvas->queue_redraw();
        renderer.draw(*tree.root(), {800, 600});
        return canvas->draw_list();
    }

    // A level bike at (400, 300) with its wheels 65 px either side.
    static BikeDrawArgs level_bike() {
        BikeDrawArgs a;
        a.cx = Transform2D::from(0.0, {400, 300});
        a.rear_pos = {335, 326};
        a.front_pos = {465, 326};
        return a;
    }

    int count_color(const DrawList& list, const Color& c) const {
        int n = 0;
        for (const DrawCommand& cmd : list.commands()) n += same_color(cmd.color, c) ? 1 : 0;
        return n;
    }
    int count_textures(const DrawList& list, std::string_view kind) const {
        std::set<const Texture*> kinds;
        for (int v = 0; v < 4; ++v) kinds.insert(FxTextureStandIn::splat(kind, v).get());
        int n = 0;
        for (const DrawCommand& cmd : list.commands()) n += kinds.contains(cmd.texture.get()) ? 1 : 0;
        return n;
    }

    SceneTree tree;
    Renderer renderer;
    Canvas* canvas = nullptr;
    VehicleData rookie;
};

TEST_F(BikeArtTest, ScratchesAndCrackFollowTheDamage) {
    const Color scratch{0.05, 0.05, 0.08, 0.6};
    const Color crack{0.04, 0.04, 0.06, 0.75};
    struct Case {
        double damage;
        int scratches;
        int cracks;
    };
    for (const Case c : {Case{0.03, 0, 0}, Case{0.04, 1, 0}, Case{0.5, 6, 0}, Case{0.51, 7, 1}, Case{1.0, 12, 1}}) {
        const BikeCondition::LostParts none;
        const BikeCondition::Look look{none, c.damage, 0.0, 0.0};
        const DrawList& list = draw([&](Canvas& ci) { BikeArt::draw(ci, rookie, level_bike(), look); });
        EXPECT_EQ(count_color(list, scratch), c.scratches) << "damage " << c.damage;
        EXPECT_EQ(count_color(list, crack), c.cracks) << "damage " << c.damage;
    }
}

TEST_F(BikeArtTest, MudSplatsFollowTheDirt) {
    struct Case {
        double dirt;
        int bike;   // both wheels and the body
        int rider;  // along the near shin
    };
    for (const Case c : {Case{0.01, 0, 0}, Case{0.5, 2 * 8 + 12, 5}, Case{1.0, 2 * 16 + 24, 9}}) {
        const BikeCondition::LostParts none;
        const BikeCondition::Look look{none, 0.0, c.dirt, 0.0};
        BikeDrawArgs args = level_bike();
        args.with_rider = false;
        EXPECT_EQ(count_textures(draw([&](Canvas& ci) { BikeArt::draw(ci, rookie, args, look); }), "mud"), c.bike)
            << "dirt " << c.dirt;
        args.with_rider = true;
        EXPECT_EQ(count_textures(draw([&](Canvas& ci) { BikeArt::draw(ci, rookie, args, look); }), "mud"),
                  c.bike + c.rider)
            << "dirt " << c.dirt;
    }
}

}  // namespace
}  // namespace zk
