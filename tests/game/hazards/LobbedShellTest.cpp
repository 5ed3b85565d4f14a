// The lobbed flight that splash and mine shells share, the splash shell's marker and burst,
// and mines: laying, arming and "Boom".
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/render/Renderers.h"
#include "game/common/LobbedFlight.h"
#include "game/hazards/OnMine.h"
#include "tests/TestKit.h"

namespace orc {
namespace {

using test::Sandbox;

// Returns the first object with exactly this name in the runtime's own order, or null when there
// is none. fire() hands the result straight on, so the name it is given must be in the fixture.
Object* byName(Sandbox& s, const std::string& name) {
    for (Object* o : s.rt->allObjects())
        if (o->name == name) return o;
    return nullptr;
}

// The quaternion is written w first, so (1, 0, 0, 0) means no turn. The copy goes by the
// template's name plus "(Clone)", which is what the tests count.
Object* fire(Sandbox& s, const std::string& templ, const Vec3& at) {
    return s.rt->instantiate(byName(s, templ), at, Quat(1, 0, 0, 0));
}

TEST(LobbedFlight, ProgressAndTrack) {
    const LobbedFlight f = beginLobbedFlight({0, 0.9f, 0}, {6, 0, 8}, 2.0f, 3);
    // The length is the straight line with the 0.9 drop included: the root of 100.81, about 10.04
    // units, which takes about 3.35 s at speed 3.
    EXPECT_NEAR(f.journeyLength, std::sqrt(36.0f + 0.81f + 64.0f), 1e-4);
    EXPECT_FLOAT_EQ(lobbedProgress(f, 2.0f), 0.0f);
    EXPECT_NEAR(lobbedProgress(f, 2.0f + f.journeyLength / 3.0f), 1.0f, 1e-5);
    // Progress is time since the start times speed over length, so twice the flight time gives 2.
    // Holding at the ends is left to lobbedPosition, checked next.
    EXPECT_NEAR(lobbedProgress(f, 2.0f + f.journeyLength / 1.5f), 2.0f, 1e-5) << "not clamped";
    EXPECT_EQ(lobbedPosition(f, 2.0f), f.Target) << "held at the target";
    EXPECT_EQ(lobbedPosition(f, -1.0f), f.startMarker);
    const Vec3 mid = lobbedPosition(f, 0.5f);
    EXPECT_NEAR(mid.x, 3.0f, 1e-5);
    EXPECT_NEAR(mid.z, 4.0f, 1e-5);
    EXPECT_EQ(lobbedTilt(0.5f), Vec3(61, 0, 0));
}

TEST(LobbedFlight, ArcTopsAtAboutThreeAndAQuarterPerSecondAndComesBack) {
    // At speed 3 these lengths fly for 1, 2 and 4 seconds, so the expected tops are 3.25, 6.5 and
    // 13.
    for (float length : {3.0f, 6.0f, 12.0f}) {
        const float T = length / 3.0f;
        const float dt = 1.0f / 60.0f;
        float y = 0.0f, top = 0.0f;
        // Stopping half a step early keeps rounding in the summed t from adding one step too many:
        // a flight of 1 s takes 60 steps.
        for (float t = 0.0f; t < T - dt / 2; t += dt) {
            // lobbedRise gives the height change for one step, not a height, so the arc only shows
            // in the running sum.
            y += lobbedRise(t / T, dt);
            top = std::max(top, y);
        }
        EXPECT_NEAR(top, 3.25f * T, 0.15f) << length;
        EXPECT_NEAR(y, 0.0f, 0.25f) << length;
    }
}

TEST(LobbedFlight, ZeroLengthJourneyArrivesAtOnce) {
    const LobbedFlight f = beginLobbedFlight({1, 0, 1}, {1, 0, 1}, 0.0f, 3);
    // With a length of 0 a plain 0.1 x 3 / 0 would be infinite. The result has to be finite and
    // still above 1, so that the shell counts as landed.
    const float p = lobbedProgress(f, 0.1f);
    EXPECT_TRUE(std::isfinite(p));
    EXPECT_GT(p, 1.0f);
}

TEST(OnSplash, MarksTheTargetFliesHarmlessAndBurstsOnLanding) {
    Sandbox s("hz_lob");
    Object* shell = fire(s, "SplashBullet", {0, 0.9f, 0});
    shell->transform().setEulerAngles({0, 90, 0});
    // The first frame puts the marker down where the hero stands, at x = 6. Moving him after this
    // must not change the flight.
    s.frame();
    Object* marker = s.find("Dunger(Clone)");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->transform().position(), Vec3(6, 0, 0));
    EXPECT_NEAR(marker->transform().eulerAngles().y, 0.0f, 1e-3) << "level whatever the shell's heading";
    Object* skin = shell->child("skin");
    EXPECT_FALSE(skin->get<SphereCollider>()->enabled());
    // The hero moves on; the shell keeps to where he stood.
    s.find("Hero")->transform().setPosition({-6, 0, 0});
    float top = 0.0f;
    ASSERT_TRUE(s.runUntil([&] {
        // Sampled before every frame, because the skin is back at ground level by the time the
        // blast appears.
        top = std::max(top, skin->transform().position().y);
        return s.count("Blast(Clone)") == 1;
    }));
    const float landed = s.rt->time();
    // About 6.07 units at speed 3 make 2.02 s. A top of 3.25 times that is about 6.57, so the
    // bound of 3 x T below leaves room for coarse steps.
    const float T = std::sqrt(36.0f + 0.81f) / 3.0f;
    EXPECT_NEAR(landed, T, 0.1f);
    EXPECT_GT(top, 3.0f * T);
    EXPECT_NEAR(shell->transform().position().x, 6.0f, 1e-4);
    EXPECT_FLOAT_EQ(skin->transform().position().y, 0.0f);
    EXPECT_TRUE(skin->get<SphereCollider>()->enabled()) << "the splash is live at ground level";
    EXPECT_FALSE(skin->get<MeshRenderer>()->enabled());
    EXPECT_EQ(s.find("Dunger(Clone)"), nullptr) << "the marker goes in the landing frame";
    s.frame();
    EXPECT_EQ(s.count("Dunger(Clone)"), 0u);
    // The landed shell stays for about 0.3 s with its collider on and its mesh hidden. The checks
    // stand 0.02 s either side of that, and 0.05 s either side of the blast's 5 s.
    s.until(landed + 0.28f);
    EXPECT_EQ(s.count("SplashBullet(Clone)"), 1u);
    s.until(landed + 0.32f);
    EXPECT_EQ(s.count("SplashBullet(Clone)"), 0u);
    s.until(landed + 4.95f);
    EXPECT_EQ(s.count("Blast(Clone)"), 1u);
    s.until(landed + 5.05f);
    EXPECT_EQ(s.count("Blast(Clone)"), 0u);
}

TEST(OnSplash, StandsStillWhileTheClockDoes) {
    Sandbox s("hz_lob");
    Object* shell = fire(s, "SplashBullet", {0, 0.9f, 0});
    // Half a second is well inside the flight of about 2 s, so the shell is in mid-air when the
    // clock stops.
    s.frames(30);
    const Vec3 at = shell->transform().position();
    const float skinY = shell->child("skin")->transform().localPosition().y;
    s.rt->setTimeScale(0.0f);
    // Counted frames are needed here: with the clock stopped, until() would run on to its frame
    // limit.
    s.frames(30);
    EXPECT_EQ(shell->transform().position(), at);
    EXPECT_FLOAT_EQ(shell->child("skin")->transform().localPosition().y, skinY);
}

TEST(OnMineBullet, LaysAMineNamedMineWhereTheHeroStood) {
    Sandbox s("hz_lob");
    fire(s, "MineBullet", {0, 0.9f, 0});
    s.frame();
    s.find("Hero")->transform().setPosition({0, 0, 6});
    // Two means the level's own mine and the new one. The laid mine has to be called "Mine"
    // without the "(Clone)" ending to be counted.
    ASSERT_TRUE(s.runUntil([&] { return s.count("Mine") == 2; }));
    EXPECT_EQ(s.count("MineBullet(Clone)"), 0u) << "the shell goes in the landing frame";
    Object* laid = nullptr;
    // The level's own mine lies at or below y = -10, so height tells the two apart.
    for (Object* m : s.rt->findAll("Mine"))
        if (m->transform().position().y > -10.0f) laid = m;
    ASSERT_NE(laid, nullptr);
    EXPECT_NEAR(laid->transform().position().x, 6.0f, 1e-3);
    EXPECT_NEAR(laid->transform().position().z, 0.0f, 1e-3);
}

TEST(OnMine, ArmsFromItsFirstFrameEvenWhenCopiedFromAnOldMine) {
    Sandbox s("hz_lob");
    s.until(3.0f); // the level's own mine has run its arming counter out
    Object* level = byName(s, "Mine");
    ASSERT_EQ(level->get<OnMine>()->timer, -1.0f);
    Object* laid = s.rt->instantiate(level, {2, 0, 2}, Quat(1, 0, 0, 0));
    laid->name = "Mine";
    s.frame(); // start-up switches the trigger off, the first frame step on
    EXPECT_TRUE(laid->get<SphereCollider>()->enabled());
    EXPECT_GE(laid->get<OnMine>()->timer, 0.0f);
}

TEST(OnMine, TriggerIsOffBeforeTheFirstFrame) {
    Sandbox s("hz_lob");
    Object* level = byName(s, "Mine");
    // Calling start() and update() by hand shows the state between them, which a whole frame would
    // hide.
    level->get<OnMine>()->start();
    EXPECT_FALSE(level->get<SphereCollider>()->enabled());
    level->get<OnMine>()->update();
    EXPECT_TRUE(level->get<SphereCollider>()->enabled());
}

TEST(OnMine, BoomLeavesAFiveSecondExplosionAndRemovesTheMine) {
    Sandbox s("hz_lob");
    Object* level = byName(s, "Mine");
    Object* laid = s.rt->instantiate(level, {2, 0, 2}, Quat(1, 0, 0, 0));
    laid->name = "Mine";
    s.frames(2);
    // The message is handled inside send(), so the blast is there before another frame runs. The
    // mine itself is counted only after the next frame.
    s.rt->send(laid, "Boom");
    ASSERT_EQ(s.count("MineBlast(Clone)"), 1u);
    EXPECT_EQ(s.find("MineBlast(Clone)")->transform().position(), Vec3(2, 0, 2));
    const float at = s.rt->time();
    s.frame();
    EXPECT_EQ(s.count("Mine"), 1u) << "only the level's own mine is left";
    s.until(at + 4.95f);
    EXPECT_EQ(s.count("MineBlast(Clone)"), 1u);
    s.until(at + 5.05f);
    EXPECT_EQ(s.count("MineBlast(Clone)"), 0u);
}

} // namespace
} // namespace orc
