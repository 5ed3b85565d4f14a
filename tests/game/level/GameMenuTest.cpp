// The level hub: key counter, taps on buttons, pause, and leaving the level.
#include "game/level/GameMenu.h"

#include "engine/audio/AudioSource.h"
#include "game/level/Control.h"
#include "game/level/Timer.h"
#include "tests/TestKit.h"

namespace orc {
namespace {

using test::Level;

// Looks the hub up afresh on each call, so a call made after a reload reads the new level's hub
// and not the old one.
GameMenu& hubOf(Level& l) {
    GameMenu* hub = GameMenu::of(*l.rt);
    EXPECT_NE(hub, nullptr);
    return *hub;
}

// Panels and buttons are put away by raising them 100 units, so the local height tells whether one
// is in view: MenuPause is shown at 0 and away at 100.
float localY(Level& l, const std::string& name) { return l.find(name)->transform().localPosition().y; }

TEST(GameMenu, AZeroKeyGoalMeansTenAndTheCounterShowsIt) {
    Level l({{"5", "level_campaign"}}, "5");
    l.frames(1);
    EXPECT_EQ(hubOf(l).KeysNeed, 10);
    EXPECT_EQ(l.text("key_count"), "0 / 10");
    hubOf(l).keys = 3;
    // The counter text is written during a frame, so a change to `keys` shows only after the next
    // one.
    l.frames(1);
    EXPECT_EQ(l.text("key_count"), "3 / 10");
}

TEST(GameMenu, KeepsTheFinishPanelOfTheLevelsMode) {
    {
        Level l({{"5", "level_campaign"}}, "5");
        l.frames(1);
        ASSERT_NE(l.find("MenuFinish"), nullptr);
        // The kept panel answers to MenuFinish in both modes, so the name cannot tell which one
        // stayed. Only the campaign panel has a b_next child.
        EXPECT_NE(l.find("MenuFinish")->child("b_next"), nullptr) << "the campaign panel";
        EXPECT_EQ(l.find("MenuFinish2"), nullptr);
        EXPECT_EQ(hubOf(l).MenuFinish.get(), l.find("MenuFinish"));
        // Both panels are candidates for holding a t_best2, so the lookup must lead to the one
        // inside the panel that was kept.
        EXPECT_EQ(l.find("t_best2")->parent(), l.find("MenuFinish"));
    }
    {
        // The pair is a text replacement in the scene file: it turns the Survival flag on before
        // the level is loaded.
        Level l({{"Survival1", "level_campaign", {{"\"Survival\": false", "\"Survival\": true"}}}}, "Survival1");
        l.frames(1);
        ASSERT_NE(l.find("MenuFinish"), nullptr);
        EXPECT_EQ(l.find("MenuFinish")->child("b_next"), nullptr) << "the survival panel";
        EXPECT_EQ(l.find("MenuFinish2"), nullptr);
        EXPECT_EQ(l.find("t_best2")->parent(), l.find("MenuFinish"));
    }
}

TEST(GameMenu, PauseFreezesTheLevelAndPlayResumesIt) {
    Level l({{"5", "level_campaign"}}, "5");
    l.frames(2);
    // The stick is pushed straight ahead and never let go. The pause thus has a walking hero to
    // freeze, and after play he must walk on without new input.
    l.rt->send(l.find("Hero"), "On_JoystickMoveStart");
    l.rt->send(l.find("Hero"), "On_JoystickMove", Vec2(0.0f, 1.0f));

    l.tap("b_pause");
    EXPECT_EQ(hubOf(l).trig, 0);
    EXPECT_EQ(l.rt->timeScale(), 0.0f);
    EXPECT_FLOAT_EQ(localY(l, "MenuPause"), 0.0f);
    // The button moves out by the same 100 units as the panels, from 1.23 to 101.23, and comes
    // back to 1.23 on play.
    EXPECT_FLOAT_EQ(localY(l, "b_pause"), 101.23f);

    l.frames(1); // the pause counts from the frame after the tap
    // Taken only after that extra frame, since the exact comparisons below would fail on movement
    // that still belongs to the tap frame.
    const Vec3 hero = l.find("Hero")->transform().position();
    const float clock = l.rt->time();
    const std::string shown = l.text("TIMER");
    l.run(1.0);
    EXPECT_EQ(l.find("Hero")->transform().position(), hero);
    EXPECT_EQ(l.rt->time(), clock);
    EXPECT_EQ(l.text("TIMER"), shown);

    l.tap("b_play");
    EXPECT_EQ(hubOf(l).trig, 1);
    EXPECT_EQ(l.rt->timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(localY(l, "MenuPause"), 100.0f);
    EXPECT_FLOAT_EQ(localY(l, "b_pause"), 1.23f);
    l.run(0.5);
    // More than 1.5 units in half a second, so he is walking at over 3 units a second and not
    // merely drifting.
    EXPECT_GT(l.find("Hero")->transform().position().z, hero.z + 1.5f);
}

TEST(GameMenu, TapsThatHitNoButtonDoNothing) {
    struct Case {
        const char* what;
        void (*spoil)(Object& button);
    };
    // Each case breaks one condition for a hit and leaves the others intact: the tag, the layer,
    // or the distance.
    const Case cases[] = {
        {"not tagged button", [](Object& b) { b.tag = "Untagged"; }},
        {"on layer 2", [](Object& b) { b.layer = 2; }},
        {"beyond 100 units",
         [](Object& b) {
             // The button goes out to 101 along z and grows to scale 20, so it remains a large
             // target and its distance is what rules it out.
             b.transform().setLocalPosition({24.0f, 24.0f, 101.0f});
             b.transform().setLocalScale(Vec3(20.0f));
         }},
    };
    for (const Case& c : cases) {
        Level l({{"5", "level_campaign"}}, "5");
        l.frames(1);
        Object* button = l.find("b_pause");
        c.spoil(*button);
        l.tap("b_pause");
        EXPECT_EQ(hubOf(l).trig, 1) << c.what;
        EXPECT_EQ(l.rt->timeScale(), 1.0f) << c.what;
        EXPECT_EQ(hubOf(l).Name, "") << c.what;
    }
}

TEST(GameMenu, MenuFromThePauseResumesTimeShrinksTheButtonSignalsAnAdvertAndLeaves) {
    Level l({{"5", "level_campaign"}, {"NewMenu", "level_menu"}}, "5");
    l.frames(1);
    l.tap("b_pause");
    // Read before the tap, because the tap itself shrinks the button to 0.85 of this size.
    const Vec3 scale = l.find("b_menu")->transform().localScale();
    l.tap("b_menu");
    GameMenu& hub = hubOf(l);
    EXPECT_EQ(l.rt->timeScale(), 1.0f);
    // `ends` at 1 means the closing transition has begun, and `load` names the scene that follows
    // it.
    EXPECT_EQ(hub.ends, 1);
    EXPECT_EQ(hub.load, "NewMenu");
    EXPECT_EQ(hub.Name, "");
    EXPECT_EQ(hub.Hit.get(), nullptr);
    EXPECT_EQ(l.find("b_menu")->transform().localScale(), scale * 0.85f);
    // The advert is signalled by moving the CallAd1 object to this spot, so its position is what
    // the test reads.
    EXPECT_EQ(l.find("CallAd1")->transform().position(), Vec3(0, 1, 0));
    // Long enough for the half-second transition and the later frame on which the scene changes.
    l.run(0.6);
    EXPECT_EQ(l.rt->sceneName(), "NewMenu");
}

TEST(GameMenu, TheClosingTransitionShrinksForHalfASecondThenLoads) {
    Level l({{"5", "level_campaign"}, {"NewMenu", "level_menu"}}, "5");
    // Steps of 0.125 s are exact in binary and a quarter of the half second, so each running frame
    // takes 0.25 off the scale: 1, 0.75, 0.5, 0.25, gone.
    l.frames(1, 0.125);
    l.tap("b_pause", 0.125);
    l.frames(1, 0.125);
    l.tap("b_menu", 0.125); // time scale 1 from the next frame on
    // The menu tap sets the time back to 1 only for the frames after it: the tap frame itself ran paused.
    EXPECT_FLOAT_EQ(l.find("end_plane")->transform().localScale().x, 1.0f);
    const float expected[] = {0.75f, 0.5f, 0.25f};
    for (float e : expected) {
        l.frames(1, 0.125);
        ASSERT_NE(l.find("end_plane"), nullptr);
        EXPECT_FLOAT_EQ(l.find("end_plane")->transform().localScale().y, e);
    }
    // The fourth running frame removes the plane while the old scene is still up; the load shows
    // one frame later.
    l.frames(1, 0.125);
    EXPECT_EQ(l.find("end_plane"), nullptr);
    EXPECT_EQ(l.rt->sceneName(), "5");
    l.frames(1, 0.125);
    EXPECT_EQ(l.rt->sceneName(), "NewMenu");
}

TEST(GameMenu, TheTransitionRunsFromTheTapFrameWhenNotPaused) {
    Level l({{"5", "level_campaign"}}, "5");
    l.frames(1, 0.125);
    l.find("b_restart")->parent()->transform().setLocalPosition({0, 0, 5}); // the pause panel in view
    // Time was never stopped here, so the tap frame already counts and leaves 0.75, where the tap
    // from the pause left 1.
    l.tap("b_restart", 0.125);
    EXPECT_FLOAT_EQ(l.find("end_plane")->transform().localScale().x, 0.75f);
    l.frames(2, 0.125);
    EXPECT_FLOAT_EQ(l.find("end_plane")->transform().localScale().x, 0.25f);
    l.frames(1, 0.125);
    EXPECT_EQ(l.find("end_plane"), nullptr);
    l.frames(1, 0.125);
    EXPECT_EQ(l.rt->sceneName(), "5");
    // The scene name is "5" before and after, so only the reset `ends` proves that the level was
    // loaded again.
    EXPECT_EQ(hubOf(l).ends, 0) << "a fresh level";
}

TEST(GameMenu, RestartFromThePausePlaysTheLevelAgainAtNormalSpeed) {
    struct Case {
        float played;
        bool advert;
    };
    // The advert needs more than 15 seconds of play: exactly 15 gives none, 15.1 gives one.
    for (Case c : {Case{15.0f, false}, Case{15.1f, true}}) {
        Level l({{"5", "level_campaign"}}, "5");
        l.frames(1);
        // With the TIMER object switched off, the played time stays at the value set on the next
        // line.
        l.find("TIMER")->setActive(false);
        hubOf(l).TIME = c.played;
        l.tap("b_pause");
        l.tap("b_restart");
        EXPECT_EQ(l.rt->timeScale(), 1.0f);
        EXPECT_EQ(hubOf(l).load, "5");
        EXPECT_EQ(l.find("CallAd1")->transform().position() == Vec3(0, 1, 0), c.advert) << c.played;
        l.run(0.6);
        EXPECT_EQ(l.rt->sceneName(), "5");
        EXPECT_EQ(hubOf(l).ends, 0);
        EXPECT_EQ(hubOf(l).trig, 1);
        EXPECT_EQ(l.rt->timeScale(), 1.0f);
        EXPECT_FLOAT_EQ(localY(l, "MenuPause"), 100.0f);
    }
}

TEST(GameMenu, NextLeadsToTheFollowingNumberOrToTheMenu) {
    struct Case {
        const char* scene;
        const char* next;
    };
    // Plain numbers count up to 22, the last level, which leads to the menu. A name that merely
    // begins with a digit is no number: 1_mines goes to the menu, not to 2.
    const Case cases[] = {{"5", "6"},
                          {"1", "2"},
                          {"21", "22"},
                          {"22", "NewMenu"},
                          {"1_mines", "NewMenu"},
                          {"2_laberint", "NewMenu"},
                          {"Survival1", "NewMenu"}};
    for (const Case& c : cases) {
        Level l({{c.scene, "level_campaign"}}, c.scene);
        l.frames(1);
        // Brings the panel into view by hand, so b_next can be tapped without finishing the level.
        l.find("MenuFinish")->transform().setLocalPosition({0, 0, 5});
        const Vec3 scale = l.find("b_next")->transform().localScale();
        l.tap("b_next");
        GameMenu& hub = hubOf(l);
        // Only the chosen name is checked; the transition is not run out, since the following
        // scene is not among this level's files.
        EXPECT_EQ(hub.load, c.next) << c.scene;
        EXPECT_EQ(hub.ends, 1);
        EXPECT_EQ(l.find("CallAd1")->transform().position(), Vec3(0, 1, 0));
        EXPECT_EQ(l.find("b_next")->transform().localScale(), scale) << "next does not shrink";
    }
}

} // namespace
} // namespace orc
