// The running bonus: 1.5 times the speed for 5 seconds of game time.
#include "game/pickups/AddRunning.h"

#include "game/level/Control.h"
#include "tests/TestKit.h"

namespace orc {
namespace {

using test::Level;

// Puts the hero in motion before each test body: one frame lets the level start, the two joystick
// messages push the stick fully along z, and a second frame lets the hero begin to walk. From then
// on, progress along z measures speed. control() dereferences its lookup, so it may be called just
// while the hero still has a Control.
struct Walking : Level {
    Walking() : Level({{"5", "level_campaign"}}, "5") {
        frames(1);
        rt->send(find("Hero"), "On_JoystickMoveStart");
        rt->send(find("Hero"), "On_JoystickMove", Vec2(0.0f, 1.0f));
        frames(1);
    }
    Control& control() const { return *find("Hero")->get<Control>(); }
    float z() const { return find("Hero")->transform().position().z; }
    void pickRunning() {
        Object* bonus = find("BONUS_Run(Clone)");
        bonus->transform().setPosition(find("Hero")->transform().position() + Vec3(0, 0.5f, 0));
        // Because of this delay, tests run one more frame before they read addspeed.
        frames(1); // taken in this frame's physics; the effect starts in the next
    }
};

// The normal 4 units a second times 1.5 gives 6, so one second of walking must cover 6 units.
TEST(AddRunning, TheHeroWalksSixUnitsASecondForFiveSecondsThenFourAgain) {
    Walking l;
    l.pickRunning();
    l.frames(1);
    EXPECT_FLOAT_EQ(l.control().addspeed, 1.5f);
    float from = l.z();
    l.run(1.0);
    EXPECT_NEAR(l.z() - from, 6.0f, 0.05f);
    // Together with the second above this makes 5.1 s, just past the effect's 5.
    l.run(4.1);
    EXPECT_FLOAT_EQ(l.control().addspeed, 1.0f);
    EXPECT_EQ(l.find("Hero")->get<AddRunning>(), nullptr) << "the effect removed itself";
    from = l.z();
    l.run(1.0);
    EXPECT_NEAR(l.z() - from, 4.0f, 0.05f);
}

// The effect sets the speed factor instead of scaling it: 2.0 becomes 1.5, not 3.0, and ends at
// 1.0, not back at 2.0.
TEST(AddRunning, RestoresOneWhateverTheSceneHad) {
    Walking l;
    l.control().addspeed = 2.0f;
    l.pickRunning();
    l.frames(1);
    EXPECT_FLOAT_EQ(l.control().addspeed, 1.5f);
    l.run(5.1);
    EXPECT_FLOAT_EQ(l.control().addspeed, 1.0f);
}

TEST(AddRunning, ThePauseStopsItsClock) {
    Walking l;
    l.pickRunning();
    l.frames(1);
    l.tap("b_pause");
    // Twice the effect's length, so a clock that ran on during the pause would show.
    l.run(10.0);
    EXPECT_FLOAT_EQ(l.control().addspeed, 1.5f);
    EXPECT_NE(l.find("Hero")->get<AddRunning>(), nullptr);
    l.tap("b_play");
    l.run(5.1);
    EXPECT_FLOAT_EQ(l.control().addspeed, 1.0f);
}

TEST(AddRunning, TheFirstOfTwoOverlappingEffectsEndsTheRun) {
    Walking l;
    l.pickRunning();
    l.run(2.0);
    Object* again = l.rt->instantiate(l.find("BONUS_God(Clone)"));
    // The new name makes this copy act as a second running bonus.
    again->name = "BONUS_Run(Clone)";
    again->transform().setPosition(l.find("Hero")->transform().position() + Vec3(0, 0.5f, 0));
    l.frames(2);
    l.run(3.2); // the first has expired, the second still runs
    EXPECT_FLOAT_EQ(l.control().addspeed, 1.0f);
    EXPECT_NE(l.find("Hero")->get<AddRunning>(), nullptr);
    // The first effect has already reset the factor to 1, so it is raised by hand to make the
    // second effect's own reset visible.
    l.control().addspeed = 1.5f;
    l.run(2.0);
    EXPECT_FLOAT_EQ(l.control().addspeed, 1.0f);
    EXPECT_EQ(l.find("Hero")->get<AddRunning>(), nullptr);
}

TEST(AddRunning, ExpiringAfterTheHeroDiedChangesNothing) {
    Walking l;
    l.pickRunning();
    l.frames(1);
    Object* bullet = l.rt->findAll("StandartBullet(Clone)")[0];
    bullet->transform().setPosition(l.find("Hero")->transform().position() + Vec3(0, 0.5f, 0));
    l.frames(1);
    // The bullet must have taken the Control away, or the expiry below would not meet a hero
    // without one.
    ASSERT_EQ(l.find("Hero")->get<Control>(), nullptr);
    l.run(6.0);
    EXPECT_EQ(l.find("Hero")->get<AddRunning>(), nullptr);
}

} // namespace
} // namespace orc
