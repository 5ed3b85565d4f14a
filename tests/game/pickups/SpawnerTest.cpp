// Coin and key spawners: intervals with luck, the spawn area, the copies' names and lives;
// the bonus spawner: its area, its timing, the four-way draw and the bonuses' lifetime.
#include <gtest/gtest.h>

#include <map>

#include "engine/assets/SceneLoader.h"
#include "engine/prefs/PrefStore.h"
#include "game/pickups/BonusGeneration.h"
#include "game/pickups/CoinsGenerator.h"
#include "game/pickups/KeyGenerator.h"
#include "game/pickups/OnCoin.h"
#include "tests/TestKit.h"

namespace orc {
namespace {

using test::Sandbox;

/// Spawned copies below a spawner (its template sits far below the level).
std::vector<Object*> spawned(Sandbox& s, const std::string& spawner) {
    // The pointers do not own the copies, so one is good just until its copy's life ends.
    std::vector<Object*> out;
    for (auto& c : s.find(spawner)->children())
        if (c->transform().position().y > -10.0f) out.push_back(c.get());
    return out;
}

/// Game clock of each new copy below `spawner` over `seconds`.
std::vector<float> spawnTimes(Sandbox& s, const std::string& spawner, float seconds) {
    std::vector<float> times;
    // Copies that already exist are left out of the result.
    size_t seen = spawned(s, spawner).size();
    const float end = s.rt->time() + seconds;
    while (s.rt->time() < end) {
        s.frame();
        const size_t now = spawned(s, spawner).size();
        // A birth is seen as growth in the count. If one copy went in the same frame as another
        // came, the count would stay level and the birth would be missed, so lives should be long
        // compared with the intervals.
        for (size_t i = seen; i < now; ++i) times.push_back(s.rt->time());
        seen = now;
    }
    return times;
}

// The longest interval falls from 10 s to 10 / 1.5, about 6.67 s, at luck 5, and luck 10 gives the
// same.
TEST(CoinsGenerator, LuckShortensTheLongestInterval) {
    struct Case {
        int32_t lucky;
        float maxInterval;
    };
    // A level past the shop's top (5), written by something else, counts as the top.
    for (Case c : {Case{0, 10.0f}, Case{5, 10.0f / 1.5f}, Case{10, 10.0f / 1.5f}}) {
        auto prefs = makeMemoryPrefStore();
        prefs->setInt("lucky", c.lucky);
        // Coins live long here so that every one is still there to be counted.
        Sandbox s("hz_pickups", {{"\"destr\": 3", "\"destr\": 500"}}, 7, prefs.get());
        // The coin spawner is off in the scene, so each coin test has to switch it on.
        s.find("CoinsGenerator")->get<CoinsGenerator>()->setEnabled(true);
        s.frame();
        const float on = s.rt->time();
        EXPECT_NEAR(s.find("CoinsGenerator")->get<CoinsGenerator>()->maxTime, c.maxInterval, 1e-4) << c.lucky;
        const auto times = spawnTimes(s, "CoinsGenerator", 200.0f);
        // Even at the longest interval of 10 s, 200 s hold about 20 coins, so 15 leaves a margin.
        ASSERT_GT(times.size(), 15u) << c.lucky;
        // The first wait has no earlier coin to measure from, so it counts from the moment of
        // switching on.
        float lo = times[0] - on, hi = times[0] - on;
        for (size_t i = 1; i < times.size(); ++i) {
            lo = std::min(lo, times[i] - times[i - 1]);
            hi = std::max(hi, times[i] - times[i - 1]);
        }
        // The shortest wait is 2 s whatever the luck. The small allowances here and below cover
        // births being noticed on whole frames.
        EXPECT_GE(lo, 2.0f - 0.02f) << c.lucky;
        EXPECT_LE(hi, c.maxInterval + 0.04f) << c.lucky;
        // Without this check, a spawner that drew from a narrower range would pass as well.
        EXPECT_GT(hi, c.maxInterval - 1.5f) << c.lucky << ": the whole range is used";
    }
}

// 30 s is three times the longest interval, so a running spawner would have dropped something.
TEST(CoinsGenerator, SpawnsNothingUntilSwitchedOn) {
    Sandbox s("hz_pickups");
    s.until(30.0f);
    EXPECT_TRUE(spawned(s, "CoinsGenerator").empty());
}

// Coins live 500 s here, so all those spawned in 120 s are still there to be checked.
TEST(CoinsGenerator, CopiesLieInTheAreaNamedCoinWithTheirLifeOn) {
    Sandbox s("hz_pickups", {{"\"destr\": 3", "\"destr\": 500"}});
    s.find("CoinsGenerator")->get<CoinsGenerator>()->setEnabled(true);
    s.until(120.0f);
    const auto coins = spawned(s, "CoinsGenerator");
    ASSERT_GT(coins.size(), 10u);
    for (Object* c : coins) {
        EXPECT_EQ(c->name, "coin");
        // The area is measured from the spawner, 3 to either side in x and 1 in z, so local
        // coordinates are compared.
        const Vec3 local = c->transform().localPosition();
        EXPECT_LE(std::abs(local.x), 3.0f);
        EXPECT_LE(std::abs(local.z), 1.0f);
        EXPECT_FLOAT_EQ(local.y, 0.0f);
        EXPECT_TRUE(c->get<OnCoin>()->enabled());
    }
    // The template is reached by its place in the scene's object order, so adding or moving
    // objects ahead of it in the scene data would break this line.
    EXPECT_FALSE(s.rt->allObjects()[1]->get<OnCoin>()->enabled()) << "the template stays as it was";
}

// A range of zero is valid and collapses the area to a line.
TEST(CoinsGenerator, ZeroWidthPutsCoinsOnTheLocalZAxis) {
    Sandbox s("hz_pickups", {{"\"rangeX\": 3", "\"rangeX\": 0"}, {"\"destr\": 3", "\"destr\": 500"}});
    s.find("CoinsGenerator")->get<CoinsGenerator>()->setEnabled(true);
    s.until(60.0f);
    for (Object* c : spawned(s, "CoinsGenerator")) EXPECT_FLOAT_EQ(c->transform().localPosition().x, 0.0f);
}

// The name lookup is case-sensitive, so renaming the template to "Coin" hides it. The spawner then
// idles quietly, and the data check reports the cause as its one problem.
TEST(CoinsGenerator, WithoutATemplateNothingHappens) {
    Sandbox s("hz_pickups", {{"\"name\": \"coin\"", "\"name\": \"Coin\""}});
    s.find("CoinsGenerator")->get<CoinsGenerator>()->setEnabled(true);
    s.until(30.0f);
    EXPECT_TRUE(spawned(s, "CoinsGenerator").empty());
    const auto problems = validateData(*s.rt, s.dataDir());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("no object named \"coin\""), std::string::npos) << problems[0];
}

// Unlike the coin spawner, this one needs no switching on. Its first key comes after 1 to 2 s, and
// at 2 s apiece 30 s would still hold about 15 keys.
TEST(KeyGenerator, RunsFromTheLoadAndKeepsSpawning) {
    Sandbox s("hz_pickups");
    const auto times = spawnTimes(s, "KeyGenerator", 30.0f);
    ASSERT_GT(times.size(), 12u);
    EXPECT_GE(times[0], 1.0f - 0.02f);
    EXPECT_LE(times[0], 2.0f + 0.04f);
    for (Object* k : spawned(s, "KeyGenerator")) EXPECT_EQ(k->name, "key");
}

// With destr at 3, the coin keeps its full size for 2 s, shrinks evenly through the third, so it
// is at half size at 2.5 s, and is gone just after 3 s.
TEST(OnCoin, SpinsShrinksInItsLastSecondAndGoes) {
    Sandbox s("hz_pickups");
    s.find("CoinsGenerator")->get<CoinsGenerator>()->setEnabled(true);
    ASSERT_TRUE(s.runUntil([&] { return !spawned(s, "CoinsGenerator").empty(); }));
    Object* coin = spawned(s, "CoinsGenerator")[0];
    const float born = s.rt->time();
    s.frame();
    const float a = coin->transform().localEulerAngles().y;
    s.frame();
    // 100 degrees a second over one frame of 1/60 s is about 1.67 degrees.
    EXPECT_NEAR(coin->transform().localEulerAngles().y - a, 100.0f / 60.0f, 0.01f);
    s.until(born + 1.9f);
    EXPECT_FLOAT_EQ(coin->transform().localScale().x, 1.0f) << "full size for destr - 1 seconds";
    s.until(born + 2.5f);
    EXPECT_NEAR(coin->transform().localScale().x, 0.5f, 0.05f);
    s.until(born + 2.98f);
    EXPECT_EQ(spawned(s, "CoinsGenerator").size(), 1u);
    s.until(born + 3.06f);
    EXPECT_TRUE(spawned(s, "CoinsGenerator").empty());
}

// A life of 0.5 s is shorter than the one-second shrink, so there is no full-size phase and the
// second frame already shows a smaller coin.
TEST(OnCoin, ShortLifeShrinksFromTheFirstFrame) {
    Sandbox s("hz_pickups", {{"\"destr\": 3", "\"destr\": 0.5"}});
    s.find("CoinsGenerator")->get<CoinsGenerator>()->setEnabled(true);
    ASSERT_TRUE(s.runUntil([&] { return !spawned(s, "CoinsGenerator").empty(); }));
    Object* coin = spawned(s, "CoinsGenerator")[0];
    s.frames(2);
    EXPECT_LT(coin->transform().localScale().x, 1.0f);
}

// The first drop falls at 5 s and the rest every 7 s, so at 5, 12, 19 and so on, about 43 within
// 300 s. The square is 8 by 8 units around x 10, z -2.
TEST(BonusGeneration, DropsOnTheGroundInTheSquareOnASteadyClock) {
    Sandbox s("hz_pickups");
    std::vector<float> times;
    std::map<std::string, int> kinds;
    size_t seen = 0;
    while (s.rt->time() < 300.0f) {
        s.frame();
        std::vector<Object*> drops;
        for (auto& r : s.rt->roots())
            if (r->name.find("BONUS_") == 0) drops.push_back(r.get());
        // Each bonus lives 6 seconds and one drops every 7: at most one lies at a time.
        if (drops.size() > seen) {
            times.push_back(s.rt->time());
            Object* d = drops.back();
            ++kinds[d->name];
            const Vec3 p = d->transform().position();
            EXPECT_GE(p.x, 6.0f);
            EXPECT_LE(p.x, 14.0f);
            EXPECT_FLOAT_EQ(p.y, 0.0f);
            EXPECT_GE(p.z, -6.0f);
            EXPECT_LE(p.z, 2.0f);
        }
        // Falls back to zero when a bonus expires, which lets the next drop count as new.
        seen = drops.size();
    }
    ASSERT_GT(times.size(), 30u);
    // The tolerances widen from drop to drop because each wait ends on a whole frame and the
    // overruns add up.
    EXPECT_NEAR(times[0], 5.0f, 0.02f);
    EXPECT_NEAR(times[1], 12.0f, 0.05f);
    EXPECT_NEAR(times[2], 19.0f, 0.08f);
    // Looked up with count because indexing the map would create the entry.
    EXPECT_EQ(kinds.count("BONUS_Extra(Clone)"), 0u) << "a fifth template is never drawn";
    // An even draw would give each kind about ten of the 43 drops, so more than three is a loose
    // bound against chance.
    for (const char* k : {"BONUS_Run(Clone)", "BONUS_God(Clone)", "BONUS_time(Clone)", "BONUS_shield(Clone)"})
        EXPECT_GT(kinds[k], 3) << k;
}

// The spawner is moved and turned after its first frame. The drop still lands in the old square,
// with x at most 14 although the spawner stands at 100, but takes the new heading of 45 degrees.
TEST(BonusGeneration, AreaIsFixedAtTheStartAndTheHeadingFollowsTheSpawner) {
    Sandbox s("hz_pickups");
    s.frame();
    Object* g = s.find("BonusGeneration");
    g->transform().setPosition({100, 0, 100});
    g->transform().setEulerAngles({0, 45, 0});
    s.until(5.1f);
    Object* drop = nullptr;
    for (auto& r : s.rt->roots())
        if (r->name.find("BONUS_") == 0) drop = r.get();
    ASSERT_NE(drop, nullptr);
    EXPECT_LE(drop->transform().position().x, 14.0f);
    EXPECT_NEAR(drop->transform().eulerAngles().y, 45.0f, 1e-3);
}

// Leaves one real template and an empty slot where five templates were. Draws that hit the empty
// or absent slots must drop nothing, and the data check must name both the short list and the
// empty entry.
TEST(BonusGeneration, MissingTemplatesDropNothingAndAreReported) {
    Sandbox s("hz_pickups",
              {{"[{\"ref\": \"b0\"}, {\"ref\": \"b1\"}, {\"ref\": \"b2\"}, {\"ref\": \"b3\"}, {\"ref\": \"b4\"}]",
                "[{\"ref\": \"b0\"}, null]"}});
    s.until(60.0f);
    for (auto& r : s.rt->roots()) EXPECT_TRUE(r->name.find("BONUS_") != 0 || r->name == "BONUS_Run(Clone)") << r->name;
    const auto problems = validateData(*s.rt, s.dataDir());
    std::string all;
    for (auto& p : problems) all += p + "\n";
    EXPECT_NE(all.find("bonuses holds 2 templates"), std::string::npos) << all;
    EXPECT_NE(all.find("bonuses[1] is empty"), std::string::npos) << all;
}

// Born at about 5 s, the bonus starts to shrink at age 5, is at half size at 5.5 and is gone by
// 6.05.
TEST(BonusDestroy, LiesFiveSecondsThenShrinksForOne) {
    Sandbox s("hz_pickups");
    s.until(5.01f);
    Object* drop = nullptr;
    for (auto& r : s.rt->roots())
        if (r->name.find("BONUS_") == 0) drop = r.get();
    ASSERT_NE(drop, nullptr);
    const float born = s.rt->time();
    s.until(born + 4.9f);
    EXPECT_FLOAT_EQ(drop->transform().localScale().x, 1.0f);
    s.until(born + 5.5f);
    EXPECT_NEAR(drop->transform().localScale().x, 0.5f, 0.05f);
    // Copied now, because the object no longer exists when the name is looked up.
    const std::string name = drop->name;
    // This is about 11 s on the game clock, before the next drop at 12 s, so a new bonus of the
    // same name cannot be found by mistake.
    s.until(born + 6.05f);
    EXPECT_EQ(s.find(name), nullptr);
}

} // namespace
} // namespace orc
