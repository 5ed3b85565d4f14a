// Frame time, the game clock, the time scale and the fixed physics steps.
#include <gtest/gtest.h>

#include "tests/TestKit.h"
#include "tests/engine/core/TestRecorder.h"

namespace orc::test {
namespace {

// No label is set, so log lines start with the object's name, R, which the counts below rely on.
const char* kOneRecorder = R"({"format": 1, "objects": [{"name": "R", "components": [{"type": "TestRecorder"}]}]})";

struct TimeCase {
    const char* name;
    double realDt; ///< Real seconds per frame.
    float timeScale;
    int frames;
    double deltaTime; ///< Expected frame time.
    double clock;     ///< Expected game clock after the frames.
    int physicsSteps; ///< Expected physics steps over all the frames.
};

class Time : public ::testing::TestWithParam<TimeCase> {};

TEST_P(Time, FrameTimeClockAndPhysicsSteps) {
    const TimeCase& c = GetParam();
    World w;
    w.loadText(kOneRecorder);
    w.rt->setTimeScale(c.timeScale);
    w.frames(c.frames, c.realDt);
    // This is the time of the last frame, after cap and scale: 1 s at scale 0.5 is capped to 1/3
    // s, then halved to 1/6 s. Scaling first would give 0.5 s, capped to 1/3 s.
    EXPECT_NEAR(w.rt->deltaTime(), c.deltaTime, 1e-6) << c.name;
    EXPECT_NEAR(w.rt->timeExact(), c.clock, 1e-6) << c.name;
    // A physics step uses up 0.02 s of game time and the rest carries over: ten frames of 0.01 s
    // give 5 steps, and three capped frames give 1 s and 50 steps rather than 3 x 16 = 48.
    EXPECT_EQ(w.count("R fixed"), c.physicsSteps) << c.name;
    // Frame steps run once a frame even when no game time passes.
    EXPECT_EQ(w.count("R update"), c.frames) << c.name;
    EXPECT_NEAR(w.rt->realTime(), std::max(0.0, c.realDt) * c.frames, 1e-6) << "real time is neither capped nor scaled";
}

INSTANTIATE_TEST_SUITE_P(
    Runtime, Time,
    ::testing::Values(TimeCase{"one step a frame", 0.02, 1.0f, 10, 0.02, 0.2, 10},
                      TimeCase{"a step every other frame", 0.01, 1.0f, 10, 0.01, 0.1, 5},
                      TimeCase{"60 frames a second", 1.0 / 60.0, 1.0f, 60, 1.0 / 60.0, 1.0, 50},
                      // A long frame counts as a third of a second: 16 steps and a remainder.
                      TimeCase{"capped frame", 1.0, 1.0f, 1, 1.0 / 3.0, 1.0 / 3.0, 16},
                      TimeCase{"capped frames carry their remainder", 0.5, 1.0f, 3, 1.0 / 3.0, 1.0, 50},
                      TimeCase{"cap applies before the time scale", 1.0, 0.5f, 1, 1.0 / 6.0, 1.0 / 6.0, 8},
                      TimeCase{"double speed", 0.02, 2.0f, 5, 0.04, 0.2, 10},
                      TimeCase{"half speed", 0.04, 0.5f, 5, 0.02, 0.1, 5},
                      TimeCase{"time scale 0", 0.02, 0.0f, 20, 0.0, 0.0, 0},
                      TimeCase{"no time", 0.0, 1.0f, 5, 0.0, 0.0, 0},
                      TimeCase{"negative real time reads as none", -0.5, 1.0f, 3, 0.0, 0.0, 0}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (auto& ch : n)
            if (ch == ' ' || ch == '-') ch = '_';
        return n;
    });

// Frame 2 keeps its full 0.02 s although the scale drops to 0 within it, so the clock stops at
// 0.04 s after two physics steps. The hook still runs in frames 3 and 4, where it sees a frame
// time of 0.
TEST(Time, TimeScaleSetMidFrameCountsFromTheNextFrame) {
    World w;
    w.loadText(kOneRecorder);
    std::vector<float> seen;
    auto* r = w.find("R")->get<TestRecorder>();
    r->onUpdate = [&](TestRecorder& self) {
        seen.push_back(self.runtime().deltaTime());
        if (self.runtime().frameCount() == 2) self.runtime().setTimeScale(0.0f);
    };
    w.frames(4);
    EXPECT_EQ(seen, (std::vector<float>{0.02f, 0.02f, 0.0f, 0.0f}));
    EXPECT_NEAR(w.rt->time(), 0.04, 1e-6);
    EXPECT_EQ(w.count("R fixed"), 2);
}

TEST(Time, TimeScaleSurvivesSceneLoadsAndNeverGoesNegative) {
    World w;
    w.data.scene("other", kOneRecorder);
    w.loadText(kOneRecorder);
    w.rt->setTimeScale(0.25f);
    w.rt->loadScene("other");
    // loadScene only files a request, so a frame must start before the new scene is in place; 0.04
    // s at scale 0.25 then gives a frame time of 0.01 s.
    w.frames(2, 0.04);
    EXPECT_EQ(w.rt->sceneName(), "other");
    EXPECT_FLOAT_EQ(w.rt->timeScale(), 0.25f);
    EXPECT_NEAR(w.rt->deltaTime(), 0.01, 1e-6);
    w.rt->setTimeScale(-1.0f);
    EXPECT_EQ(w.rt->timeScale(), 0.0f);
}

} // namespace
} // namespace orc::test
