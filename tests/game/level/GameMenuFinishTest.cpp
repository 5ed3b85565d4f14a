// How a run ends: the win walk, the finish branches and records, the defeat camera.
#include "engine/anim/Animation.h"
#include "game/level/Control.h"
#include "game/level/Die.h"
#include "game/level/GameMenu.h"
#include "tests/TestKit.h"

namespace orc {
namespace {

using test::Level;
using test::SceneFile;

// A text replacement for the scene data, first what to look for and then what to put there.
const std::pair<std::string, std::string> kSurvival{"\"Survival\": false", "\"Survival\": true"};

// Loads the same campaign data under the scene name given, which matters because the campaign
// tests expect progress to follow that name. `prefs` is borrowed: a store passed in has to outlive
// the level.
struct FinishLevel : Level {
    explicit FinishLevel(const std::string& scene, bool survival = false, PrefStore* prefs = nullptr)
        : Level({survival ? SceneFile{scene, "level_campaign", {kSurvival}} : SceneFile{scene, "level_campaign"}},
                scene, prefs) {
        frames(1);
    }
    GameMenu& hub() const { return *GameMenu::of(*rt); }
    void onHero(Object* o) { o->transform().setPosition(find("Hero")->transform().position() + Vec3(0, 0.5f, 0)); }
    /// Fixes the play time: the clock stops writing it.
    void playedFor(float seconds) {
        // Call this at most once per level. An inactive object is not found by name, so a second
        // lookup of TIMER would give null.
        find("TIMER")->setActive(false);
        hub().TIME = seconds;
    }
    // Panels are shown and hidden by position: in these tests a local y of 0 means in view and 100
    // means put away.
    float panelY(const std::string& name) const { return find(name)->transform().localPosition().y; }
    int prefInt(const char* key) const { return rt->prefs().getInt(key); }
};

// The tenth key does not finish the level at once. It starts a walk of about 2.9 s, and only at
// its end are the coins added (10 + 4 = 14), the level raised from 5 to 6 and the panel shown.
TEST(GameMenuFinish, TheLastKeyStartsTheWinWalkAndTheFinishFollows) {
    FinishLevel l("6");
    l.rt->prefs().setInt("coins", 10);
    l.rt->prefs().setInt("level", 5);
    l.playedFor(65.7f);
    l.hub().keys = 9;
    l.hub().coins = 4;
    const Vec3 camera = l.rt->findWithTag("MainCamera")->transform().position();
    l.onHero(l.find("key"));
    l.frames(1);

    Object* hero = l.find("Hero");
    EXPECT_EQ(l.hub().keys, 999);
    EXPECT_NEAR(hero->transform().eulerAngles().y, 180.0f, 1e-3f);
    EXPECT_EQ(hero->get<BoxCollider>(), nullptr);
    EXPECT_FALSE(hero->get<Control>()->enabled());
    Animation* skin = l.find("skin_orc")->get<Animation>();
    EXPECT_EQ(skin->playing, "orc_panic");
    EXPECT_FLOAT_EQ(skin->speed, 0.8f);
    EXPECT_EQ(mainCamera(*l.rt)->cullingMask, -5);
    // Put at 999 before the camera, its parent, took its first step forward.
    EXPECT_NEAR(l.find("b_pause")->transform().position().y, 999.0f, 0.1f);
    EXPECT_EQ(l.find("joy"), nullptr) << "the joystick is switched off";
    // One frame of 1/60 s on top of a start value of 0.1, so the timer already ran in the frame
    // that took the key.
    EXPECT_NEAR(l.hub().timer2, 0.1f + 1.0f / 60.0f, 1e-5f);
    EXPECT_FLOAT_EQ(l.panelY("MenuFinish"), 100.0f);

    // The two runs bracket the finish: nothing is paid 2.8 s after the first frame, and all of it
    // is 0.2 s later.
    l.run(2.8);
    EXPECT_EQ(l.prefInt("coins"), 10) << "not finished yet";
    l.run(0.2);
    EXPECT_GE(l.hub().timer2, 20.0f);
    EXPECT_FLOAT_EQ(l.panelY("MenuFinish"), 0.0f);
    EXPECT_EQ(l.prefInt("coins"), 14);
    EXPECT_EQ(l.prefInt("level"), 6);
    // The play time of 65.7 s is cut to whole seconds, not rounded: one minute and 5 s.
    EXPECT_EQ(l.text("t_best_t"), "1:05");
    EXPECT_EQ(l.text("t_coins2"), "4");
    const float walked = glm::length(l.rt->findWithTag("MainCamera")->transform().position() - camera);
    // Three units per second over about 2.9 s, near 8.7 units.
    EXPECT_NEAR(walked, 3.0f * 2.9f, 0.1f);

    l.run(5.0);
    EXPECT_EQ(l.prefInt("coins"), 14) << "the finish runs once";
}

// Two keys in one step take the count from 9 to 11. A check for exactly 10 could miss the win, so
// passing the goal has to count as reaching it.
TEST(GameMenuFinish, TwoKeysInOneStepPastTheGoalStillWin) {
    FinishLevel l("6");
    l.hub().keys = 9;
    Object* second = l.rt->instantiate(l.find("key"));
    // The copy needs the exact name, because pickups are recognised by it.
    second->name = "key";
    l.onHero(l.find("key"));
    l.onHero(second);
    l.frames(1);
    EXPECT_EQ(l.hub().keys, 999);
    l.run(3.0);
    EXPECT_EQ(l.prefInt("level"), 6);
}

// The stored level becomes the higher of the old value and the scene's: scene 6 raises 5 to 6,
// while scene 3 leaves 5 alone. Replaying an early level must not take progress away. Finish is
// called directly with 1, the winning argument, so no walk is needed.
TEST(GameMenuFinish, CampaignProgressIsOnlyRaised) {
    struct Case {
        const char* scene;
        int32_t stored, after;
    };
    for (Case c : {Case{"3", 5, 5}, Case{"6", 5, 6}, Case{"1", 0, 1}, Case{"1_mines", 2, 2}}) {
        FinishLevel l(c.scene);
        l.rt->prefs().setInt("level", c.stored);
        l.hub().Finish(int32_t{1});
        EXPECT_EQ(l.prefInt("level"), c.after) << c.scene;
        EXPECT_FLOAT_EQ(l.panelY("MenuFinish"), 0.0f);
    }
}

// Half of 7 coins is 3, so the stored 20 becomes 23 and progress stays at 0. The Defeat panel
// waits for about 2 s, which the runs of 1.9 s and 0.2 s bracket.
TEST(GameMenuFinish, ACampaignDeathPaysHalfTheCoinsAndTheDefeatPanelFollows) {
    FinishLevel l("4");
    l.rt->prefs().setInt("coins", 20);
    l.hub().coins = 7;
    const Vec3 camera = l.rt->findWithTag("MainCamera")->transform().position();
    l.onHero(l.rt->findAll("StandartBullet(Clone)")[0]);
    l.frames(1);
    EXPECT_EQ(l.text("t_coins_d"), "3");
    EXPECT_EQ(l.prefInt("coins"), 23);
    EXPECT_EQ(l.prefInt("level"), 0);
    EXPECT_FLOAT_EQ(l.panelY("MenuFinish"), 100.0f);
    ASSERT_NE(l.find("Hero")->get<Die>(), nullptr);
    l.run(1.9);
    EXPECT_FLOAT_EQ(l.panelY("Defeat"), 100.0f);
    l.run(0.2);
    EXPECT_FLOAT_EQ(l.panelY("Defeat"), 0.0f);
    // By now about 8.1 s have passed since the death, more than the 7 s of drift. The distance is
    // therefore final: 1.5 units per second for 7 s, or 10.5 units.
    l.run(6.0);
    const float drift = glm::length(l.rt->findWithTag("MainCamera")->transform().position() - camera);
    EXPECT_NEAR(drift, 1.5f * 7.0f, 0.05f);
    l.run(1.0);
    EXPECT_NEAR(glm::length(l.rt->findWithTag("MainCamera")->transform().position() - camera), drift, 1e-4f)
        << "the drift stops after 7 s";
    EXPECT_EQ(l.prefInt("coins"), 23);
}

// Unlike a campaign death, this one pays all 7 coins and shows the results in the same frame, and
// the Defeat panel stays away even after the death scene's 2 s.
TEST(GameMenuFinish, ASurvivalDeathPaysAllCoinsShowsTheResultsAndKeepsThemInView) {
    FinishLevel l("Survival1", true);
    l.hub().coins = 7;
    l.playedFor(42.0f);
    l.onHero(l.rt->findAll("StandartBullet(Clone)")[0]);
    l.frames(1);
    EXPECT_EQ(l.prefInt("coins"), 7);
    EXPECT_FLOAT_EQ(l.panelY("MenuFinish"), 0.0f);
    EXPECT_EQ(l.text("t_best_t"), "0:42");
    EXPECT_EQ(l.text("t_best2"), "New Record!");
    EXPECT_FLOAT_EQ(l.rt->prefs().getFloat("timer"), 42.0f);
    EXPECT_FLOAT_EQ(l.find("b_pause")->transform().position().y, 999.0f);
    // Pushes the panel out of place by hand. Without this the later check would pass on the
    // position left by the finish and prove nothing about Die.
    l.find("MenuFinish")->transform().setLocalPosition({0, 50, 5});
    l.run(2.1);
    EXPECT_FLOAT_EQ(l.panelY("MenuFinish"), 0.0f) << "Die brings the results panel back";
    EXPECT_FLOAT_EQ(l.panelY("Defeat"), 100.0f);
}

// A record needs a longer time than the stored one: 30 against 30 still shows the old best. The
// stored value ends as the larger of the two. Language 2 has no wording of its own, so its text is
// empty for a record and the bare time otherwise.
TEST(GameMenuFinish, SurvivalRecords) {
    struct Case {
        float best, played;
        int32_t lang;
        const char* text;
        float storedAfter;
    };
    const Case cases[] = {
        {0.0f, 30.0f, 0, "New Record!", 30.0f},
        {30.0f, 30.0f, 0, "Best Time: 0:30", 30.0f},
        {65.7f, 10.0f, 0, "Best Time: 1:05", 65.7f},
        {75.0f, 10.0f, 0, "Best Time: 1:15", 75.0f},
        {20.0f, 30.5f, 0, "New Record!", 30.5f},
        {0.0f, 30.0f, 1, "Новый Рекорд!", 30.0f},
        {40.0f, 30.0f, 1, "РЕКОРД: 0:40", 40.0f},
        {0.0f, 30.0f, 2, "", 30.0f},
        {40.0f, 30.0f, 2, "0:40", 40.0f},
    };
    for (const Case& c : cases) {
        FinishLevel l("Survival1", true);
        l.rt->prefs().setInt("lang", c.lang);
        // A best of 0 leaves the key unset, which covers a player without any record.
        if (c.best > 0) l.rt->prefs().setFloat("timer", c.best);
        l.playedFor(c.played);
        l.onHero(l.find("exit"));
        l.frames(1);
        EXPECT_EQ(l.text("t_best2"), c.text) << c.best << " " << c.played << " " << c.lang;
        EXPECT_FLOAT_EQ(l.rt->prefs().getFloat("timer"), c.storedAfter);
        EXPECT_EQ(l.find("Hero")->get<Die>(), nullptr) << "the exit has no death scene";
        EXPECT_FLOAT_EQ(l.panelY("MenuFinish"), 0.0f);
    }
}

TEST(GameMenuFinish, ACampaignExitIsADefeatWithItsPanelAtOnce) {
    // Leaving by the gate is a defeat: half the coins, and the panel whose buttons lead on.
    FinishLevel l("4");
    l.hub().coins = 5;
    const Vec3 camera = l.rt->findWithTag("MainCamera")->transform().position();
    l.onHero(l.find("exit"));
    l.frames(2);
    EXPECT_EQ(l.prefInt("coins"), 2);
    EXPECT_EQ(l.text("t_coins_d"), "2");
    EXPECT_EQ(l.find("Hero")->get<Die>(), nullptr) << "no fall";
    EXPECT_FLOAT_EQ(l.panelY("Defeat"), 0.0f);
    EXPECT_FLOAT_EQ(l.panelY("MenuFinish"), 100.0f);
    EXPECT_FLOAT_EQ(l.find("b_pause")->transform().position().y, 999.0f) << "no pause over it";
    // Three seconds reach past the point where a death would show its panel, and a death's camera
    // drift would be plain to see by then.
    l.run(3.0);
    EXPECT_EQ(l.rt->findWithTag("MainCamera")->transform().position(), camera) << "the camera stays";
    EXPECT_EQ(l.prefInt("coins"), 2) << "paid once";
    l.tap("b_restart");
    l.run(1.0);
    EXPECT_FLOAT_EQ(l.panelY("Defeat"), 100.0f) << "the level began again";
}

// The hero dies with 9 keys and the count is then set to 10 by hand. The 4 s run is longer than a
// whole win walk, so a goal check still alive after the death would raise the level and show the
// results.
TEST(GameMenuFinish, ADeathDuringTheRunNeverLeadsToAWinLater) {
    FinishLevel l("6");
    l.hub().keys = 9;
    l.onHero(l.rt->findAll("StandartBullet(Clone)")[0]);
    l.frames(1);
    l.hub().keys = 10;
    l.run(4.0);
    EXPECT_EQ(l.prefInt("level"), 0);
    EXPECT_FLOAT_EQ(l.panelY("MenuFinish"), 100.0f);
}

TEST(GameMenuFinish, StoredResultsOutliveAProgramRestart) {
    const test::TempData folder;
    const auto file = folder.path() / "prefs.sqlite";
    // Each pass opens the file, plays and closes it again at the end of the body. The store is
    // declared before the level, so it is destroyed after it and the level never holds a dead
    // pointer.
    for (int run = 1; run <= 2; ++run) {
        auto store = openFilePrefStore(file.string(), [](const std::string&) {});
        ASSERT_NE(store, nullptr);
        FinishLevel l("Survival1", true, store.get());
        l.hub().coins = 3;
        // The second time is the shorter one, so 50 has to survive both the reopening and the
        // weaker run.
        l.playedFor(run == 1 ? 50.0f : 40.0f);
        l.hub().Finish(int32_t{0});
    }
    auto store = openFilePrefStore(file.string(), [](const std::string&) {});
    // Both passes add their 3 coins to the same file, 3 + 3 = 6; a total that was lost between
    // them would read 3.
    EXPECT_EQ(store->getInt("coins"), 6);
    EXPECT_FLOAT_EQ(store->getFloat("timer"), 50.0f);
}

} // namespace
} // namespace orc
