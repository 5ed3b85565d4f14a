// The order of a behaviour's steps within a frame, and the frame in which new or newly enabled
// behaviours take their first steps.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "tests/TestKit.h"
#include "tests/engine/core/TestRecorder.h"

namespace orc::test {
namespace {

TestRecorder* recorder(World& w, const std::string& name) {
    Object* o = nullptr;
    for (Object* x : w.rt->allObjects())
        if (x->name == name) o = x;
    return o ? o->get<TestRecorder>() : nullptr;
}

/// Log lines of the frame markers and of one label.
std::vector<std::string> trail(const World& w, const std::string& label) {
    std::vector<std::string> out;
    for (auto& l : w.log)
        if (l.rfind("frame ", 0) == 0 || l.rfind(label + " ", 0) == 0) out.push_back(l);
    return out;
}

void markedFrame(World& w) {
    w.rt->log("frame " + std::to_string(w.rt->frameCount() + 1));
    w.rt->frame(0.02);
}

TEST(StepOrder, FirstFrameRunsCreationStartupPhysicsContactsThenFrameSteps) {
    World w;
    w.loadFixture("rt_steps");
    // Creation steps ran during the load, disabled behaviours included, inactive objects not.
    EXPECT_EQ(w.log, (std::vector<std::string>{"A awake", "B awake", "T awake", "Z awake"}));
    w.log.clear();
    w.frames(1); // exactly one physics step
    EXPECT_EQ(w.log,
              (std::vector<std::string>{"A start value=0", "T start value=0", "Z start value=0", "A fixed", "T fixed",
                                        "Z fixed", "A contact Z", "Z contact A", "A update", "T update", "Z update"}));
}

struct MidFrameCase {
    const char* name;                  ///< What A does in its frame step of frame 2.
    std::function<void(World&)> act;   ///< The action.
    std::string label;                 ///< Whose steps to follow.
    std::vector<std::string> expected; ///< Frame markers and that label's lines, frames 2 and 3.
};

class MidFrame : public ::testing::TestWithParam<MidFrameCase> {};

TEST_P(MidFrame, StartsInTheNextFrameWhateverTheSceneOrder) {
    const MidFrameCase& c = GetParam();
    World w;
    w.loadFixture("rt_steps");
    w.frames(1);
    w.log.clear();
    recorder(w, "A")->onUpdate = [&](TestRecorder&) {
        if (w.rt->frameCount() == 2) c.act(w);
    };
    markedFrame(w);
    markedFrame(w);
    EXPECT_EQ(trail(w, c.label), c.expected) << c.name;
}

const std::vector<std::string> kStartsInFrame3(const std::string& who, bool awakeInFrame2) {
    std::vector<std::string> v{"frame 2"};
    if (awakeInFrame2) v.push_back(who + " awake");
    v.insert(v.end(), {"frame 3", who + " start value=0", who + " fixed", who + " update"});
    return v;
}

INSTANTIATE_TEST_SUITE_P(
    Runtime, MidFrame,
    ::testing::Values(MidFrameCase{"copy", [](World& w) { w.rt->instantiate(w.find("T")); }, "T(Clone)",
                                   kStartsInFrame3("T(Clone)", true)},
                      // B comes after A in scene order: still no steps in the frame that enabled it.
                      MidFrameCase{"enable", [](World& w) { recorder(w, "B")->setEnabled(true); }, "B",
                                   kStartsInFrame3("B", false)},
                      MidFrameCase{"activate", [](World& w) { recorder(w, "C")->object()->setActive(true); }, "C",
                                   kStartsInFrame3("C", true)},
                      MidFrameCase{"activate a parent",
                                   [](World& w) {
                                       for (Object* o : w.rt->allObjects())
                                           if (o->name == "Parent") o->setActive(true);
                                   },
                                   "D", kStartsInFrame3("D", true)},
                      MidFrameCase{"attach", [](World& w) { w.find("Plain")->add<TestRecorder>(); }, "Plain",
                                   kStartsInFrame3("Plain", true)},
                      MidFrameCase{"new object", [](World& w) { w.rt->createObject("Fresh")->add<TestRecorder>(); },
                                   "Fresh", kStartsInFrame3("Fresh", true)}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (auto& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST(StepOrder, CreationRunsWhenDisabledStartupWaitsUntilEnabledOnAnActiveObject) {
    World w;
    w.loadFixture("rt_steps");
    TestRecorder* e = recorder(w, "E");
    ASSERT_NE(e, nullptr);
    w.frames(2);
    EXPECT_TRUE(w.linesOf("E ").empty()) << "an inactive object takes no steps";

    // Enabled while its object is still inactive: nothing yet.
    e->setEnabled(true);
    w.frames(2);
    EXPECT_TRUE(w.linesOf("E ").empty());

    // Activated: the creation step runs at once, the start-up in the next frame.
    e->setEnabled(false);
    e->object()->setActive(true);
    EXPECT_EQ(w.linesOf("E "), (std::vector<std::string>{"E awake"}));
    w.frames(3);
    EXPECT_EQ(w.linesOf("E "), (std::vector<std::string>{"E awake"})) << "disabled: no start-up";

    e->setEnabled(true);
    w.frames(1);
    EXPECT_EQ(w.linesOf("E "), (std::vector<std::string>{"E awake", "E start value=0", "E fixed", "E update"}));
    // Switching off and on again never repeats the creation or start-up step.
    e->object()->setActive(false);
    e->object()->setActive(true);
    e->setEnabled(false);
    e->setEnabled(true);
    w.frames(1);
    EXPECT_EQ(w.count("E awake"), 1);
    EXPECT_EQ(w.count("E start value=0"), 1);
}

TEST(StepOrder, DisabledOrInactiveBehavioursTakeNoFrameOrPhysicsSteps) {
    World w;
    w.loadFixture("rt_steps");
    w.frames(1);
    w.log.clear();
    recorder(w, "Z")->setEnabled(false);
    recorder(w, "T")->object()->setActive(false);
    w.frames(1);
    EXPECT_TRUE(w.linesOf("Z ").empty());
    EXPECT_TRUE(w.linesOf("T ").empty());
    // A's trigger still overlaps Z's collider: contacts go to enabled behaviours only.
    EXPECT_EQ(w.count("A contact Z"), 1);
}

TEST(StepOrder, ASceneLoadedAtAFrameStartStartsAndStepsInThatFrame) {
    World w;
    w.data.scene("next", fixtureText("rt_next"));
    w.loadFixture("rt_steps");
    w.frames(1);
    recorder(w, "A")->onUpdate = [&](TestRecorder& a) {
        if (a.runtime().frameCount() == 2) a.runtime().loadScene("next");
    };
    w.log.clear();
    markedFrame(w); // frame 2: asked for; this frame runs on in the old scene
    EXPECT_EQ(w.rt->sceneName(), "main");
    EXPECT_NE(w.find("Z"), nullptr);
    EXPECT_EQ(w.count("Z update"), 1);
    markedFrame(w); // frame 3: carried out first thing
    EXPECT_EQ(w.rt->sceneName(), "next");
    EXPECT_EQ(w.find("A"), nullptr);
    EXPECT_EQ(trail(w, "N"),
              (std::vector<std::string>{"frame 2", "frame 3", "N awake", "N start value=0", "N fixed", "N update"}));
    EXPECT_EQ(w.linesOf("A ").size(), 3u) << "the old scene ran its frame 2 in full, then nothing";
}

} // namespace
} // namespace orc::test
