// However long the player waits after a death, the result panel's buttons answer: the camera
// drifts on into the ground after the hero falls, and the interface stays over it.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PrefStore.h"
#include "tests/TestKit.h"

namespace orc {
namespace result_panel_reach {
namespace {

struct Wait {
    const char* scene;
    const char* panel; ///< The panel a death brings.
    double seconds;    ///< From the death to the tap.
};

/// Kills the hero of a shipped level with a copy of one of its shots, waits, then taps `button`
/// of the panel in view; returns the scene loaded within a second after the tap.
std::string afterTap(const Wait& c, const std::string& button) {
    auto prefs = makeMemoryPrefStore();
    RuntimeConfig cfg;
    cfg.dataDir = ORCADE_DATA_DIR;
    cfg.prefs = prefs.get();
    Runtime rt(cfg);
    rt.onLog = [](const std::string&) {};
    const double dt = 1.0 / 30.0;
    if (auto err = rt.loadSceneNow(c.scene)) return "cannot load: " + *err;
    rt.frame(dt);
    Object* hero = rt.find("Hero");
    Object* shot = nullptr;
    for (Object* o : rt.allObjects())
        if (o->tag == "bullet" && o->get<Collider>() && !shot) shot = o;
    if (!hero || !shot) return "no hero or no shot";
    Object* copy = rt.instantiate(shot, hero->transform().position() + Vec3(0, 0.5f, 0), Quat(1, 0, 0, 0));
    copy->setActive(true);
    for (int i = 0; i < static_cast<int>(c.seconds / dt + 0.5); ++i) rt.frame(dt);
    Object* panel = rt.find(c.panel);
    if (!panel || panel->transform().localPosition().y != 0.0f) return std::string(c.panel) + " not in view";
    test::tapOn(rt, panel->child(button), dt);
    // A fresh load of the scene (a restart) has its panel out of view again.
    auto loaded = [&] {
        Object* p = rt.find(c.panel);
        return rt.sceneName() != c.scene || !p || p->transform().localPosition().y != 0.0f;
    };
    for (int i = 0; i < 30 && !loaded(); ++i) rt.frame(dt);
    return loaded() ? rt.sceneName() : "no scene loaded";
}

TEST(ResultPanelReach, ADeathLeavesButtonsThatAnswerHoweverLongThePlayerWaits) {
    for (const char* scene : {"1", "7", "Survival1"}) {
        const char* panel = std::string(scene) == "Survival1" ? "MenuFinish" : "Defeat";
        for (const double seconds : {3.0, 9.0, 20.0, 40.0}) {
            const Wait c{scene, panel, seconds};
            SCOPED_TRACE(std::string(scene) + " after " + std::to_string(seconds) + " s");
            EXPECT_EQ(afterTap(c, "b_restart"), scene);
            EXPECT_EQ(afterTap(c, "b_menu"), "NewMenu");
        }
    }
}

} // namespace
} // namespace result_panel_reach
} // namespace orc
