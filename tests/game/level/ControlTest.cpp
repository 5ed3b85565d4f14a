// The hero's contacts: harm, pickups by name, the exit.
#include "game/level/Control.h"

#include "game/level/Die.h"
#include "game/level/GameMenu.h"
#include "game/pickups/AddGod.h"
#include "game/pickups/AddRunning.h"
#include "game/pickups/AddTime.h"
#include "game/pickups/OnShield.h"
#include "tests/TestKit.h"

namespace orc {

/// Counts the "Finish" messages the main camera receives, and their arguments.
class FinishProbe : public Behaviour {
public:
    int32_t count = 0;     ///< Messages received.
    int32_t lastLife = -1; ///< Argument of the last one.
    static void declare(TypeBuilder<FinishProbe>& b) {
        b.field("count", &FinishProbe::count).message("Finish", &FinishProbe::Finish);
    }
    // The fallback -1 equals the field's starting value, so a `lastLife` of 0 in a test means that
    // a message really arrived carrying 0.
    void Finish(const MessageArg& life) {
        ++count;
        lastLife = messageInt(life, -1);
    }
};
ORC_COMPONENT(FinishProbe, "FinishProbe")

/// Counts "Boom" messages, as a mine would receive them.
class BoomProbe : public Behaviour {
public:
    int32_t booms = 0; ///< Messages received.
    static void declare(TypeBuilder<BoomProbe>& b) {
        b.field("booms", &BoomProbe::booms).message("Boom", &BoomProbe::Boom);
    }
    void Boom() { ++booms; }
};
ORC_COMPONENT(BoomProbe, "BoomProbe")

namespace {

using test::Level;

// Loads scene "5", runs one frame and only then puts a probe on the object tagged MainCamera, so
// `finishes` counts from that point on. The pointer is borrowed from the camera object, which
// holds the component.
struct ContactLevel : Level {
    FinishProbe* finishes = nullptr;
    ContactLevel() : Level({{"5", "level_campaign"}}, "5") {
        frames(1);
        finishes = rt->findWithTag("MainCamera")->add<FinishProbe>();
    }
    // Looks the component up afresh on each call. A null result is how the tests see that the run
    // has ended, because Control is removed from the hero then; do not keep the pointer across
    // frames.
    Control* control() const { return find("Hero")->get<Control>(); }
    GameMenu& hub() const { return *GameMenu::of(*rt); }
    /// The two standard bullets of the fixture.
    std::vector<Object*> bullets() const { return rt->findAll("StandartBullet(Clone)"); }
    // Only moves the object to half a unit above the hero's position. The contact takes effect in
    // the frames run afterwards, so each test has to call `frames` or `run` before it checks
    // anything.
    void onHero(Object* o) { o->transform().setPosition(find("Hero")->transform().position() + Vec3(0, 0.5f, 0)); }
};

// Both bullets touch the hero before any frame runs, so one step sees two harmful contacts. The 4
// coins must pay out 4 / 2 = 2 once; a second payout of 2 would leave 4 in the prefs.
TEST(ControlContacts, TwoBulletsInOnePhysicsStepKillOnce) {
    ContactLevel l;
    l.hub().coins = 4;
    auto bullets = l.bullets();
    // An assertion that stops the test, because the next lines index both elements.
    ASSERT_EQ(bullets.size(), 2u);
    l.onHero(bullets[0]);
    l.onHero(bullets[1]);
    l.frames(1);
    EXPECT_EQ(l.logCount("Im DIE"), 1);
    EXPECT_EQ(l.finishes->count, 1);
    EXPECT_EQ(l.finishes->lastLife, 0);
    EXPECT_EQ(l.control(), nullptr) << "removed at the end of the frame";
    EXPECT_FALSE(l.find("Hero")->get<BoxCollider>()->enabled());
    EXPECT_EQ(l.find("Hero")->get<Die>() != nullptr, true);
    EXPECT_EQ(l.rt->prefs().getInt("coins"), 2) << "a campaign death pays half, once";
    Animation* skin = l.find("skin_orc")->get<Animation>();
    EXPECT_EQ(skin->playing, "orc_die");
    EXPECT_FLOAT_EQ(skin->speed, 1.0f);
    // One more second with both bullets left in place shows that no late message or second death
    // follows.
    l.run(1.0);
    EXPECT_EQ(l.finishes->count, 1);
    EXPECT_EQ(l.logCount("Im DIE"), 1);
}

// The mine lies on the hero while `god` is set and is not moved again after it is cleared. The
// contact therefore has to be judged for as long as it lasts, not just at the first touch, or the
// hero would survive standing on the mine.
TEST(ControlContacts, GodModeMakesHarmHarmlessUntilItEnds) {
    ContactLevel l;
    l.control()->god = true;
    Object* mine = l.find("Mine");
    BoomProbe* boom = mine->add<BoomProbe>();
    l.onHero(mine);
    l.run(0.5);
    EXPECT_NE(l.control(), nullptr);
    EXPECT_EQ(boom->booms, 0) << "no explosion under god mode either";
    EXPECT_EQ(l.finishes->count, 0);
    l.control()->god = false;
    l.frames(2);
    EXPECT_EQ(l.control(), nullptr);
    EXPECT_EQ(l.finishes->count, 1);
    EXPECT_EQ(boom->booms, 1);
}

TEST(ControlContacts, AMineTaggedBulletExplodesAndKillsInOneStep) {
    ContactLevel l;
    Object* mine = l.find("Mine");
    BoomProbe* boom = mine->add<BoomProbe>();
    l.frames(1);
    l.onHero(mine);
    l.frames(1);
    EXPECT_EQ(boom->booms, 1);
    EXPECT_EQ(l.logCount("Im DIE"), 1);
    EXPECT_EQ(l.finishes->count, 1);
}

// The exit shares the ending with a death: Finish with 0, Control removed, the collider off and
// half the coins paid. It differs in adding no Die component and logging no "Im DIE".
TEST(ControlContacts, TheExitEndsTheRunWithoutTheDeathScene) {
    ContactLevel l;
    l.hub().coins = 7;
    l.onHero(l.find("exit"));
    l.frames(1);
    EXPECT_EQ(l.finishes->count, 1);
    EXPECT_EQ(l.finishes->lastLife, 0);
    EXPECT_EQ(l.control(), nullptr);
    EXPECT_FALSE(l.find("Hero")->get<BoxCollider>()->enabled());
    EXPECT_EQ(l.find("Hero")->get<Die>(), nullptr);
    EXPECT_EQ(l.logCount("Im DIE"), 0);
    // Half of 7 is rounded down to 3, and the text and the stored total must agree.
    EXPECT_EQ(l.text("t_coins_d"), "3");
    EXPECT_EQ(l.rt->prefs().getInt("coins"), 3);
}

// Retagging the exit makes one contact match two endings, the harmful tag and the exit's name.
// Finish must still arrive once, and the "Im DIE" line shows that the harm was handled.
TEST(ControlContacts, AHarmfulExitEndsTheRunOnce) {
    ContactLevel l;
    Object* exit = l.find("exit");
    exit->tag = "bullet";
    l.onHero(exit);
    l.frames(1);
    EXPECT_EQ(l.finishes->count, 1);
    EXPECT_EQ(l.logCount("Im DIE"), 1);
}

// Each case builds its own level, so the counters start from 0 and the expected values are plain
// totals rather than differences.
TEST(ControlContacts, PickupsByName) {
    struct Case {
        const char* name;
        int32_t coins, keys;
        const char* added; ///< Behaviour type added to the hero, or "".
    };
    const Case cases[] = {
        {"coin", 1, 0, ""},
        {"key", 0, 1, ""},
        {"BONUS_Run(Clone)", 0, 0, "AddRunning"},
        {"BONUS_God(Clone)", 0, 0, "AddGod"},
        {"BONUS_time(Clone)", 0, 0, "AddTime"},
    };
    for (const Case& c : cases) {
        ContactLevel l;
        l.onHero(l.find(c.name));
        l.frames(1);
        EXPECT_EQ(l.hub().coins, c.coins) << c.name;
        EXPECT_EQ(l.hub().keys, c.keys) << c.name;
        EXPECT_EQ(l.find(c.name), nullptr) << c.name << " is removed";
        // An empty string marks a pickup that only changes a counter, so there is no component to
        // look for.
        if (*c.added) {
            EXPECT_NE(findComponentOfType(l.find("Hero"), c.added), nullptr) << c.name;
        }
        // The hero has not moved, so three more frames would reveal a pickup that is counted again
        // after its removal.
        l.frames(3);
        EXPECT_EQ(l.hub().coins, c.coins) << c.name << " counts once";
        EXPECT_EQ(l.hub().keys, c.keys) << c.name << " counts once";
        EXPECT_NE(l.control(), nullptr);
    }
}

// The bonus makes a copy of the object "shield" and switches on OnShield in the copy alone. If the
// template were switched on instead, the `find("shield")` check would fail.
TEST(ControlContacts, AShieldBonusCopiesTheShieldOntoTheHero) {
    ContactLevel l;
    l.find("Hero")->transform().setEulerAngles({0, 90, 0});
    l.onHero(l.find("BONUS_shield(Clone)"));
    l.frames(1);
    Object* copy = l.find("shield(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->get<OnShield>()->enabled());
    EXPECT_FALSE(l.find("shield")->get<OnShield>()->enabled()) << "the template stays off";
    EXPECT_EQ(l.find("BONUS_shield(Clone)"), nullptr);
    // The distance is measured after a further frame, so the test checks where the copy stays and
    // not just where it was created. The hero is turned by 90 degrees at that time.
    l.frames(1);
    const Vec3 d = copy->transform().position() - l.find("Hero")->transform().position();
    EXPECT_LT(glm::length(d), 1e-4f);
}

TEST(ControlContacts, TwoRunningBonusesAreTwoEffects) {
    ContactLevel l;
    Object* bonus = l.find("BONUS_Run(Clone)");
    // The second bonus is copied before the first is touched, because a pickup is removed once
    // taken. Its name is then set by hand, since the name decides the effect.
    Object* second = l.rt->instantiate(bonus);
    second->name = "BONUS_Run(Clone)";
    l.onHero(bonus);
    l.frames(1);
    l.onHero(second);
    l.frames(1);
    int running = 0;
    // Counts by type name over all components, because a single lookup could not tell one
    // AddRunning from two. Each match adds 1 to the sum.
    for (auto& c : l.find("Hero")->components()) running += c->typeName() == "AddRunning";
    EXPECT_EQ(running, 2);
}

TEST(ControlContacts, ABonusOfAnotherNameIsLeftAlone) {
    ContactLevel l;
    Object* odd = l.find("coin");
    // Only the name changes and the tag stays as it was, so the test shows that the tag alone
    // neither pays a coin nor removes the object.
    odd->name = "pebble";
    l.onHero(odd);
    l.frames(2);
    EXPECT_NE(l.find("pebble"), nullptr);
    EXPECT_EQ(l.hub().coins, 0);
}

// The tag leads to the pickup names and the object's own name leads to the exit. Matching the
// first must not keep the second from ending the run.
TEST(ControlContacts, ABonusNamedExitIsBothAPickupTestAndTheExit) {
    ContactLevel l;
    Object* exit = l.find("exit");
    exit->tag = "bonus";
    l.onHero(exit);
    l.frames(1);
    EXPECT_EQ(l.finishes->count, 1);
    EXPECT_NE(l.find("exit"), nullptr) << "no pickup name matched, so it stays";
}

} // namespace
} // namespace orc
