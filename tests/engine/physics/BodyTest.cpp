// Rigid bodies move by their velocity and solid colliders push them out: walls hold them,
// triggers do not.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "tests/TestKit.h"

namespace orc::test {
namespace {

TEST(Bodies, SolidWallsHoldABodyAndTriggersLetItThrough) {
    World w;
    w.loadFixture("rt_walls");
    w.frames(150); // 3 s at 4 units a second: far past both the wall and the curtain
    const Vec3 walker = w.find("Walker")->transform().position();
    EXPECT_GT(walker.x, 4.0f) << "it walked up to the wall";
    EXPECT_LE(walker.x, 4.2f + 1e-3f) << "and no further (wall face at 4.5, half width 0.3)";
    EXPECT_NEAR(walker.z, 0.0f, 1e-3f);
    EXPECT_NEAR(w.find("Ghost")->transform().position().z, -8.0f, 1e-3f);
    EXPECT_EQ(w.find("Wall")->transform().position(), Vec3(5, 0.5f, 0)) << "walls are not bodies";
}

TEST(Bodies, ABodyPutIntoAWallByCodeIsPushedOutInTheNextStep) {
    World w;
    w.loadFixture("rt_walls");
    Object* walker = w.find("Walker");
    walker->get<Rigidbody>()->velocity = Vec3(0.0f);
    walker->transform().setPosition({4.6f, 0, 0});
    EXPECT_FLOAT_EQ(walker->transform().position().x, 4.6f) << "code puts it where it says";
    w.frames(1);
    EXPECT_NEAR(walker->transform().position().x, 4.2f, 1e-3f);
    // A sphere whose centre sits inside a box leaves through the nearest face.
    EXPECT_NEAR(w.find("Pushed")->transform().position().x, 29.4f, 1e-3f);
    EXPECT_EQ(w.find("Pillar")->transform().position(), Vec3(30.4f, 0, 0));
}

TEST(Bodies, KinematicOrDisabledBodiesAreNeitherMovedNorPushed) {
    World w;
    w.loadFixture("rt_walls");
    w.find("Walker")->get<Rigidbody>()->isKinematic = true;
    w.find("Pushed")->get<Rigidbody>()->setEnabled(false);
    w.frames(10);
    EXPECT_EQ(w.find("Walker")->transform().position(), Vec3(0.0f));
    EXPECT_EQ(w.find("Pushed")->transform().position(), Vec3(30, 0, 0));
}

TEST(Bodies, NoStepsNoMovementAtTimeScaleZero) {
    World w;
    w.loadFixture("rt_walls");
    w.rt->setTimeScale(0.0f);
    w.frames(10);
    EXPECT_EQ(w.find("Walker")->transform().position(), Vec3(0.0f));
}

} // namespace
} // namespace orc::test
