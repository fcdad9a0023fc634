/*
 * Pins down how developer command-line arguments become settings. DevOptions::parse turns the
 * argument list into a plain set of fields, and malformed numbers become zero instead of stopping
 * it. WearSpec reads the comma-separated damage, dirt and blood values and puts them on a
 * BikeCondition. saves_apart works on the raw arguments and needs no parsed options.
 */
#include "dev/DevOptions.h"
#include "dev/WearSpec.h"
#include "vehicles/BikeCondition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

TEST(DevOptions, NothingGivenLeavesEveryDefault) {
    const DevOptions o = DevOptions::parse({});
    EXPECT_EQ(o.timescale, 1.0);
    // The value alone cannot tell a missing option from --timescale=1, so the flag records that it
    // was given.
    EXPECT_FALSE(o.timescale_given);
    EXPECT_EQ(o.shot_at, 3.0);
    EXPECT_EQ(o.shot_every, 0.0);
    EXPECT_EQ(o.quit_at, 0.0);
    EXPECT_TRUE(o.hide.empty());
    EXPECT_EQ(o.as_vehicle, "rookie");
    EXPECT_EQ(o.as_name, "Bot");
    EXPECT_EQ(o.as_paint, 0);
    EXPECT_EQ(o.as_suit, 0);
    EXPECT_FALSE(o.autopilot || o.autodrive || o.wheelie || o.stats || o.jitter || o.no_interp);
}

// A repeated single value replaces the earlier one, while the list options append: hud,bike
// followed by sky gives three entries. The second --cond shows the field order, with blood third.
TEST(DevOptions, LaterValuesWinWhileHideCondAndAtXAddUp) {
    const DevOptions o = DevOptions::parse({"--timescale=2", "--timescale=0.5", "--shot=a.png", "--shot=out/b.png",
                                            "--hide=hud,bike", "--hide=sky", "--cond=0.5", "--cond=1,0.25,0.75",
                                            "--at-x=100", "--at-x=2500.5", "--screen=play", "--screen=vehicles",
                                            "--online=join", "--as-look=3", "--as-look=99,99"});
    EXPECT_EQ(o.timescale, 0.5);
    EXPECT_TRUE(o.timescale_given);
    EXPECT_EQ(o.shot, "out/b.png");
    EXPECT_EQ(o.hide, (std::vector<std::string>{"hud", "bike", "sky"}));
    ASSERT_EQ(o.cond.size(), 2U);
    EXPECT_EQ(o.cond[1].blood, 0.75);
    EXPECT_EQ(o.at_x, (std::vector<double>{100.0, 2500.5}));
    EXPECT_EQ(o.screen, "vehicles");
    EXPECT_EQ(o.online, "join");
    EXPECT_EQ(o.as_paint, 99) << "clamped later, to the paint table";
    EXPECT_EQ(o.as_suit, 99);
}

// A number must fill the whole text: 2s gives 0, not 2, while 1e1 is read as 10. A negative time
// is kept as it is, but a negative look index becomes 0.
TEST(DevOptions, SwitchesCountOnlyExactlyAndNumbersThatAreNotNumbersAreZero) {
    const DevOptions o = DevOptions::parse({"--bots", "--stats=1", "--jitter", "--quit-at=soon", "--pause-at=-2",
                                            "--crash-at=1e1", "--as-look=x,-4", "--shot-every=2s"});
    EXPECT_FALSE(o.autopilot) << "--bots is not --bot";
    EXPECT_FALSE(o.stats);
    EXPECT_TRUE(o.jitter);
    EXPECT_EQ(o.quit_at, 0.0);
    EXPECT_EQ(o.pause_at, -2.0);
    EXPECT_EQ(o.crash_at, 10.0);
    EXPECT_EQ(o.as_paint, 0);
    EXPECT_EQ(o.as_suit, 0) << "no negative look index";
    EXPECT_EQ(o.shot_every, 0.0);
}

TEST(DevOptions, OnlyPlacedBikesAndBotsSaveApart) {
    // --race also appears in the last case, which is false, so it is --near-finish that decides
    // here.
    EXPECT_TRUE(DevOptions::saves_apart({"--race", "--near-finish"}));
    EXPECT_TRUE(DevOptions::saves_apart({"--online=host"}));
    EXPECT_TRUE(DevOptions::saves_apart({"--online=join"}));
    EXPECT_FALSE(DevOptions::saves_apart({"--online=other", "--at-x=300", "--race"}));
}

TEST(WearSpec, MissingValuesCountAsZeroAndTheWearLandsOnTheCondition) {
    struct Case {
        const char* text;
        double damage, dirt, blood;
        std::size_t lost;
    };
    // The lost parts follow the damage alone: none at 0, three at 0.5 and every part at 1. An
    // empty or unreadable field counts as 0 without shifting the ones after it, so ,0.3 is dirt
    // only.
    const Case cases[] = {
        {"0.5", 0.5, 0.0, 0.0, 3},
        {"1,1,1", 1.0, 1.0, 1.0, BikeCondition::PARTS.size()},
        {",0.3", 0.0, 0.3, 0.0, 0},
        {"junk,2,-1", 0.0, 1.0, 0.0, 0},  // the condition keeps each within 0..1
        {"", 0.0, 0.0, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        BikeCondition condition;
        // With adding instead of setting, the first case would end at 0.6 dirt instead of 0, and
        // ,0.3 at 0.9.
        condition.add_dirt(0.6);  // set, not added to
        WearSpec::parse(c.text).apply_to(condition);
        EXPECT_DOUBLE_EQ(condition.damage(), c.damage);
        EXPECT_DOUBLE_EQ(condition.dirt(), c.dirt);
        EXPECT_DOUBLE_EQ(condition.blood(), c.blood);
        EXPECT_EQ(condition.lost().size(), c.lost);
    }
}

}  // namespace
}  // namespace zk
