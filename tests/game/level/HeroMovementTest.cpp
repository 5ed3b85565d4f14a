// The hero walking under the joystick, the joystick side, and the camera carrier.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/core/Runtime.h"
#include "engine/input/Joystick.h"
#include "game/level/Control.h"
#include "tests/TestKit.h"

namespace orc {
namespace {

/// Owns the store the level reads; a base so that it exists before the level is made.
struct StoreHolder {
    std::unique_ptr<PrefStore> prefs = makeMemoryPrefStore();
    StoreHolder(int32_t speedLevel, int32_t jr) {
        if (speedLevel) prefs->setInt("speed", speedLevel);
        if (jr) prefs->setInt("jr", jr);
    }
};

/// The movement fixture with a stored speed upgrade and joystick side, stepped 0.02 s a frame.
struct MoveLevel : StoreHolder, test::Level {
    explicit MoveLevel(int32_t speedLevel = 0, int32_t jr = 0)
        : StoreHolder(speedLevel, jr), test::Level({{"move", "move_level"}}, "move", prefs.get()) {}
    void steps(int n, double dt = 0.02) { frames(n, dt); }
    Object* hero() { return rt->find("Hero"); }
    Control* control() { return hero()->get<Control>(); }
    Joystick* joy() { return rt->find("joy")->get<Joystick>(); }
    std::string clip() { return hero()->child("skin_orc")->get<Animation>()->playing; }
};

TEST(HeroMovement, SpeedUpgradeRaisesTheSceneSpeedOnce) {
    struct Case {
        int32_t level;
        float speed;
    };
    // A level past the shop's top (5) or below 0, written by something else, counts as the
    // nearest level the shop sells: 100000 would send the hero off the level in a second.
    for (Case c : {Case{0, 4.0f}, Case{1, 4.28f}, Case{5, 5.4f}, Case{10, 5.4f}, Case{100000, 5.4f}, Case{-3, 4.0f}}) {
        MoveLevel l(c.level);
        l.steps(3);
        EXPECT_NEAR(l.control()->speed, c.speed, 1e-4) << "level " << c.level;
    }
}

TEST(HeroMovement, WalksAtFullSpeedWhateverTheDeflectionAndStopsAtOnce) {
    MoveLevel l;
    l.steps(1);
    l.joy()->push({0.2f, 0.0f}); // a small push still walks at full speed
    l.steps(2);                  // the joystick's messages arrive; walking starts
    const float x0 = l.hero()->transform().position().x;
    l.steps(50); // one second
    EXPECT_NEAR(l.hero()->transform().position().x - x0, 4.0f, 0.2f);
    EXPECT_EQ(l.clip(), "orc_walk");
    EXPECT_NEAR(l.hero()->transform().eulerAngles().y, 90.0f, 0.5f);

    l.joy()->letGo();
    l.steps(2);
    const Vec3 stopped = l.hero()->transform().position();
    l.steps(20);
    EXPECT_EQ(l.hero()->transform().position(), stopped);
    EXPECT_EQ(l.clip(), "orc_idle");
}

TEST(HeroMovement, StandsOnTheGroundPlaneWhateverPushedHimUp) {
    MoveLevel l;
    l.steps(1);
    l.hero()->transform().setPosition({1, 3, 2});
    l.steps(1);
    EXPECT_EQ(l.hero()->transform().position(), Vec3(1, 0, 2));
}

TEST(HeroMovement, JoystickMessagesWaitForStartUp) {
    MoveLevel l;
    // Before its start-up step the hero ignores the joystick.
    l.rt->send(l.hero(), "On_JoystickMoveStart");
    EXPECT_FALSE(l.control()->moved);
    l.steps(1);
    l.rt->send(l.hero(), "On_JoystickMoveStart");
    EXPECT_TRUE(l.control()->moved);
}

TEST(HeroMovement, StoredSideChoosesTheJoystick) {
    struct Case {
        int32_t jr;
        const char* side;
    };
    for (Case c : {Case{0, "left"}, Case{1, "right"}, Case{7, "right"}, Case{-1, "right"}}) {
        MoveLevel l(0, c.jr);
        l.steps(1);
        Object* joy = l.rt->find("joy");
        ASSERT_NE(joy, nullptr) << "jr " << c.jr;
        EXPECT_EQ(joy->get<Joystick>()->side, c.side) << "jr " << c.jr;
        EXPECT_EQ(l.rt->find("joy1"), nullptr);
        EXPECT_EQ(l.rt->find("joy2"), nullptr);
        EXPECT_EQ(l.rt->find("Rig")->components().size(), 0u) << "RightJoy removes itself";
    }
}

TEST(HeroMovement, CameraCarrierEasesAndNeverOvershoots) {
    MoveLevel l;
    l.steps(1, 0.1); // factor 0.2: a fifth of the way
    EXPECT_NEAR(l.rt->find("CameraPoint")->transform().position().z, -8.0f, 1e-3);
    // Real frames are capped at 1/3 s; a faster clock makes a half-second frame: factor 1,
    // all the way and not past.
    l.rt->setTimeScale(1.5f);
    l.steps(1, 1.0 / 3.0);
    EXPECT_NEAR(l.rt->find("CameraPoint")->transform().position().z, 0.0f, 1e-4);
}

} // namespace
} // namespace orc
