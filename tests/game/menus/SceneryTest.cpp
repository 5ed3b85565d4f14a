// The menu's running hero, its hint and its kept music object.
#include "game/menus/Help.h"
#include "game/menus/RunningMenu.h"

#include "tests/TestKit.h"

namespace orc {
namespace {

using test::MenuWorld;

// Steps a small scenery scene by hand with fixed frame lengths, so that positions and lifetimes
// can be checked against exact times. The runner heads for a point that sits at x 15 or -15 and
// changes side once the runner has passed its limit. The other tests follow the hint through its
// waiting, sliding and removal, and check what is left after a scene change. Objects are looked up
// after begin().
TEST(RunningMenu, RunsToOneEndTurnsAndRunsToTheOther) {
    MenuWorld w({{"menu", "menu_scenery"}});
    w.begin();
    Object* runner = w.find("Runner");
    Object* point = w.find("point");
    w.frames(1, 0.1);
    RunningMenu* run = runner->get<RunningMenu>();
    Animation* anim = w.find("skin")->get<Animation>();
    EXPECT_EQ(run->anim.get(), anim);
    EXPECT_FLOAT_EQ(anim->speed, 2.0f);
    EXPECT_EQ(anim->playing, "orc_walk");
    EXPECT_NEAR(runner->transform().position().x, 0.5f, 1e-4f) << "5 units a second toward +x";
    float maxX = 0.0f, minX = 0.0f;
    // 120 frames of 0.1 s at 5 units a second cover 60 units. Running from 0 to 12 and back to -11
    // takes 35, so both turns fall inside the loop.
    for (int i = 0; i < 120; ++i) {
        w.frames(1, 0.1);
        maxX = std::max(maxX, runner->transform().position().x);
        minX = std::min(minX, runner->transform().position().x);
        EXPECT_NEAR(runner->transform().position().z, 5.0f, 1e-3f);
        EXPECT_NEAR(runner->transform().position().y, 0.0f, 1e-3f);
    }
    EXPECT_GT(maxX, 12.0f);
    // A step is 0.5 units, so 13.1 leaves room for two steps past 12 and a little rounding.
    EXPECT_LT(maxX, 13.1f) << "turns once past 12";
    EXPECT_LT(minX, -11.0f);
    EXPECT_GT(minX, -12.1f) << "turns once past -11";
    EXPECT_TRUE(point->transform().localPosition().x == 15.0f || point->transform().localPosition().x == -15.0f);
}

TEST(RunningMenu, StartingBeyondTheRightEndTurnsAtOnce) {
    MenuWorld w({{"menu", "menu_scenery"}});
    w.begin();
    Object* runner = w.find("Runner");
    // Moved before the first frame, so that frame already finds the runner past 12.
    runner->transform().setPosition({13.0f, 0.0f, 5.0f});
    w.frames(1, 0.1);
    EXPECT_EQ(runner->get<RunningMenu>()->trig, 1) << "flipped in its first frame";
    w.frames(1, 0.1);
    EXPECT_FLOAT_EQ(w.find("point")->transform().localPosition().x, -15.0f);
    const float before = runner->transform().position().x;
    w.frames(1, 0.1);
    EXPECT_NEAR(runner->transform().position().x, before - 0.5f, 1e-4f) << "heading for -15";
}

// Quarter seconds add up exactly in binary, so the frame that reaches 4.0 or 7.0 can be told from
// the one after it.
TEST(Help, StandsForFourSecondsSlidesAwayAndIsGoneAfterSeven) {
    MenuWorld w({{"menu", "menu_scenery"}});
    w.begin();
    Object* hint = w.find("hint");
    w.frames(16, 0.25); // 4.0 s
    EXPECT_FLOAT_EQ(hint->transform().localPosition().x, 1.0f);
    w.frames(1, 0.25); // 4.25 s: moves in this frame
    EXPECT_FLOAT_EQ(hint->transform().localPosition().x, 1.0f + 15.0f * 0.25f);
    w.frames(11, 0.25); // 7.0 s
    EXPECT_NE(w.find("hint"), nullptr);
    w.frames(1, 0.25); // 7.25 s
    EXPECT_EQ(w.find("hint"), nullptr);
}

TEST(sound_always, ItsObjectOutlivesASceneLoad) {
    MenuWorld w({{"menu", "menu_scenery"}, {"next", "menu_target"}});
    w.begin();
    w.frames(1);
    w.rt->loadScene("next");
    w.frames(1);
    EXPECT_EQ(w.rt->sceneName(), "next");
    EXPECT_NE(w.find("Music"), nullptr);
    // The hint belongs to the old scene and goes with it, which shows that the music object's
    // survival is special.
    EXPECT_EQ(w.find("hint"), nullptr);
}

} // namespace
} // namespace orc
