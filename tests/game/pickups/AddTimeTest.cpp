// The slow-motion bonus: the game eases down to about half speed and back.
#include "game/pickups/AddTime.h"

#include <algorithm>

#include "game/level/GameMenu.h"
#include "tests/TestKit.h"

namespace orc {
namespace {

using test::Level;

// Half speed throughout would need 10 real seconds for 5 game seconds; the easing at both ends
// runs faster, which brings it down to about 9.
TEST(AddTime, TheClockAdvancesAboutFiveSecondsInAboutNineRealOnes) {
    Level l({{"5", "level_campaign"}}, "5");
    l.frames(1);
    l.touchHero("BONUS_time(Clone)");
    l.frames(1);
    const float clock = GameMenu::of(*l.rt)->TIME;
    const double real = l.rt->realTime();
    float lowest = 1.0f;
    // The effect is not on the hero at once, so the first 0.1 s keeps the loop going until it has
    // had time to appear.
    while (l.find("Hero")->get<AddTime>() || l.rt->realTime() - real < 0.1) {
        l.frames(1);
        lowest = std::min(lowest, l.rt->timeScale());
        // Ends the test if the effect never leaves, instead of looping forever.
        ASSERT_LT(l.rt->realTime() - real, 20.0);
    }
    const double realSpent = l.rt->realTime() - real;
    EXPECT_NEAR(realSpent, 9.0, 0.6);
    EXPECT_NEAR(GameMenu::of(*l.rt)->TIME - clock, 5.0f, 0.1f);
    EXPECT_NEAR(lowest, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(l.rt->timeScale(), 1.0f);
}

// Pausing sets the scale to 0 and playing sets it to exactly 1, so the effect has to ease down
// again from there. One frame later the scale is between 0.95 and 1, not back at one half.
TEST(AddTime, APauseFreezesItAndResumingSlowsDownAgainFromOne) {
    Level l({{"5", "level_campaign"}}, "5");
    l.frames(1);
    l.touchHero("BONUS_time(Clone)");
    l.frames(1);
    l.run(2.0);
    // Two seconds must be enough to reach the slow phase, or the pause would not interrupt a
    // slowed game.
    ASSERT_LT(l.rt->timeScale(), 0.55f);
    l.tap("b_pause"); // the tap frame still runs at the old scale
    const float left = l.find("Hero")->get<AddTime>()->timer;
    l.run(5.0);
    EXPECT_EQ(l.rt->timeScale(), 0.0f);
    EXPECT_FLOAT_EQ(l.find("Hero")->get<AddTime>()->timer, left) << "paused: no game time passes";
    l.tap("b_play");
    EXPECT_EQ(l.rt->timeScale(), 1.0f);
    l.frames(1);
    EXPECT_LT(l.rt->timeScale(), 1.0f);
    EXPECT_GT(l.rt->timeScale(), 0.95f);
    l.run(1.5);
    EXPECT_NEAR(l.rt->timeScale(), 0.5f, 0.02f);
}

// Both effects work on the one global time scale. Their easing back up must not add up to more
// than 1, and the scale must be 1 once both are gone.
TEST(AddTime, TwoSlowMotionsKeepTheCapAtOne) {
    Level l({{"5", "level_campaign"}}, "5");
    l.frames(1);
    Object* second = l.rt->instantiate(l.find("BONUS_time(Clone)"));
    second->name = "BONUS_time(Clone)";
    l.touchHero("BONUS_time(Clone)");
    second->transform().setPosition(l.find("Hero")->transform().position() + Vec3(0, 0.5f, 0));
    l.frames(1);
    float highest = 0.0f;
    // 900 frames, far more than the roughly nine seconds one effect lasts, so both have ended by
    // the final checks.
    for (int i = 0; i < 60 * 15; ++i) {
        l.frames(1);
        highest = std::max(highest, l.rt->timeScale());
    }
    EXPECT_LE(highest, 1.0f);
    EXPECT_FLOAT_EQ(l.rt->timeScale(), 1.0f);
    EXPECT_EQ(l.find("Hero")->get<AddTime>(), nullptr);
}

} // namespace
} // namespace orc
