// The invulnerability bonus: five seconds of game time in which bullets pass harmlessly.
#include "game/pickups/AddGod.h"

#include "game/level/Control.h"
#include "tests/TestKit.h"

namespace orc {
namespace {

using test::Level;

// Plays the invulnerability bonus in a running level and checks the hero's protection, his
// transparency and the moment both end. Pick-ups and bullets are brought to the hero by object
// name, and the waiting goes by the level's game time. Death is recognised by the Control
// component being gone from the hero, so the tests fetch it again for each check instead of
// keeping an old pointer.
float alphaOf(Level& l, const std::string& name) { return l.find(name)->get<MeshRenderer>()->color.w; }

TEST(AddGod, ABulletAtFourPointNineSecondsIsHarmlessAndKillsOnceTheEffectEnds) {
    Level l({{"5", "level_campaign"}}, "5");
    l.frames(1);
    l.touchHero("BONUS_God(Clone)");
    l.frames(1);
    const float picked = l.rt->time();
    l.frames(1); // the effect's first frame
    Control* control = l.find("Hero")->get<Control>();
    EXPECT_TRUE(control->god);
    EXPECT_FLOAT_EQ(alphaOf(l, "root_orc"), 0.2f);
    EXPECT_FLOAT_EQ(alphaOf(l, "arm"), 0.2f) << "the whole model is see-through";
    EXPECT_FLOAT_EQ(l.find("arm")->get<MeshRenderer>()->color.x, 0.3f) << "colour kept";

    while (l.rt->time() - picked < 4.9f) l.frames(1);
    // This bullet is placed once and stays on the hero, so the same contact that is harmless now
    // kills after the effect ends.
    l.touchHero("StandartBullet(Clone)");
    l.frames(1);
    ASSERT_NE(l.find("Hero")->get<Control>(), nullptr) << "4.9 s after the pick-up the bullet does not kill";
    EXPECT_EQ(l.logCount("Im DIE"), 0);

    while (l.rt->time() - picked < 5.1f) l.frames(1);
    EXPECT_EQ(l.find("Hero")->get<Control>(), nullptr) << "the bullet still there kills once the effect ended";
    EXPECT_EQ(l.logCount("Im DIE"), 1);
    EXPECT_FLOAT_EQ(alphaOf(l, "root_orc"), 1.0f);
    EXPECT_FLOAT_EQ(alphaOf(l, "arm"), 1.0f);
    EXPECT_EQ(l.find("Hero")->get<AddGod>(), nullptr);
}

TEST(AddGod, TwoOverlappingInvulnerabilitiesEndAtTheFirstExpiry) {
    Level l({{"5", "level_campaign"}}, "5");
    l.frames(1);
    Object* second = l.rt->instantiate(l.find("BONUS_God(Clone)"));
    second->name = "BONUS_God(Clone)";
    l.touchHero("BONUS_God(Clone)");
    l.frames(1);
    l.run(2.0);
    // Moved by hand, because both bonuses have the same name and a lookup could not tell them
    // apart.
    second->transform().setPosition(l.find("Hero")->transform().position() + Vec3(0, 0.5f, 0));
    l.frames(2);
    // About 5.1 s after the first pick-up but only 3.1 s after the second: the first expiry clears
    // the flag while the second effect is still attached.
    l.run(3.1);
    EXPECT_FALSE(l.find("Hero")->get<Control>()->god);
    EXPECT_NE(l.find("Hero")->get<AddGod>(), nullptr);
}

} // namespace
} // namespace orc
