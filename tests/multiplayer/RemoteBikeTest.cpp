// Another player's ghost bike: when it shows, where it draws its bike and name tag, and that it
// passes behind the local bike.
#include "multiplayer/RemoteBike.h"

#include "data/catalogue/ContentDefs.h"
#include "engine/core/SceneTree.h"
#include "engine/render/RecordingBackend.h"
#include "engine/render/Viewport.h"
#include "engine/scene/Renderer.h"
#include "vehicles/MotorcycleVisual.h"

#include <gtest/gtest.h>

#include <memory>

namespace zk {
namespace {

// The slot is 2 although the bikes below are set up with 3 and 4, and they are still expected to
// take the state. Handing each bike the sample of its own slot is thus left to the caller.
NetInterpolator::Sample state_at(Vec2 pos, int flags = 0) {
    NetInterpolator::Sample s;
    s.entry.slot = 2;
    s.entry.flags = flags;
    s.entry.pose.pos = pos;
    s.entry.pose.rot = -0.2;
    s.entry.pose.rear_comp = 0.3;
    return s;
}

struct RemoteBike_ : ::testing::Test {
    SceneTree tree;
    std::shared_ptr<const VehicleData> rookie = std::make_shared<const VehicleData>(ContentDefs::vehicles().front());
    RemoteBike* bike = tree.root()->make_child<RemoteBike>();

    // The draw list is read only after such a pass, so a test calls this after apply and before
    // looking at what was drawn.
    void render() {
        Renderer renderer(std::make_unique<RecordingBackend>());
        renderer.draw(*tree.root(), Viewport::size());
    }
};

TEST_F(RemoteBike_, IsAHiddenTranslucentGhostBehindTheLocalBikeUntilItsFirstState) {
    bike->setup(3, "Bel", rookie);
    EXPECT_EQ(bike->name(), "Remote3");
    EXPECT_EQ(bike->slot(), 3);
    EXPECT_FALSE(bike->is_visible());
    EXPECT_DOUBLE_EQ(bike->modulate().a, 0.6);
    // The ghost must lie at least two layers below DRAW_ORDER, because the layer directly under
    // the local bike has to stay in front of it too.
    EXPECT_LT(bike->z_index(), MotorcycleVisual::DRAW_ORDER - 1) << "behind the local bike and its effects";
    ASSERT_TRUE(bike->stats());
    EXPECT_DOUBLE_EQ(bike->stats()->wheel_radius, VehicleStats::from_data(*rookie).wheel_radius) << "no upgrades online";
}

TEST_F(RemoteBike_, ShowsWhileThePlayerIsInTheRace) {
    bike->setup(3, "Bel", rookie);
    struct Step {
        std::optional<NetInterpolator::Sample> state;
        bool visible;
    };
    // The steps run in order on one bike, so each starts from the visibility the last one left. A
    // bike hidden by a disconnection must show again with the next state, a crash must not hide
    // it, and an empty sample, which the interpolator gives for a slot without samples, must.
    const Step steps[] = {{state_at({100.0, 0.0}), true},
                          {state_at({120.0, 0.0}, NetCodec::FLAG_DISCONNECTED), false},
                          {state_at({140.0, 0.0}, NetCodec::FLAG_CRASHED), true},
                          {std::nullopt, false}};
    for (const Step& step : steps) {
        bike->apply(step.state);
        EXPECT_EQ(bike->is_visible(), step.visible);
    }
}

TEST_F(RemoteBike_, DrawsTheBikeAtTheStateAndTheNameTagAboveIt) {
    bike->setup(3, "Bel", rookie);
    const Vec2 at{2000.0, 300.0};
    bike->apply(state_at(at));
    render();
    const Rect2 drawn = bike->draw_list().bounds();
    ASSERT_FALSE(bike->draw_list().empty());
    EXPECT_TRUE(drawn.has_point(at));
    // Y grows downward, so the top edge of the bounds is the smallest y. The limits on x below
    // keep the whole drawing between 1850 and 2150, so that a part left behind at the origin would
    // stretch the bounds and fail.
    EXPECT_LT(drawn.position.y, at.y - RemoteBike::TAG_RISE - 10.0) << "the tag stands over the bike";
    EXPECT_GT(drawn.position.x, at.x - 150.0);
    EXPECT_LT(drawn.end().x, at.x + 150.0);

    // Without vehicle data there are no stats to draw from, and the name tag is left out as well,
    // even though a state has been applied.
    RemoteBike* unknown = tree.root()->make_child<RemoteBike>();
    unknown->setup(4, "Cas", nullptr);
    unknown->apply(state_at(at));
    render();
    EXPECT_FALSE(unknown->stats());
    EXPECT_TRUE(unknown->draw_list().empty()) << "a bike the catalogue lacks draws nothing";
}

}  // namespace
}  // namespace zk
