// Towers: hidden until woken, rising at 3 units per second behind a puff of smoke, then firing
// at a steady rate; where each kind's shot starts; the model that trails the tower's turns.
#include <gtest/gtest.h>

#include "game/hazards/SkinRotate.h"
#include "game/hazards/StandartBullet.h"
#include "game/hazards/Tower.h"
#include "tests/TestKit.h"

namespace orc {
namespace {

using test::Sandbox;

// Looks the tower up afresh on each call. It needs an object named exactly "Tower", so the test
// that renames the tower works on the object instead.
Tower* tower(Sandbox& s) { return s.find("Tower")->get<Tower>(); }

TEST(Tower, NeverWokenStaysDownAndNeverFires) {
    Sandbox s("hz_tower");
    s.until(20.0f);
    EXPECT_FLOAT_EQ(s.find("Tower")->transform().position().y, -3.0f);
    EXPECT_EQ(s.count("Shot(Clone)"), 0u);
    // The states seen in these tests are 0 for waiting, 1 for rising and 2 for up and firing.
    EXPECT_EQ(tower(s)->active, 0);
}

TEST(Tower, BasePiecesStayWhileTheRestSinks) {
    Sandbox s("hz_tower");
    s.frame();
    // The skin is still a child here and goes down with the tower: 0.5 above it, less 3, is -2.5.
    EXPECT_FLOAT_EQ(s.find("skin")->transform().position().y, -2.5f);
    for (const char* name : {"Tower_Base2_2", "Tower_Base2_3"}) {
        Object* base = s.find(name);
        ASSERT_NE(base, nullptr);
        // The two base pieces leave the tower, as children would be carried down with it. They
        // stay just above the ground, between 0 and 0.05.
        EXPECT_EQ(base->parent(), nullptr) << name;
        EXPECT_LT(base->transform().position().y, 0.05f) << name;
        EXPECT_GT(base->transform().position().y, 0.0f) << name;
    }
}

TEST(Tower, RisesBehindSmokeAndFiresInTheFrameOfArrival) {
    Sandbox s("hz_tower");
    s.frame();
    // The wake-up happens inside send(): the state and the smoke are checked before another frame
    // has run.
    s.rt->send(s.find("Tower"), "Activate");
    EXPECT_EQ(tower(s)->active, 1);
    ASSERT_EQ(s.count("Smoke(Clone)"), 1u);
    EXPECT_FLOAT_EQ(s.find("Smoke(Clone)")->transform().position().y, 0.5f) << "whatever StartY is";
    const float woke = s.rt->time();
    ASSERT_TRUE(s.runUntil([&] { return tower(s)->active == 2; }));
    EXPECT_NEAR(s.rt->time() - woke, 1.0f, 2.0f * Sandbox::kDt) << "3 units at 3 units per second";
    // Exactly 0, although the last step of the rise need not end there: the tower is set to ground
    // level on arrival.
    EXPECT_FLOAT_EQ(s.find("Tower")->transform().position().y, 0.0f);
    EXPECT_EQ(s.count("Shot(Clone)"), 1u);
    // The skin follows from the next frame on, detached.
    ASSERT_NE(s.find("skin")->get<SkinRotate>(), nullptr);
    EXPECT_EQ(s.find("skin")->get<SkinRotate>()->speed, 15);
}

TEST(Tower, RateOfFireDropsTheOvershoot) {
    // 0.51 lies between 30 frames (0.5 s) and 31 frames (0.517 s), well away from both, so
    // rounding cannot change the frame in which the shot falls.
    Sandbox s("hz_tower", {{"\"AtkSpd\": 1", "\"AtkSpd\": 0.51"}});
    s.frame();
    s.rt->send(s.find("Tower"), "Activate");
    ASSERT_TRUE(s.runUntil([&] { return s.count("Shot(Clone)") == 1; }));
    const float first = s.rt->time();
    ASSERT_TRUE(s.runUntil([&] { return s.count("Shot(Clone)") == 2; }));
    // 30 frames make 0.5 s, not more than 0.51; the 31st frame fires.
    EXPECT_NEAR(s.rt->time() - first, 31.0 * Sandbox::kDt, 1e-3);
}

TEST(Tower, RateOfZeroFiresEveryFrame) {
    Sandbox s("hz_tower", {{"\"AtkSpd\": 1", "\"AtkSpd\": 0"}});
    s.frame();
    s.rt->send(s.find("Tower"), "Activate");
    ASSERT_TRUE(s.runUntil([&] { return s.count("Shot(Clone)") == 1; }));
    s.frames(10);
    // The shot of the arrival frame and one for each of the ten frames after it. This also needs
    // the shots to live longer than ten frames.
    EXPECT_EQ(s.count("Shot(Clone)"), 11u);
}

TEST(Tower, AimsAtTheHeroAndStartsEachKindOfShotInItsPlace) {
    struct Case {
        const char* name;
        bool ahead;
    };
    for (Case c : {Case{"SplashTower", false}, Case{"SlowTower", false}, Case{"MineTower", false},
                   Case{"splashtower", true}, Case{"SlowTower2", true}, Case{"LaserTower", true}}) {
        // The first edit gives the tower the name under test, which decides where the shot starts.
        // The second moves the hero to +x, so that a tower that failed to aim would put its shot
        // on the wrong axis.
        Sandbox s("hz_tower",
                  {{"\"name\": \"Tower\", \"position\"", std::string("\"name\": \"") + c.name + "\", \"position\""},
                   {"\"name\": \"Hero\", \"position\": [0, 0, 5]", "\"name\": \"Hero\", \"position\": [5, 0, 0]"}});
        Object* t = s.find(c.name);
        ASSERT_NE(t, nullptr) << c.name;
        s.frame();
        s.rt->send(t, "Activate");
        ASSERT_TRUE(s.runUntil([&] { return s.count("Shot(Clone)") == 1; })) << c.name;
        const Vec3 at = s.find("Shot(Clone)")->transform().position();
        // Turned toward the hero at +x, so "ahead" is +x.
        EXPECT_NEAR(at.x, c.ahead ? 0.9f : 0.0f, 1e-4) << c.name;
        EXPECT_NEAR(at.y, 0.9f, 1e-4) << c.name;
        EXPECT_NEAR(at.z, 0.0f, 1e-4) << c.name;
        // The shot takes the tower's heading, also when it starts right above the tower: facing +x
        // is a y angle of 90.
        EXPECT_NEAR(s.find("Shot(Clone)")->transform().eulerAngles().y, 90.0f, 1e-3) << c.name;
    }
}

TEST(Tower, StartAboveGroundSnapsDownAfterTheWake) {
    // A start at 2 is already past ground level, so the first frame awake counts as the arrival
    // and there is no rise.
    Sandbox s("hz_tower", {{"\"StartY\": -3", "\"StartY\": 2"}});
    s.frame();
    s.rt->send(s.find("Tower"), "Activate");
    s.frame();
    EXPECT_EQ(tower(s)->active, 2);
    EXPECT_FLOAT_EQ(s.find("Tower")->transform().position().y, 0.0f);
}

TEST(Tower, WithoutSmokeOrSkinOrBulletItStillRises) {
    // All three are taken away at once, so each has to be skipped on its own without stopping the
    // rise.
    Sandbox s("hz_tower", {{"\"name\": \"Smoke\"", "\"name\": \"NoSmoke\""},
                           {"\"name\": \"skin\"", "\"name\": \"model\""},
                           {"\"bullet\": {\"ref\": \"shot\"}", "\"bullet\": null"}});
    s.frame();
    s.rt->send(s.find("Tower"), "Activate");
    // The rise takes 1 s and the rate is one shot per second, so by 3 s a tower with a bullet
    // would have fired.
    s.until(3.0f);
    EXPECT_EQ(tower(s)->active, 2);
    EXPECT_EQ(s.count("Shot(Clone)"), 0u);
}

TEST(SkinRotate, FollowsPositionExactlyAndTurnsPartWay) {
    // A rate of 100 s leaves only the arrival shot, so no further shots come up while the skin is
    // being watched.
    Sandbox s("hz_tower", {{"\"AtkSpd\": 1", "\"AtkSpd\": 100"}});
    s.frame();
    s.rt->send(s.find("Tower"), "Activate");
    ASSERT_TRUE(s.runUntil([&] { return tower(s)->active == 2; }));
    s.frame(); // the follower's start-up: it leaves the tower
    Object* skin = s.find("skin");
    EXPECT_EQ(skin->parent(), nullptr);
    Object* t = s.find("Tower");
    t->transform().setPosition({2, 0, 0});
    t->transform().setEulerAngles({0, 90, 0});
    const float before = skin->transform().eulerAngles().y;
    s.frame();
    // Compared exactly, because the position is taken over whole in one frame; only the rotation
    // is eased.
    EXPECT_EQ(skin->transform().position(), Vec3(2, 0, 0));
    const float after = skin->transform().eulerAngles().y;
    // 15 x 1/60 = a quarter of the remaining turn (as a blend of rotations).
    EXPECT_GT(after - before, 10.0f);
    // A quarter of 90 degrees is about 22.5, and the wide bounds allow for the kind of blend.
    EXPECT_LT(after - before, 40.0f);
    s.frames(60);
    // Three quarters of the gap stay after each frame, so after 60 frames nothing measurable is
    // left of it.
    EXPECT_NEAR(skin->transform().eulerAngles().y, 90.0f, 0.1f);
}

TEST(SkinRotate, StaysPutOnceTheFollowedObjectIsGone) {
    Sandbox s("hz_tower");
    s.frame();
    s.rt->send(s.find("Tower"), "Activate");
    ASSERT_TRUE(s.runUntil([&] { return tower(s)->active == 2; }));
    // The second frame matters: the skin must have left the tower before the tower is destroyed,
    // or it would go with its parent.
    s.frames(2);
    Object* skin = s.find("skin");
    const Vec3 was = skin->transform().position();
    s.rt->destroy(s.find("Tower"));
    s.frames(5);
    EXPECT_EQ(skin->transform().position(), was);
}

TEST(StandartBullet, OnlyTheExactNamesFireFromAbove) {
    // The whole name has to match. Another case, a trailing space, the "(Clone)" ending and an
    // empty name all count as different.
    for (const char* n : {"SplashTower", "SlowTower", "MineTower"}) EXPECT_TRUE(StandartBullet::firesFromAbove(n)) << n;
    for (const char* n : {"splashtower", "SlowTower ", "MineTower(Clone)", "Tower", ""})
        EXPECT_FALSE(StandartBullet::firesFromAbove(n)) << n;
}

} // namespace
} // namespace orc
