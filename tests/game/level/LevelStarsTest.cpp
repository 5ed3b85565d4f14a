// Stars of a level: what a won run earns, the best kept in the store, the coins new stars
// leave on the level's grid icon.
#include "game/level/LevelStars.h"
#include "engine/prefs/PrefStore.h"
#include "game/level/GameMenu.h"
#include "tests/TestKit.h"

namespace orc {
namespace {

using test::Level;
using test::SceneFile;

TEST(LevelStars, AWonRunEarnsOneStarAndOneForEachGoalMet) {
    struct Case {
        float time;
        int32_t coins;
        float par;
        int32_t target;
        int32_t stars;
    };
    // The par is inclusive: 40.0 against 40 earns the time star, while 40.01 misses it and gets
    // its second star from 12 coins. A goal of 0 or less is switched off and not met for free, so
    // 99 coins against a target of 0 still give one star.
    const Case cases[] = {
        {50.0f, 3, 40.0f, 12, 1}, {40.0f, 3, 40.0f, 12, 2}, {40.01f, 12, 40.0f, 12, 2}, {39.0f, 12, 40.0f, 12, 3},
        {10.0f, 99, 0.0f, 0, 1},  {10.0f, 0, 40.0f, 0, 2},  {10.0f, 11, -1.0f, 12, 1},  {100.0f, 12, 0.0f, 12, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(starsEarned(c.time, c.coins, c.par, c.target), c.stars)
            << c.time << "s " << c.coins << " coins, par " << c.par << ", target " << c.target;
    EXPECT_EQ(starsText(0), "☆☆☆");
    EXPECT_EQ(starsText(2), "★★☆");
    EXPECT_EQ(starsText(3), "★★★");
}

TEST(LevelStars, TheBestIsKeptPerSceneOnlyRaisedAndReadWithinRange) {
    auto prefs = makeMemoryPrefStore();
    EXPECT_EQ(bestStars(*prefs, "1"), 0) << "a missing key is no star";
    // recordStars returns the best after recording, so the weaker run on the next line still gives
    // 2.
    EXPECT_EQ(recordStars(*prefs, "1", 2), 2);
    EXPECT_EQ(recordStars(*prefs, "1", 1), 2);
    EXPECT_EQ(prefs->getInt("stars1"), 2);
    EXPECT_EQ(recordStars(*prefs, "1_mines", 3), 3);
    EXPECT_EQ(prefs->getInt("stars1_mines"), 3);
    EXPECT_EQ(prefs->getInt("stars1"), 2) << "each level has its own key";
    // Stored values outside 0 to 3 are read as the nearest end: 9 counts as 3, and -4 as 0, which
    // lets a single star replace it.
    prefs->setInt("stars5", 9);
    EXPECT_EQ(bestStars(*prefs, "5"), 3);
    prefs->setInt("stars6", -4);
    EXPECT_EQ(recordStars(*prefs, "6", 1), 1);
    EXPECT_EQ(prefs->getInt("stars6"), 1);
}

struct StarsLevel : Level {
    // The scene name forms the keys, so this level stores stars6 and starcoins6. One frame runs so
    // that the hub has started before a test uses it.
    explicit StarsLevel(PrefStore* prefs) : Level({SceneFile{"6", "level_campaign"}}, "6", prefs) { frames(1); }
    GameMenu& hub() const { return *GameMenu::of(*rt); }
    void wins(float seconds, int32_t coins) {
        // With the timer off, TIME keeps the value set below until Finish reads it.
        find("TIMER")->setActive(false);
        hub().TIME = seconds;
        hub().coins = coins;
        hub().Finish(int32_t{1});
    }
};

TEST(LevelStars, TheFinishShowsTheRunsStarsAndTheBestAndLeavesCoinsForNewStarsOnly) {
    // Par 40 s, 12 coins, 5 coins a new star: the fixture's settings.
    auto prefs = makeMemoryPrefStore();
    prefs->setInt("coins", 100);
    {
        StarsLevel l(prefs.get());
        // 35 s is within the par of 40 but 4 coins miss the target of 12, so two stars. Both are
        // new, and 2 x 5 leaves 10 coins on the icon.
        l.wins(35.0f, 4);
        EXPECT_EQ(l.hub().stars, 2);
        EXPECT_EQ(l.text("t_stars"), "★★☆");
        EXPECT_EQ(l.text("t_stars_best"), "Best: ★★☆");
        EXPECT_EQ(prefs->getInt("coins"), 104) << "the finish pays the coins collected, nothing more";
        EXPECT_EQ(prefs->getInt("starcoins6"), 10);
    }
    {
        // A new level on the same store, as in a later visit: this run's one star is shown, and
        // the best of 2 stays.
        StarsLevel l(prefs.get());
        l.wins(80.0f, 2);
        EXPECT_EQ(l.text("t_stars"), "★☆☆");
        EXPECT_EQ(l.text("t_stars_best"), "Best: ★★☆");
        EXPECT_EQ(prefs->getInt("stars6"), 2);
        EXPECT_EQ(prefs->getInt("starcoins6"), 10) << "stars won before pay nothing again";
    }
    {
        prefs->setInt("lang", 1);
        StarsLevel l(prefs.get());
        // Both goals are met, so three stars. Only the third is new and adds 5 to the 10 still
        // waiting.
        l.wins(38.0f, 12);
        EXPECT_EQ(l.text("t_stars_best"), "Лучший результат: ★★★");
        EXPECT_EQ(prefs->getInt("stars6"), 3);
        EXPECT_EQ(prefs->getInt("starcoins6"), 15);
    }
    EXPECT_EQ(takeStarReward(*prefs, "6"), 15);
    // The three finishes paid 4, 2 and 12; the 15 for stars arrive only when the reward is taken,
    // which also sets its key to 0.
    EXPECT_EQ(prefs->getInt("coins"), 100 + 4 + 2 + 12 + 15);
    EXPECT_EQ(takeStarReward(*prefs, "6"), 0) << "taken once";
    EXPECT_EQ(prefs->getInt("starcoins6"), 0);
}

TEST(LevelStars, ADeathOrTheExitEarnsNoStar) {
    auto prefs = makeMemoryPrefStore();
    StarsLevel l(prefs.get());
    // 20 coins pass the target of 12, so it is the lost finish alone that keeps the stars at 0.
    l.hub().coins = 20;
    l.hub().Finish(int32_t{0});
    EXPECT_EQ(l.hub().stars, 0);
    EXPECT_EQ(prefs->getInt("stars6"), 0);
    EXPECT_EQ(prefs->getInt("starcoins6"), 0);
    // A run without a win shows no star line at all, not three hollow stars.
    EXPECT_EQ(l.text("t_stars"), "");
}

} // namespace
} // namespace orc
