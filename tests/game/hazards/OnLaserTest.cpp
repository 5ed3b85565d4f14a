// Lasers: three seconds of aiming, three of a spinning, growing beam, the sweep and its turret.
#include <gtest/gtest.h>

#include "game/hazards/OnLaser.h"
#include "tests/TestKit.h"

namespace orc {
namespace {

using test::Sandbox;

// Takes the last object named "Laser" as the template. The copy is not turned, so its heading
// starts at 0 and the sweep can be read directly from its y angle.
Object* fireLaser(Sandbox& s, const Vec3& at) {
    Object* t = nullptr;
    for (Object* o : s.rt->allObjects())
        if (o->name == "Laser") t = o;
    return s.rt->instantiate(t, at, Quat(1, 0, 0, 0));
}

TEST(OnLaser, AimsThenBurnsThenGoes) {
    Sandbox s("hz_laser");
    Object* laser = fireLaser(s, {0, 0.9f, 0.9f});
    s.frame();
    Object* marker = laser->child("marker");
    Object* beam = laser->child("lighting");
    // Read after the first frame, so that the 60 frames below measure exactly one second of
    // travel.
    const float z0 = marker->transform().localPosition().z;
    EXPECT_NEAR(marker->transform().localPosition().x, 0.01f, 1e-5);
    s.frames(60);
    EXPECT_NEAR(marker->transform().localPosition().z - z0, 100.0f, 0.5f) << "100 units per second";
    EXPECT_FLOAT_EQ(beam->transform().localPosition().y, -100.0f) << "the beam waits untouched";
    EXPECT_EQ(beam->transform().localScale(), Vec3(1.0f));
    // The aiming ends at 3 s. The extra frame makes sure the first beam frame has run, whichever
    // side of 3 s the rounding falls.
    s.until(3.01f);
    s.frame();
    EXPECT_EQ(laser->child("marker"), nullptr) << "the marker goes with the first beam frame";
    EXPECT_FLOAT_EQ(beam->transform().localPosition().y, 0.0f);
    s.until(4.5f);
    // The beam grows by 0.3 per second from the end of the aiming: 1.5 s at 4.5 s on the clock
    // gives 1.45.
    EXPECT_NEAR(beam->transform().localScale().z, 1.0f + 0.3f * 1.5f, 0.02f);
    s.until(5.9f);
    EXPECT_EQ(s.count("Laser(Clone)"), 1u);
    s.until(6.1f);
    EXPECT_EQ(s.count("Laser(Clone)"), 0u);
}

TEST(OnLaser, BeamSpinsAboutItsOwnAxis) {
    Sandbox s("hz_laser");
    Object* laser = fireLaser(s, {0, 0.9f, 0.9f});
    s.until(3.1f);
    Object* beam = laser->child("lighting");
    const float a = beam->transform().localEulerAngles().z;
    s.frame();
    const float b = beam->transform().localEulerAngles().z;
    // One frame turns it 16.67 degrees. Wrapping matters when the angle passes 360: from 350 to
    // 6.67 the plain difference is -343.33, which wraps to 16.67.
    EXPECT_NEAR(wrapDegrees(b - a), 1000.0f / 60.0f, 0.05f);
}

TEST(OnLaser, SweepingLaserDragsTheTurretBehindIt) {
    Sandbox s("hz_laser");
    Object* laser = fireLaser(s, {0, 0.9f, 0.9f});
    s.frame();
    auto* l = laser->get<OnLaser>();
    ASSERT_EQ(l->turret.get(), s.find("Turret"));
    EXPECT_EQ(s.log.back().second, "Turret");
    s.until(2.9f);
    EXPECT_NEAR(s.find("Turret")->transform().eulerAngles().y, 0.0f, 1e-3) << "not turned while aiming";
    s.until(5.9f);
    const float heading = laser->transform().eulerAngles().y;
    // Side 0 turns upward from 0, the other side downward from 360. After 2.9 s of beam the
    // heading is 29 or 331, and both give 29 here.
    const float swept = l->side == 0 ? heading : 360.0f - heading;
    EXPECT_NEAR(swept, 29.0f, 1.0f) << "10 degrees per second over the beam phase";
    s.until(6.1f);
    ASSERT_EQ(s.count("Laser(Clone)"), 0u);
    const float turret = s.find("Turret")->transform().eulerAngles().y;
    // The smaller of the two angles makes the check hold for either sweep direction. The bound is
    // below 29 because the turret may trail the laser.
    EXPECT_GT(std::min(turret, 360.0f - turret), 20.0f) << "the turret turned with the sweep";
    s.until(7.0f);
    EXPECT_NEAR(s.find("Turret")->transform().eulerAngles().y, turret, 1e-3) << "keeps its last heading";
}

TEST(OnLaser, SweepDirectionIsDrawnPerLaser) {
    int sides[2] = {0, 0};
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        // Each seed gets its own runtime, so the draws repeat from run to run. Each side has to
        // come up at least three times in twenty.
        Sandbox s("hz_laser", {}, seed);
        Object* laser = fireLaser(s, {0, 0.9f, 0.9f});
        s.frame();
        ++sides[laser->get<OnLaser>()->side];
    }
    EXPECT_GT(sides[0], 2);
    EXPECT_GT(sides[1], 2);
}

TEST(OnLaser, WithoutRotateNoTurretIsSoughtAndNothingTurns) {
    Sandbox s("hz_laser", {{"\"rotate\": true", "\"rotate\": false"}});
    Object* laser = fireLaser(s, {0, 0.9f, 0.9f});
    s.frame();
    EXPECT_EQ(laser->get<OnLaser>()->turret.get(), nullptr);
    s.until(5.0f);
    EXPECT_NEAR(laser->transform().eulerAngles().y, 0.0f, 1e-3);
}

TEST(OnLaser, OnlyGroundBehindMeansNoTurret) {
    Sandbox s("hz_laser");
    Object* laser = fireLaser(s, {10, 0.9f, 0.9f});
    s.frame();
    EXPECT_EQ(laser->get<OnLaser>()->turret.get(), nullptr);
    s.until(5.0f);
    // Two seconds of beam at 10 degrees per second make about 20 degrees by now, to either side.
    EXPECT_GT(std::min(laser->transform().eulerAngles().y, 360.0f - laser->transform().eulerAngles().y), 15.0f)
        << "it sweeps all the same";
}

} // namespace
} // namespace orc
