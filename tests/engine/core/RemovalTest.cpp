// When removals come due: at the end of the frame, or once game time has passed; the earliest
// request wins; removed behaviours take no more steps.
#include <gtest/gtest.h>

#include "tests/TestKit.h"
#include "tests/engine/core/TestRecorder.h"

namespace orc::test {
namespace {

// Walks the full object list rather than calling find, because find already returns null once a
// removal is due, even though the object stays until the end of the frame.
bool inWorld(World& w, const std::string& name) {
    for (Object* o : w.rt->allObjects())
        if (o->name == name) return true;
    return false;
}

struct RemovalCase {
    const char* name;
    float timeScale;                                       ///< Set before the run.
    std::function<void(Runtime&, Object& victim)> request; ///< Made in Killer's frame step of frame 2.
    int goneAfter; ///< First frame at whose end Victim is gone; 0: still there after 60.
};

class Removal : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(Removal, ComesDueWhenPromised) {
    const RemovalCase& c = GetParam();
    World w;
    w.loadFixture("rt_removal");
    // The delay runs on scaled time: at 0.5 each frame adds 0.01 s, so a request in frame 2 is
    // made at 0.02 s, comes due at 0.12 s and is met in frame 12. At 0 the clock stands still and
    // a delayed removal stays pending.
    w.rt->setTimeScale(c.timeScale);
    w.find("Killer")->get<TestRecorder>()->onUpdate = [&](TestRecorder& k) {
        // The hook runs every frame, so the frame check limits it to one request; it also keeps
        // find from being dereferenced in later frames, when Victim may be gone and find gives
        // null.
        if (k.runtime().frameCount() == 2) c.request(k.runtime(), *w.find("Victim"));
    };
    int gone = 0;
    // Stops at the first frame without Victim; gone stays 0 when Victim lasts all 60.
    for (int f = 1; f <= 60 && !gone; ++f) {
        w.rt->frame(0.02); // clock at the end of frame f: 0.02 f while the time scale is 1
        if (!inWorld(w, "Victim")) gone = f;
    }
    EXPECT_EQ(gone, c.goneAfter) << c.name;
    EXPECT_TRUE(inWorld(w, "Other"));
}

// Requests are made in frame 2, at a clock of 0.04 s; 0.1 s later is the end of frame 7.
INSTANTIATE_TEST_SUITE_P(
    Runtime, Removal,
    ::testing::Values(RemovalCase{"end of frame", 1.0f, [](Runtime& rt, Object& v) { rt.destroy(&v); }, 2},
                      RemovalCase{"after game time", 1.0f, [](Runtime& rt, Object& v) { rt.destroy(&v, 0.1f); }, 7},
                      RemovalCase{"earlier second request wins", 1.0f,
                                  [](Runtime& rt, Object& v) {
                                      // Requested at 0.04 s, these come due at 1.04 s and 0.14 s;
                                      // the second replaces the first, giving frame 7 (7 x 0.02 =
                                      // 0.14).
                                      rt.destroy(&v, 1.0f);
                                      rt.destroy(&v, 0.1f);
                                  },
                                  7},
                      RemovalCase{"later second request never postpones", 1.0f,
                                  [](Runtime& rt, Object& v) {
                                      rt.destroy(&v, 0.1f);
                                      rt.destroy(&v, 1.0f);
                                  },
                                  7},
                      RemovalCase{"at once after a delayed request", 1.0f,
                                  [](Runtime& rt, Object& v) {
                                      rt.destroy(&v, 0.1f);
                                      rt.destroy(&v);
                                  },
                                  2},
                      RemovalCase{"delayed after an at-once request", 1.0f,
                                  [](Runtime& rt, Object& v) {
                                      // The end of frame 2 comes before 0.14 s, so the delayed
                                      // call must not postpone a removal that is already due.
                                      rt.destroy(&v);
                                      rt.destroy(&v, 0.1f);
                                  },
                                  2},
                      RemovalCase{"half time scale", 0.5f, [](Runtime& rt, Object& v) { rt.destroy(&v, 0.1f); }, 12},
                      RemovalCase{"time scale 0 waits", 0.0f, [](Runtime& rt, Object& v) { rt.destroy(&v, 0.1f); }, 0},
                      RemovalCase{"time scale 0 still removes at the end of the frame", 0.0f,
                                  [](Runtime& rt, Object& v) { rt.destroy(&v); }, 2}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (auto& ch : n)
            if (ch == ' ' || ch == '-') ch = '_';
        return n;
    });

// The request is made at clock 0, so it is due at 0.1 s. Thirty paused frames add nothing; then
// four frames reach 0.08 s and the fifth reaches 0.1 s.
TEST(Removal, PausedRemovalComesDueOnceTimeRunsAgain) {
    World w;
    w.loadFixture("rt_removal");
    w.rt->setTimeScale(0.0f);
    w.rt->destroy(w.find("Victim"), 0.1f);
    w.frames(30);
    EXPECT_TRUE(inWorld(w, "Victim"));
    w.rt->setTimeScale(1.0f);
    w.frames(4);
    EXPECT_TRUE(inWorld(w, "Victim"));
    w.frames(1);
    EXPECT_FALSE(inWorld(w, "Victim"));
}

// Passing a component instead of its object removes just that component: at 0.08 s get still finds
// it, at 0.1 s it returns null, and the object stays the same one.
TEST(Removal, ComponentRemovalKeepsTheObject) {
    World w;
    w.loadFixture("rt_removal");
    Object* victim = w.find("Victim");
    w.rt->destroy(victim->get<TestRecorder>(), 0.1f);
    w.frames(4);
    EXPECT_NE(victim->get<TestRecorder>(), nullptr);
    w.frames(1);
    EXPECT_EQ(victim->get<TestRecorder>(), nullptr);
    EXPECT_EQ(w.find("Victim"), victim);
}

// A behaviour may remove itself from within its own step: it lives until the end of the frame, so
// code after destroy can still use self. Its frame step in that same frame is already skipped,
// which is why no update line appears.
TEST(Removal, ARemovedBehaviourFinishesItsStepAndTakesNoMore) {
    World w;
    w.loadFixture("rt_removal");
    w.frames(1);
    w.log.clear();
    auto* victim = w.find("Victim")->get<TestRecorder>();
    victim->onFixed = [&](TestRecorder& self) {
        self.runtime().destroy(&self);
        self.runtime().log("Victim still running");
    };
    w.frames(3);
    EXPECT_EQ(w.linesOf("Victim"), (std::vector<std::string>{"Victim fixed", "Victim still running"}));
}

TEST(Removal, BehavioursBelowARemovedObjectTakeNoMoreSteps) {
    World w;
    w.loadFixture("rt_removal");
    w.frames(1);
    w.find("Killer")->get<TestRecorder>()->onUpdate = [&](TestRecorder& k) {
        if (k.runtime().frameCount() == 2) k.runtime().destroy(w.find("Victim"));
    };
    w.log.clear();
    // Physics steps run before frame steps, so both behaviours log one fixed line in frame 2
    // before Killer's hook runs; the extra frame would show any later step.
    w.frames(2);
    // Killer's frame step comes first in scene order: Victim and its child are already on
    // their way out when their turn comes.
    EXPECT_EQ(w.linesOf("Victim "), (std::vector<std::string>{"Victim fixed"}));
    EXPECT_EQ(w.linesOf("Kid "), (std::vector<std::string>{"Kid fixed"}));
    EXPECT_EQ(w.find("Kid"), nullptr);
}

TEST(Removal, RemovedObjectsAreNotFoundAndReferencesToThemReadNull) {
    World w;
    w.loadFixture("rt_removal");
    Object* victim = w.find("Victim");
    ObjectRef ref(victim);
    // Kid sits below Victim, so this component reference must read null in the end although
    // destroy is not called on Kid itself.
    Ref<TestRecorder> kid(w.find("Kid")->get<TestRecorder>());
    w.rt->destroy(victim);
    EXPECT_EQ(w.find("Victim"), nullptr) << "not found once its removal is due";
    EXPECT_EQ(ref.get(), victim) << "still there until the end of the frame";
    w.frames(1);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(kid.get(), nullptr);
}

} // namespace
} // namespace orc::test
