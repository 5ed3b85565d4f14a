// Slowing shots: the hero walks at 67 per cent for 3.5 seconds; overlapping effects never
// leave him slowed once the last one has ended.
#include <gtest/gtest.h>

#include "game/hazards/SlowOn.h"
#include "game/level/Control.h"
#include "tests/TestKit.h"

namespace orc {
namespace {

using test::Sandbox;

Object* slowShot(Sandbox& s) {
    Object* t = nullptr;
    for (Object* o : s.rt->allObjects())
        if (o->name == "SlowBullet") t = o;
    return s.rt->instantiate(t, {20, 0, 20}, Quat(1, 0, 0, 0));
}

float heroSpeed(Sandbox& s) { return s.find("Hero")->get<Control>()->speed; }

TEST(SlowOn, SlowsForThreeAndAHalfSecondsWhereverTheShotIs) {
    Sandbox s("hz_motion");
    s.frame();
    const float full = heroSpeed(s);
    slowShot(s);
    s.frame(); // the shot's start-up puts the effect on the hero
    ASSERT_NE(s.find("Hero")->get<SlowOn>(), nullptr);
    const float from = s.rt->time();
    s.frame(); // the effect's first frame
    EXPECT_FLOAT_EQ(heroSpeed(s), full * 0.67f);
    s.until(from + 3.45f);
    EXPECT_FLOAT_EQ(heroSpeed(s), full * 0.67f);
    s.until(from + 3.6f);
    EXPECT_FLOAT_EQ(heroSpeed(s), full);
    EXPECT_EQ(s.find("Hero")->get<SlowOn>(), nullptr);
    EXPECT_EQ(s.count("SlowBullet(Clone)"), 0u) << "the shot lasts 3.5 seconds";
}

TEST(SlowOn, OverlappingEffectsDoNotCompoundAndTheSpeedComesBack) {
    Sandbox s("hz_motion");
    s.frame();
    const float full = heroSpeed(s);
    slowShot(s);
    s.until(2.0f);
    slowShot(s);
    s.frames(3);
    EXPECT_FLOAT_EQ(heroSpeed(s), full * 0.67f) << "two effects at once still make 67 per cent";
    s.until(4.0f); // the first has ended, the second runs
    EXPECT_FLOAT_EQ(heroSpeed(s), full * 0.67f);
    s.until(6.0f);
    EXPECT_FLOAT_EQ(heroSpeed(s), full) << "the hero gets his own speed back";
    EXPECT_EQ(s.find("Hero")->get<SlowOn>(), nullptr);
}

TEST(SlowOn, EndsQuietlyWhenTheHeroLostHisController) {
    Sandbox s("hz_motion");
    s.frame();
    slowShot(s);
    s.frames(3);
    s.rt->destroy(s.find("Hero")->get<Control>());
    s.frames(3);
    EXPECT_EQ(s.find("Hero")->get<SlowOn>(), nullptr);
}

} // namespace
} // namespace orc
