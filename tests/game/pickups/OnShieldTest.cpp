// The bonus shield circles the hero for five seconds of game time.
#include "game/pickups/OnShield.h"

#include "tests/TestKit.h"

namespace orc {
namespace {

using test::Level;

// Runs the same pick-up at normal speed and under slow motion. Game time must come to 5 s both
// times, within one frame, while slow motion stretches the real time past 7 s.
TEST(OnShield, GoesFiveSecondsOfGameTimeAfterThePickUpEvenInSlowMotion) {
    for (bool slow : {false, true}) {
        Level l({{"5", "level_campaign"}}, "5");
        l.frames(1);
        if (slow) l.touchHero("BONUS_time(Clone)");
        l.touchHero("BONUS_shield(Clone)");
        l.frames(1); // picked up in this frame's physics step
        l.frames(1); // the copy's first frame: its 5 seconds start here
        ASSERT_NE(l.find("shield(Clone)"), nullptr);
        const float picked = l.rt->time();
        const double real = l.rt->realTime();
        while (l.find("shield(Clone)")) {
            l.frames(1);
            // Stops the loop if the copy outlives its 5 seconds by a whole second.
            ASSERT_LT(l.rt->time() - picked, 6.0f);
        }
        EXPECT_NEAR(l.rt->time() - picked, 5.0f, 1.0f / 60.0f + 1e-4f) << (slow ? "slow" : "normal");
        if (slow) {
            EXPECT_GT(l.rt->realTime() - real, 7.0) << "longer in real time";
        }
        EXPECT_NE(l.find("shield"), nullptr) << "the template stays";
    }
}

// The copy has to reach the hero's new place within a single frame, without trailing behind.
TEST(OnShield, FollowsTheHeroAndSpins) {
    Level l({{"5", "level_campaign"}}, "5");
    l.frames(1);
    l.touchHero("BONUS_shield(Clone)");
    l.frames(2);
    Object* copy = l.find("shield(Clone)");
    ASSERT_NE(copy, nullptr);
    const Quat before = copy->transform().rotation();
    l.find("Hero")->transform().setPosition({3, 0, -2});
    l.frames(1);
    EXPECT_LT(glm::length(copy->transform().position() - Vec3(3, 0, -2)), 1e-4f);
    // The dot product of two equal rotations is 1 or -1, since a quaternion and its negative mean
    // the same turn, hence the absolute value. Below 0.99999 the shield has turned by more than
    // about half a degree.
    EXPECT_LT(std::abs(glm::dot(before, copy->transform().rotation())), 0.99999f) << "it turned";
}

} // namespace
} // namespace orc
