// The chasing monster: a bearing on the hero every 2 seconds, straight walking between them,
// always at ground level.
#include <gtest/gtest.h>

#include "game/hazards/MonsterForYou.h"
#include "tests/TestKit.h"

namespace orc {
namespace {

using test::Sandbox;

TEST(MonsterForYou, WalksTheBearingItTookAndTurnsAgainTwoSecondsLater) {
    Sandbox s("hz_motion");
    Object* m = s.find("Monster");
    s.frame();
    EXPECT_NEAR(m->transform().eulerAngles().y, 0.0f, 1e-3) << "first bearing in the first frame";
    // Taken at the hero, then carried along by the first step.
    EXPECT_NEAR(glm::distance(m->child("pos")->transform().position(), Vec3(0, 0, 10)), 2.0f / 60.0f, 1e-4);
    // The hero steps aside; the monster keeps its line until the next bearing.
    s.find("Hero")->transform().setPosition({10, 0, 0});
    s.until(1.9f);
    EXPECT_NEAR(m->transform().position().x, 0.0f, 1e-4);
    EXPECT_NEAR(m->transform().position().z, 2.0f * 1.9f, 0.05f);
    s.until(2.05f);
    const Vec3 to = glm::normalize(Vec3(10, 0, 0) - m->transform().position());
    EXPECT_NEAR(glm::dot(m->transform().forward(), to), 1.0f, 1e-3);
}

TEST(MonsterForYou, SpeedZeroWalksAtOne) {
    Sandbox s("hz_motion", {{"\"speed\": 2", "\"speed\": 0"}});
    s.frame();
    const float z0 = s.find("Monster")->transform().position().z;
    s.frames(60);
    EXPECT_NEAR(s.find("Monster")->transform().position().z - z0, 1.0f, 1e-3);
}

TEST(MonsterForYou, StaysAtGroundLevelWhenTheBearingTilts) {
    Sandbox s("hz_motion",
              {{"\"name\": \"Monster\", \"position\": [0, 0, 0]", "\"name\": \"Monster\", \"position\": [0, 5, 0]"}});
    s.frame();
    EXPECT_FLOAT_EQ(s.find("Monster")->transform().position().y, 0.0f);
    s.frames(30);
    EXPECT_FLOAT_EQ(s.find("Monster")->transform().position().y, 0.0f);
}

TEST(MonsterForYou, FrozenWhileTheTimeScaleIsZero) {
    Sandbox s("hz_motion");
    s.frames(10);
    auto* m = s.find("Monster")->get<MonsterForYou>();
    const Vec3 at = s.find("Monster")->transform().position();
    const float timer = m->timer;
    s.rt->setTimeScale(0.0f);
    s.frames(200);
    EXPECT_EQ(s.find("Monster")->transform().position(), at);
    EXPECT_EQ(m->timer, timer);
}

} // namespace
} // namespace orc
