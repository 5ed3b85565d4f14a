// The level clock.
#include "game/level/Timer.h"

#include "game/level/GameMenu.h"
#include "tests/TestKit.h"

namespace orc {
namespace {

using test::Level;

// The cases sit around the changes in the format: seconds below ten get a leading zero, 10.0 does
// not, and ten minutes give two digits before the colon.
TEST(Timer, ShowsTheTimeAndHandsItToTheHub) {
    struct Case {
        float at;
        const char* shown;
    };
    for (Case c : {Case{65.7f, "1:05"}, Case{9.5f, "0:09"}, Case{10.0f, "0:10"}, Case{600.0f, "10:00"}}) {
        Level l({{"5", "level_campaign"}}, "5");
        l.frames(1);
        Timer* clock = l.find("TIMER")->get<Timer>();
        clock->Timer_ = c.at;
        // A frame of length zero updates the clock without adding time, so the text and TIME come
        // from exactly c.at. 65.7 must show 1:05, because the part of a second is cut and not
        // rounded.
        l.frames(1, 0.0);
        EXPECT_EQ(l.text("TIMER"), c.shown) << c.at;
        EXPECT_FLOAT_EQ(GameMenu::of(*l.rt)->TIME, c.at);
        // The minute and second fields must join up to the whole seconds again: 65.7 gives 1 * 60
        // + 5 = 65.
        EXPECT_EQ(clock->m * 60 + clock->s, static_cast<int>(c.at));
    }
}

TEST(Timer, AStartBelowZeroBecomesZeroAndLowersTheBarricadeOnce) {
    Level l({{"5", "level_campaign"}}, "5");
    Timer* clock = l.find("TIMER")->get<Timer>();
    clock->Timer_ = -5.0f;
    const float y = l.find("baricade")->transform().position().y;
    l.frames(1, 0.1);
    EXPECT_EQ(clock->Timer_, 0.0f);
    EXPECT_FLOAT_EQ(l.find("baricade")->transform().position().y, y - 0.2f);
    EXPECT_EQ(l.text("TIMER"), "0:00");
    l.frames(1, 0.1);
    // The first frame only lifted -5 to zero and did not count its own 0.1, so the clock reads 0.1
    // after two such frames. The barricade is compared with the same start height again, since a
    // second drop would put it at y - 0.4.
    EXPECT_FLOAT_EQ(clock->Timer_, 0.1f);
    EXPECT_FLOAT_EQ(l.find("baricade")->transform().position().y, y - 0.2f);
}

TEST(Timer, OnlyTheMainClockMovesTheBarricade) {
    Level l({{"5", "level_campaign", {{"\"main\": true", "\"main\": false"}}}}, "5");
    Timer* clock = l.find("TIMER")->get<Timer>();
    clock->Timer_ = -5.0f;
    const float y = l.find("baricade")->transform().position().y;
    l.frames(1, 0.1);
    EXPECT_FLOAT_EQ(l.find("baricade")->transform().position().y, y);
}

TEST(Timer, StandsStillWhileItsObjectIsOffAndDuringAPause) {
    Level l({{"5", "level_campaign"}}, "5");
    l.frames(1);
    Object* timer = l.find("TIMER");
    timer->setActive(false);
    l.run(1.0);
    // The one frame before the switch-off counted 1/60; the 60 frames of run(1.0) with the object
    // off must add nothing.
    EXPECT_FLOAT_EQ(timer->get<Timer>()->Timer_, 1.0f / 60.0f);
    timer->setActive(true);
    l.run(1.0);
    const float counted = timer->get<Timer>()->Timer_;
    EXPECT_NEAR(counted, 1.0f + 1.0f / 60.0f, 1e-3f);
    l.tap("b_pause");
    l.run(3.0);
    EXPECT_NEAR(timer->get<Timer>()->Timer_, counted + 1.0f / 60.0f, 1e-5f) << "only the tap frame counts";
    EXPECT_FLOAT_EQ(GameMenu::of(*l.rt)->TIME, timer->get<Timer>()->Timer_);
}

} // namespace
} // namespace orc
