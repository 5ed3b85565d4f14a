// The tower schedule: the entry encoding, the start lockout, the order and timing of the
// activations, a pause, the fading overlay, and bad schedules.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/assets/SceneLoader.h"
#include "engine/render/Renderers.h"
#include "game/hazards/Tower.h"
#include "game/level/GameLogic.h"
#include "tests/TestKit.h"

namespace orc {
namespace {

using test::Sandbox;

// Has no null check: the tests rely on the scene having a CameraPoint with a GameLogic on it.
GameLogic* schedule(Sandbox& s) { return s.find("CameraPoint")->get<GameLogic>(); }

/// Game clock of each logged index after the start-up line.
std::vector<std::pair<float, std::string>> activations(const Sandbox& s) { return {s.log.begin() + 1, s.log.end()}; }

// The whole part of an entry is the tower's index and the fraction times 100 is the wait in
// seconds: 2.15 gives index 2 and 15 s. The wait is compared with a tolerance because a fraction
// such as 0.15 has no exact float form.
TEST(GameLogic, EntryEncodesIndexAndWait) {
    struct Case {
        float entry;
        int32_t index;
        float wait;
    };
    for (Case c : {Case{2.15f, 2, 15.0f}, Case{0.05f, 0, 5.0f}, Case{1.1f, 1, 10.0f}, Case{0.0f, 0, 0.0f},
                   Case{3.99f, 3, 99.0f}, Case{7.0f, 7, 0.0f},
                   // Beyond an int32: the farthest index, which names no tower, instead of a wrap.
                   Case{1e30f, 2147483647, 0.0f}, Case{-1e30f, -2147483647 - 1, 0.0f}}) {
        EXPECT_EQ(GameLogic::entryIndex(c.entry), c.index) << c.entry;
        EXPECT_NEAR(GameLogic::entryWait(c.entry), c.wait, 1e-3) << c.entry;
    }
}

TEST(GameLogic, HeldTouchStartsOnlyAfterOneSecond) {
    Sandbox s("hz_schedule");
    s.rt->input().pointerHeld = true;
    float startedAt = -1.0f;
    // The negative start value marks "not started yet", so the time is recorded once. If the level
    // never starts, it stays at -1 and the lower bound below fails.
    s.runUntil([&] {
        if (schedule(s)->START && startedAt < 0.0f) startedAt = s.rt->time();
        return startedAt >= 0.0f;
    });
    // The lockout clock starts at 3 in the first frame and lets the start through below 2.
    EXPECT_GT(startedAt, 1.0f);
    EXPECT_LT(startedAt, 1.0f + 2.5f * Sandbox::kDt);
    EXPECT_TRUE(s.rt->findAll("TIMER").size() == 1) << "the clock runs once the level started";
    EXPECT_TRUE(s.find("CoinsGenerator")->components()[0]->enabled());
}

// With no input at all, neither the clock, the coins nor the first tower may begin, however many
// frames pass.
TEST(GameLogic, ClockHeldBackUntilTheStart) {
    Sandbox s("hz_schedule");
    s.frames(200);
    EXPECT_FALSE(schedule(s)->START);
    EXPECT_EQ(s.find("TIMER"), nullptr) << "inactive objects are not found by name";
    EXPECT_FALSE(s.find("CoinsGenerator")->components()[0]->enabled());
    EXPECT_EQ(s.find("T0")->get<Tower>()->active, 0);
}

// The entries 0.05, 1.1 and 0.0 mean tower 0 then 5 s, tower 1 then 10 s, tower 0 then nothing.
// With the first activation at 3 s the others fall at 3 + 5 = 8 and 8 + 10 = 18. A wait thus runs
// after its own entry's activation, not before it.
TEST(GameLogic, ScheduleWakesTargetsInOrderAndStops) {
    Sandbox s("hz_schedule");
    s.rt->input().anyKey = true;
    s.until(25.0f);
    // One start-up line and three activations. `activations` skips the first line without
    // checking, so the log must not be empty when it is called.
    ASSERT_EQ(s.log.size(), 4u);
    EXPECT_EQ(s.log[0].second, "0") << "the start-up logs the first entry's index";
    const auto acts = activations(s);
    const std::vector<std::string> order = {"0", "1", "0"};
    const std::vector<float> at = {3.0f, 8.0f, 18.0f};
    for (size_t i = 0; i < acts.size(); ++i) {
        EXPECT_EQ(acts[i].second, order[i]);
        EXPECT_NEAR(acts[i].first, at[i], 2.5 * Sandbox::kDt) << "activation " << i;
    }
    EXPECT_FALSE(schedule(s)->enabled());
    EXPECT_EQ(schedule(s)->step, 3);
    EXPECT_EQ(s.find("T1")->get<Tower>()->active, 2);
}

// The entry 1.3 wakes tower 1 and carries a wait of 30 s, but with no entry after it the schedule
// switches itself off at once.
TEST(GameLogic, SingleEntryWakesOneTargetAndStopsInTheSameFrame) {
    Sandbox s("hz_schedule", {{"[0.05, 1.1, 0.0]", "[1.3]"}});
    s.rt->input().pointerHeld = true;
    ASSERT_TRUE(s.runUntil([&] { return s.find("T1")->get<Tower>()->active != 0; }));
    EXPECT_FALSE(schedule(s)->enabled());
    EXPECT_EQ(schedule(s)->Target.get(), s.find("T1"));
    // Runs well past 3 + 30 = 33 s, when a schedule that was still counting would have acted
    // again.
    s.until(60.0f);
    EXPECT_EQ(s.find("T0")->get<Tower>()->active, 0);
}

// The opening countdown runs out during the ten idle seconds, so the touch is all that is missing.
// START is set in the frame of the touch and the tower wakes in the one after; the two
// single-frame steps pin that order.
TEST(GameLogic, LateTouchWakesTheFirstTowerOnTheNextFrame) {
    Sandbox s("hz_schedule");
    s.until(10.0f);
    EXPECT_EQ(s.log.size(), 1u);
    s.rt->input().pointerHeld = true;
    s.frame();
    EXPECT_TRUE(schedule(s)->START);
    EXPECT_EQ(s.find("T0")->get<Tower>()->active, 0);
    s.frame();
    EXPECT_EQ(s.find("T0")->get<Tower>()->active, 1);
}

TEST(GameLogic, PauseHoldsTheSchedule) {
    Sandbox s("hz_schedule");
    s.rt->input().anyKey = true;
    s.until(4.0f); // Tower[0] woke at 3 s; Tower[1] is due 5 s later.
    ASSERT_EQ(activations(s).size(), 1u);
    // The pause comes after the start-up, which would set the scale back to 1. The second
    // activation stays due at 8 s of game time, so the paused frames must not bring it nearer.
    s.rt->setTimeScale(0.0f);
    s.frames(600);
    EXPECT_EQ(activations(s).size(), 1u);
    s.rt->setTimeScale(1.0f);
    s.until(8.1f);
    EXPECT_EQ(activations(s).size(), 2u);
}

// No key is pressed here. Alpha near 0.5 after half a second means a fade from 1 at one unit per
// second, which puts it near -0.5 at 1.5 s.
TEST(GameLogic, OverlayComesInAndFadesOneAlphaPerSecond) {
    Sandbox s("hz_schedule");
    s.frame();
    Object* bps = s.find("bps");
    EXPECT_EQ(bps->transform().localPosition(), Vec3(0, 1, 2));
    s.until(0.5f);
    EXPECT_NEAR(bps->get<SpriteRenderer>()->color.a, 0.5f, 0.02f);
    EXPECT_FALSE(schedule(s)->START) << "the fade does not wait for the start";
    s.until(1.5f);
    EXPECT_LT(bps->get<SpriteRenderer>()->color.a, 0.0f) << "not clamped";
}

TEST(GameLogic, StartUpSetsTheTimeScaleToOne) {
    Sandbox s("hz_schedule");
    // Set before the first frame, so that the start-up has something to overwrite. A scale left at
    // 0 would hold the schedule still.
    s.rt->setTimeScale(0.0f);
    s.frame();
    EXPECT_EQ(s.rt->timeScale(), 1.0f);
}

// Entry 5.02 names no tower, yet its 2 s wait still counts: tower 1 follows at about 3 + 2 = 5 s,
// inside the 7 s run.
TEST(GameLogic, IndexPastTheEndWakesNothingAndTheScheduleGoesOn) {
    Sandbox s("hz_schedule", {{"[0.05, 1.1, 0.0]", "[5.02, 1.0]"}});
    s.rt->input().anyKey = true;
    s.until(7.0f);
    EXPECT_FALSE(schedule(s)->enabled());
    EXPECT_EQ(s.find("T0")->get<Tower>()->active, 0);
    EXPECT_EQ(s.find("T1")->get<Tower>()->active, 2);
}

TEST(GameLogic, EmptyScheduleOrStepPastTheEndDoesNothing) {
    // The second variant puts a `step` of 4 beside a one-entry list, so the schedule begins beyond
    // its end. Both must switch off without reading an entry.
    for (const char* edit : {"\"TowerDelay\": []", "\"TowerDelay\": [0.05], \"step\": 4"}) {
        Sandbox s("hz_schedule", {{"\"TowerDelay\": [0.05, 1.1, 0.0]", edit}});
        s.rt->input().anyKey = true;
        s.until(5.0f);
        EXPECT_FALSE(schedule(s)->enabled()) << edit;
        EXPECT_EQ(s.find("T0")->get<Tower>()->active, 0) << edit;
    }
}

TEST(GameLogic, ValidateReportsBadSchedules) {
    Sandbox s("hz_schedule",
              {{"[0.05, 1.1, 0.0]", "[0.05, 2.1, -1.0]"}, {"\"name\": \"TIMER\"", "\"name\": \"CLOCK\""}});
    const auto problems = validateData(*s.rt, s.dataDir());
    // The problems are joined into one text, so the checks do not depend on their order and a
    // failure prints them all. Entry 0 is valid and must not be named.
    std::string all;
    for (auto& p : problems) all += p + "\n";
    EXPECT_NE(all.find("TowerDelay[1] names Tower[2]"), std::string::npos) << all;
    EXPECT_NE(all.find("TowerDelay[2] names Tower[-1]"), std::string::npos) << all;
    EXPECT_NE(all.find("no object named \"TIMER\""), std::string::npos) << all;
    EXPECT_EQ(all.find("TowerDelay[0]"), std::string::npos) << all;
}

} // namespace
} // namespace orc
