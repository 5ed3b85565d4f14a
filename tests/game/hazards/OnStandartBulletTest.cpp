// Standard bullets: straight flight, the downward ray test and the two lifetimes.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "tests/TestKit.h"

namespace orc {
namespace {

using test::Sandbox;

/// Fires a copy of the bullet template at `at`, heading along +z.
Object* fire(Sandbox& s, const Vec3& at) {
    // Starting from the first object gives instantiate() an object in any case; a later match on
    // the name replaces it, and the last match wins.
    Object* t = s.rt->allObjects()[0];
    for (Object* o : s.rt->allObjects())
        if (o->name == "StandartBullet") t = o;
    return s.rt->instantiate(t, at, Quat(1, 0, 0, 0));
}

TEST(OnStandartBullet, OverGroundOnlyItLastsTenSeconds) {
    Sandbox s("hz_bullet");
    // The fixture's bullet has speed 0, so it hangs over one spot and the ray meets the same thing
    // in every frame.
    fire(s, {0, 0.9f, 0});
    s.until(9.9f);
    ASSERT_EQ(s.count("StandartBullet(Clone)"), 1u);
    EXPECT_FLOAT_EQ(s.find("StandartBullet(Clone)")->transform().position().y, 0.9f);
    s.until(10.05f);
    EXPECT_EQ(s.count("StandartBullet(Clone)"), 0u);
}

TEST(OnStandartBullet, FliesStraightAtItsSpeed) {
    Sandbox s("hz_bullet", {{"\"speed\": 0", "\"speed\": 4"}});
    fire(s, {0, 0.9f, -10});
    s.frame(); // start-up and first step
    // Taken after the first step, so that 60 more steps of 4/60 add up to exactly 4 units.
    const float z0 = s.find("StandartBullet(Clone)")->transform().position().z;
    s.frames(60);
    EXPECT_NEAR(s.find("StandartBullet(Clone)")->transform().position().z - z0, 4.0f, 1e-3);
}

TEST(OnStandartBullet, OverAnObstacleItSinksEveryFrameAndGoesASecondLater) {
    Sandbox s("hz_bullet");
    fire(s, {5, 0.9f, 0});
    s.frame();
    Object* b = s.find("StandartBullet(Clone)");
    ASSERT_NE(b, nullptr);
    const float firstSink = s.rt->time();
    EXPECT_NEAR(b->transform().position().y, 0.7f, 1e-5);
    s.frames(3);
    EXPECT_NEAR(b->transform().position().y, 0.1f, 1e-4) << "0.2 per frame, not per second";
    // The second runs from the first sink. The bullet goes on sinking in each frame after it, and
    // those frames must not push its end further away.
    s.until(firstSink + 0.98f);
    EXPECT_EQ(s.count("StandartBullet(Clone)"), 1u);
    s.until(firstSink + 1.02f);
    EXPECT_EQ(s.count("StandartBullet(Clone)"), 0u);
}

TEST(OnStandartBullet, OverTheShieldItDropsOutOfPlayAtOnce) {
    Sandbox s("hz_bullet");
    fire(s, {-5, 0.9f, 0});
    s.frame();
    Object* b = s.find("StandartBullet(Clone)");
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->transform().position().y, -15.0f);
    // One second of life plus two frames of slack for start-up and removal.
    s.until(1.0f + 2.0f * static_cast<float>(Sandbox::kDt));
    EXPECT_EQ(s.count("StandartBullet(Clone)"), 0u);
}

TEST(OnStandartBullet, RaySeesOnlyTheNearestHitWithinItsReach) {
    struct Case {
        const char* what;
        Vec3 at;
        bool sinks;
    };
    // The first case checks that ground hides a box under it, the second and third the ray's reach
    // up and down, and the last that a ray with no hit changes nothing.
    for (Case c : {Case{"ground above a buried box", {10, 0.9f, 0}, false},
                   Case{"a box more than 5 above", {30, 0.9f, 0}, false},
                   Case{"a box within 15 below", {40, 0.9f, 0}, true}, Case{"nothing at all", {60, 0.9f, 0}, false}}) {
        Sandbox s("hz_bullet");
        fire(s, c.at);
        s.frames(2);
        Object* b = s.find("StandartBullet(Clone)");
        ASSERT_NE(b, nullptr) << c.what;
        // 0.85 lies between the starting height of 0.9 and the 0.7 left by a single sink, so one
        // sink is enough to show.
        EXPECT_EQ(b->transform().position().y < 0.85f, c.sinks) << c.what;
    }
}

} // namespace
} // namespace orc
