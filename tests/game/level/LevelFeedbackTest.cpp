// What the shipped levels show the player: the goal card before the first touch, the coin
// counter, a pop where a pickup is taken and a burst and a flash where the hero is hit.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/input/Picking.h"
#include "engine/input/TouchRouter.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "game/common/Pop.h"
#include "game/level/GameLogic.h"
#include "game/level/GameMenu.h"
#include "game/level/LevelGoal.h"

namespace orc {
namespace {

TEST(LevelGoal, NamesTheLevelAndItsGoalInBothLanguages) {
    struct Case {
        const char* scene;
        bool survival;
        int32_t keys, lang;
        const char* title;
        const char* goal;
    };
    // The Russian noun follows the last digit: 1 gives ключ, 2 to 4 give ключа, the rest ключей.
    // The teens are the exception, so 21 takes ключ but 11 takes ключей, and 22 takes ключа but 12
    // ключей. In survival the key count has no effect on the text.
    const Case cases[] = {
        {"3", false, 10, 0, "Level 3", "Collect 10 keys"},
        {"3", false, 10, 1, "Уровень 3", "Соберите 10 ключей"},
        {"22", false, 0, 0, "Level 22", "Collect 10 keys"}, // 0 in the scene means 10
        {"7", false, 1, 0, "Level 7", "Collect 1 key"},
        {"7", false, 1, 1, "Уровень 7", "Соберите 1 ключ"},
        {"7", false, 3, 1, "Уровень 7", "Соберите 3 ключа"},
        {"7", false, 5, 1, "Уровень 7", "Соберите 5 ключей"},
        {"7", false, 11, 1, "Уровень 7", "Соберите 11 ключей"},
        {"7", false, 21, 1, "Уровень 7", "Соберите 21 ключ"},
        {"7", false, 22, 1, "Уровень 7", "Соберите 22 ключа"},
        {"7", false, 12, 1, "Уровень 7", "Соберите 12 ключей"},
        {"1_mines", false, 8, 0, "Bonus level", "Collect 8 keys"},
        {"2_laberint", false, 8, 1, "Бонусный уровень", "Соберите 8 ключей"},
        {"Survival1", true, 10, 0, "Survival", "Survive as long as you can"},
        {"Survival1", true, 10, 1, "Выживание", "Продержитесь подольше"},
        {"3", false, 10, 2, "Level 3", "Collect 10 keys"}, // a language the game does not know
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelGoal::title(c.scene, c.survival, c.lang), c.title) << c.scene << " " << c.lang;
        EXPECT_EQ(LevelGoal::goal(c.keys, c.survival, c.lang), c.goal) << c.keys << " " << c.lang;
    }
}

TEST(LevelGoal, SaysWhatEarnsTheOtherTwoStars) {
    struct Case {
        float par;
        int32_t coins, lang;
        const char* text;
    };
    // Seconds are cut, not rounded: 65.9 reads 1:05. A par or a coin target of 0 drops its own
    // half of the line, and with both at 0 the text is empty.
    const Case cases[] = {
        {45.0f, 15, 0, "★ 0:45 or faster   ★ 15 coins"},
        {65.9f, 1, 0, "★ 1:05 or faster   ★ 1 coin"},
        {45.0f, 21, 1, "★ 0:45 или быстрее   ★ 21 монета"},
        {45.0f, 3, 1, "★ 0:45 или быстрее   ★ 3 монеты"},
        {45.0f, 12, 1, "★ 0:45 или быстрее   ★ 12 монет"},
        {0.0f, 15, 0, "★ 15 coins"},
        {45.0f, 0, 0, "★ 0:45 or faster"},
        {0.0f, 0, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelGoal::starGoals(c.par, c.coins, c.lang), c.text) << c.par << " " << c.coins << " " << c.lang;
}

/// A shipped level, run from its first frame.
struct ShippedLevel {
    // Declared before `rt` so that it is destroyed after it: the runtime holds only a plain
    // pointer to this store.
    std::unique_ptr<PrefStore> prefs = makeMemoryPrefStore();
    std::unique_ptr<Runtime> rt;
    explicit ShippedLevel(const std::string& scene, int32_t lang = 0) {
        // Stored before the scene loads, so the level starts up in this language.
        prefs->setInt("lang", lang);
        RuntimeConfig cfg;
        cfg.dataDir = ORCADE_DATA_DIR;
        cfg.prefs = prefs.get();
        rt = std::make_unique<Runtime>(cfg);
        rt->onLog = [](const std::string&) {};
        auto err = rt->loadSceneNow(scene);
        // gtest evaluates the streamed part only when the check fails, so `*err` is read only when
        // there is an error to read.
        EXPECT_FALSE(err) << *err;
        frames(2);
    }
    void frames(int n) {
        // Every frame is a fixed sixtieth of a second, so 60 frames are one second of play.
        for (int i = 0; i < n; ++i) rt->frame(1.0 / 60.0);
    }
    std::string text(const std::string& name) const {
        Object* o = rt->find(name);
        auto* t = o ? o->get<TextMesh>() : nullptr;
        return t ? t->text : "<none>";
    }
    GameMenu& hub() const { return *GameMenu::of(*rt); }
    Object* hero() const { return rt->find("Hero"); }
    /// Copies the template `name` onto the hero, as a spawner would, so that he takes it.
    Object* dropOnHero(const std::string& name, const std::string& as) {
        Object* copy =
            rt->instantiate(rt->find(name), hero()->transform().position() + Vec3(0, 0.5f, 0), Quat(1, 0, 0, 0));
        if (copy) copy->name = as;
        return copy;
    }
};

TEST(LevelFeedback, TheGoalCardWaitsForTheFirstTouchThenGoes) {
    for (const char* scene : {"1", "5", "1_mines", "Survival1"}) {
        SCOPED_TRACE(scene);
        ShippedLevel l(scene);
        const bool survival = l.hub().Survival;
        EXPECT_EQ(l.text("goal_title"), LevelGoal::title(scene, survival, 0));
        EXPECT_EQ(l.text("goal_text"), LevelGoal::goal(l.hub().KeysNeed, survival, 0));
        EXPECT_EQ(l.text("goal_stars"), survival ? "" : LevelGoal::starGoals(l.hub().ParTime, l.hub().CoinTarget, 0));
        if (!survival) {
            EXPECT_NE(l.text("goal_stars"), "") << "every level sets its par time and coin target";
        }
        Object* card = l.rt->find("goal");
        // Four seconds with no touch must leave the card in place, so time alone never dismisses
        // it.
        l.frames(240);
        EXPECT_FLOAT_EQ(card->transform().localPosition().y, 0.78f) << "no touch, no start";
        l.rt->input().press({100, 100});
        // The touch is held for two seconds, which leaves the card time to go.
        l.frames(120);
        l.rt->input().release();
        EXPECT_GT(l.hub().TIME, 0.0f);
        EXPECT_FLOAT_EQ(card->transform().localPosition().y, 100.0f) << "gone once play runs";
    }
}

TEST(LevelFeedback, TheStartHintShowsFromTheMomentATouchCountsAndAQuickClickStarts) {
    for (const char* scene : {"1", "Survival1"}) {
        SCOPED_TRACE(scene);
        ShippedLevel l(scene);
        // The hint is hidden through its alpha, so its object can be found whether it shows or
        // not.
        auto hintShown = [&] { return l.rt->find("goal_hint")->get<TextMesh>()->color.a > 0.0f; };
        auto started = [&] { return l.rt->find("CameraPoint")->get<GameLogic>()->START; };
        int frame = 2; // the constructor ran two
        // The limit of 120 frames ends the loop if the hint never appears, and the check below
        // then fails on the count.
        while (!hintShown() && frame < 120) {
            l.frames(1);
            ++frame;
        }
        EXPECT_NEAR(frame, 61, 2) << "shown after the first second, not before";
        // The first click after the hint shows starts the level, even one whose press and
        // release fall between two frames.
        TouchRouter router;
        // Down and up both come before beginFrame, so no frame sees the finger resting. The level
        // starts only if the router holds the press over for the next frame.
        router.fingerDown(*l.rt, 1, {270, 200});
        router.fingerUp(*l.rt, 1);
        router.beginFrame(*l.rt);
        l.frames(1);
        EXPECT_TRUE(started());
    }
}

TEST(LevelFeedback, APauseBeforeTheFirstTouchTakesTheCardAwaySoThePanelStandsAlone) {
    ShippedLevel l("1");
    // With the two frames of the constructor this is about half a second, before the hint shows
    // and before a touch would start the level.
    l.frames(30);
    Object* card = l.rt->find("goal");
    Object* pause = l.rt->find("b_pause");
    // The button's place in the world is turned into a screen pixel, so the press has to find the
    // button through the camera as a player's touch does.
    const auto pixel = mainCamera(*l.rt)->worldToScreen(pause->transform().position(), l.rt->screen());
    ASSERT_TRUE(pixel.has_value());
    l.rt->input().press(*pixel);
    l.frames(1);
    l.rt->input().release();
    l.frames(2);
    // Asserted first, since the card's height says nothing about a pause that never came.
    ASSERT_FLOAT_EQ(l.rt->find("MenuPause")->transform().localPosition().y, 0.0f) << "paused";
    EXPECT_FLOAT_EQ(card->transform().localPosition().y, 100.0f);
}

TEST(LevelFeedback, PickupsPopWhereTheyAreTakenAndTheCoinCounterFollows) {
    struct Case {
        const char* templ;
        const char* as;
        const char* pop;
    };
    const Case cases[] = {{"coin", "coin", "PopCoin(Clone)"},
                          {"key", "key", "PopKey(Clone)"},
                          {"BONUS_God", "BONUS_God(Clone)", "PopBonus(Clone)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.as);
        ShippedLevel l("1");
        Object* templ = l.rt->find(c.templ);
        if (!templ) {
            // Bonus templates wait under an inactive holder, out of reach of lookups by name.
            for (Object* o : l.rt->allObjects())
                if (o->name == c.templ) templ = o;
        }
        ASSERT_NE(templ, nullptr);
        Object* taken = l.rt->instantiate(templ, l.hero()->transform().position() + Vec3(0, 0.5f, 0), Quat(1, 0, 0, 0));
        // A copy gets (Clone) added to its name, so the coin and the key are given back their
        // plain names before a frame runs, while the bonus keeps the suffix.
        taken->name = c.as;
        // A copy of an inactive template starts inactive too, and the hero could not take it.
        taken->setActive(true);
        // Saved before the frames run, because the pickup may be destroyed once it is taken.
        const Vec3 at = taken->transform().position();
        l.frames(2);
        Object* pop = l.rt->find(c.pop);
        ASSERT_NE(pop, nullptr) << "no pop";
        EXPECT_TRUE(pop->get<Pop>()->enabled());
        // Height is left out of the distance; only the place on the ground has to match.
        EXPECT_LT(glm::length(Vec3(pop->transform().position().x - at.x, 0, pop->transform().position().z - at.z)),
                  0.01f)
            << "over the pickup";
        // Compared with the hub's own number and not a fixed one, so the check holds for all three
        // pickups, whatever each adds.
        EXPECT_EQ(l.text("coin_count"), std::to_string(l.hub().coins));
        // A second and a half, longer than a pop lives.
        l.frames(90);
        EXPECT_EQ(l.rt->find(c.pop), nullptr) << "gone after its life";
        // Cutting the 7 characters of "(Clone)" turns PopCoin(Clone) into PopCoin. The template
        // must survive its copies, or the next pickup would have nothing to pop.
        EXPECT_NE(l.rt->find(std::string(c.pop).substr(0, std::string(c.pop).size() - 7)), nullptr)
            << "the template stays";
    }
    ShippedLevel l("1");
    // Set directly, with no pickup involved: the counter follows the hub's number however it
    // changed.
    l.hub().coins = 7;
    l.frames(1);
    EXPECT_EQ(l.text("coin_count"), "7");
}

TEST(LevelFeedback, AHitBurstsWhereTheHeroStandsAndFlashesTheScreen) {
    ShippedLevel l("1");
    Object* shot = nullptr;
    // Walks over all objects because a lookup by name does not reach a template that waits under
    // an inactive holder.
    for (Object* o : l.rt->allObjects())
        if (o->name == "StandartBullet") shot = o;
    ASSERT_NE(shot, nullptr);
    Object* copy = l.rt->instantiate(shot, l.hero()->transform().position() + Vec3(0, 0.5f, 0), Quat(1, 0, 0, 0));
    copy->setActive(true);
    l.frames(2);
    Object* burst = l.rt->find("HitBurst(Clone)");
    Object* flash = l.rt->find("HitFlash(Clone)");
    ASSERT_NE(burst, nullptr);
    ASSERT_NE(flash, nullptr);
    EXPECT_LT(glm::length(burst->transform().position() - l.hero()->transform().position()), 1.0f);
    // As a child of the camera the flash moves with the view, and the local position checked next
    // is measured from the camera: level with it and ahead of it.
    EXPECT_EQ(flash->parent(), l.rt->findWithTag("MainCamera")) << "over the screen";
    EXPECT_NEAR(flash->transform().localPosition().y, 0.0f, 1e-4f);
    EXPECT_GT(flash->transform().localPosition().z, 0.3f) << "in front of the camera";
    l.frames(60);
    EXPECT_EQ(l.rt->find("HitFlash(Clone)"), nullptr);
}

} // namespace
} // namespace orc
