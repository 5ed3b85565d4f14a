// What stays on screen once a run has ended: the result panel alone (no pause stacked on it),
// and the clock that nothing in the level stops.
#include "engine/render/Camera.h"
#include "game/common/TimeText.h"
#include "game/level/GameMenu.h"
#include "game/level/Timer.h"
#include "tests/TestKit.h"

namespace orc {
namespace {

using test::Level;
using test::SceneFile;

const std::pair<std::string, std::string> kSurvivalOn{"\"Survival\": false", "\"Survival\": true"};

/// How a run ends in the fixture, and how long the result takes to come.
struct Ending {
    const char* what;
    bool survival;
    const char* touch; ///< What the hero touches; null: he collects the last key.
    float wait;        ///< Seconds until the result panel is in view.
    const char* panel; ///< The panel then in view.
};

const Ending kEndings[] = {
    {"campaign death", false, "StandartBullet(Clone)", 2.1f, "Defeat"},
    {"campaign win", false, nullptr, 3.2f, "MenuFinish"},
    {"survival death", true, "StandartBullet(Clone)", 0.1f, "MenuFinish"},
    {"survival exit", true, "exit", 0.1f, "MenuFinish"},
};

struct EndedRun : Level {
    explicit EndedRun(const Ending& e)
        : Level({e.survival ? SceneFile{"5", "level_campaign", {kSurvivalOn}} : SceneFile{"5", "level_campaign"}},
                "5") {
        frames(1);
    }
    GameMenu& hub() const { return *GameMenu::of(*rt); }
    void end(const Ending& e) {
        if (e.touch)
            rt->findAll(e.touch)[0]->transform().setPosition(find("Hero")->transform().position() + Vec3(0, 0.5f, 0));
        else
            hub().keys = hub().KeysNeed;
        run(e.wait);
    }
    float localY(const std::string& name) const { return find(name)->transform().localPosition().y; }
    /// Presses the screen where the pause button stood before the run ended.
    void pressAt(const Vec2& pixel) {
        rt->input().press(pixel);
        rt->frame(1.0 / 60.0);
        rt->input().release();
        frames(1);
    }
};

TEST(RunEnd, NoPauseOverTheFinishOrDefeatPanel) {
    for (const Ending& e : kEndings) {
        SCOPED_TRACE(e.what);
        EndedRun l(e);
        Object* pause = l.find("b_pause");
        const auto pixel = mainCamera(*l.rt)->worldToScreen(pause->transform().position(), l.rt->screen());
        ASSERT_TRUE(pixel.has_value());
        l.end(e);
        ASSERT_FLOAT_EQ(l.localY(e.panel), 0.0f) << "the result is in view";
        EXPECT_FLOAT_EQ(pause->transform().position().y, 999.0f) << "the pause button has gone";

        l.pressAt(*pixel);
        EXPECT_FLOAT_EQ(l.localY("MenuPause"), 100.0f);
        EXPECT_EQ(l.hub().trig, 1);
        EXPECT_FLOAT_EQ(l.rt->timeScale(), 1.0f);

        // Even a pause button put back in view (or a key that taps it) pauses nothing now.
        pause->transform().setLocalPosition({1.2f, 1.23f, 5.0f});
        l.tap("b_pause");
        l.frames(1);
        EXPECT_FLOAT_EQ(l.localY("MenuPause"), 100.0f);
        EXPECT_FLOAT_EQ(l.rt->timeScale(), 1.0f);
        EXPECT_FLOAT_EQ(l.localY(e.panel), 0.0f) << "the result panel stays";
    }
}

TEST(RunEnd, APauseJustBeforeTheDefeatPanelStillResumes) {
    // Between the death and the defeat panel the level may still be paused; the panel then
    // waits for the resume and comes alone.
    EndedRun l(kEndings[0]);
    l.rt->findAll("StandartBullet(Clone)")[0]->transform().setPosition(l.find("Hero")->transform().position());
    l.run(1.0);
    l.tap("b_pause");
    l.frames(1);
    EXPECT_FLOAT_EQ(l.localY("MenuPause"), 0.0f);
    l.run(3.0);
    EXPECT_FLOAT_EQ(l.localY("Defeat"), 100.0f) << "time stands still";
    l.tap("b_play");
    l.run(1.5);
    EXPECT_FLOAT_EQ(l.localY("MenuPause"), 100.0f);
    EXPECT_FLOAT_EQ(l.localY("Defeat"), 0.0f);
    EXPECT_FLOAT_EQ(l.find("b_pause")->transform().position().y, 999.0f);
}

TEST(RunEnd, NothingStopsTheClockAfterTheFinish) {
    for (const Ending& e : kEndings) {
        SCOPED_TRACE(e.what);
        EndedRun l(e);
        l.run(12.0);
        l.end(e);
        const float atEnd = l.hub().TIME;
        const std::string onPanel = l.text("t_best_t");
        l.run(5.0);
        EXPECT_GT(l.hub().TIME, atEnd + 4.9f) << "TIME keeps growing";
        EXPECT_EQ(l.text("TIMER"), timeText(l.hub().TIME)) << "and the HUD clock shows it";
        if (std::string(e.panel) == "MenuFinish") {
            EXPECT_EQ(l.text("t_best_t"), onPanel) << "the panel keeps the run's time";
        }
    }
}

} // namespace
} // namespace orc
