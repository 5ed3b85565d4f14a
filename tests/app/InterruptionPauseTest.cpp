// Called away mid-level, the player comes back to the pause panel; a level he paused himself,
// a result on screen and the menu are left as they are.
#include "app/InterruptionPause.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/input/TouchRouter.h"
#include "engine/prefs/PrefStore.h"

namespace orc {
namespace interruption_pause {
namespace {

struct Played {
    std::unique_ptr<PrefStore> prefs = makeMemoryPrefStore();
    std::unique_ptr<Runtime> rt;
    TouchRouter router;
    InterruptionPause pause;
    explicit Played(const std::string& scene) {
        RuntimeConfig cfg;
        cfg.dataDir = ORCADE_DATA_DIR;
        cfg.prefs = prefs.get();
        rt = std::make_unique<Runtime>(cfg);
        rt->onLog = [](const std::string&) {};
        auto err = rt->loadSceneNow(scene);
        EXPECT_FALSE(err) << *err;
        frames(90);
    }
    /// Frames as the window runs them: a pause due is tapped before the frame.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            pause.beginFrame(*rt, router);
            router.beginFrame(*rt);
            rt->frame(1.0 / 60.0);
        }
    }
    float pausePanelY() const { return rt->find("MenuPause")->transform().localPosition().y; }
};

TEST(InterruptionPause, ARunningLevelComesBackPausedAndAPausedOneStaysSo) {
    Played l("1");
    ASSERT_FLOAT_EQ(l.rt->timeScale(), 1.0f);
    l.pause.interrupted();
    l.pause.interrupted(); // focus lost, then minimised: one pause
    EXPECT_TRUE(l.pause.due());
    l.frames(3);
    EXPECT_FALSE(l.pause.due());
    EXPECT_FLOAT_EQ(l.rt->timeScale(), 0.0f);
    EXPECT_FLOAT_EQ(l.pausePanelY(), 0.0f) << "the pause panel shows";

    l.pause.interrupted();
    l.frames(3);
    EXPECT_FLOAT_EQ(l.rt->timeScale(), 0.0f) << "a second interruption does not resume it";
    EXPECT_FLOAT_EQ(l.pausePanelY(), 0.0f);
}

TEST(InterruptionPause, AResultOnScreenOrTheMenuIsLeftAlone) {
    Played l("1");
    l.rt->find("Defeat")->transform().setLocalPosition({0, 0, 3});
    l.frames(2); // the hub takes the pause button away under a result
    l.pause.interrupted();
    EXPECT_FALSE(l.pause.beginFrame(*l.rt, l.router));
    l.frames(2);
    EXPECT_FLOAT_EQ(l.rt->timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(l.pausePanelY(), 100.0f);

    Played menu("NewMenu");
    menu.pause.interrupted();
    EXPECT_FALSE(menu.pause.beginFrame(*menu.rt, menu.router));
    EXPECT_FLOAT_EQ(menu.rt->timeScale(), 1.0f);
}

} // namespace
} // namespace interruption_pause
} // namespace orc
