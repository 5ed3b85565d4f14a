// The level's navigation buttons reach the surviving advert controller: leaving by the menu or
// next button, or restarting after more than 15 s of play, shows an interstitial once loaded.
#include <gtest/gtest.h>

#include "game/level/GameMenu.h"
#include "tests/TestKit.h"

namespace orc::test {
namespace {

TEST(LeavingALevel, ShowsAnInterstitialFromTheControllerThatCameFromTheStartScene) {
    struct Case {
        const char* button;
        float played;      ///< Seconds on the level clock.
        bool interstitial; ///< Expected.
    };
    const Case cases[] = {
        {"b_menu", 1.0f, true},
        {"b_next", 1.0f, true},
        {"b_restart", 15.0f, false},
        {"b_restart", 15.1f, true},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.button) + " after " + std::to_string(c.played) + " s";
        AdWorld w({{"start", "ads_start"}, {"5", "level_campaign"}, {"6", "ads_other"}, {"NewMenu", "ads_other"}},
                  "start");
        // The fixture level brings a bare "CallAd1" of its own; the game's levels have none.
        ASSERT_TRUE(
            w.data.edit("5", R"({"name": "CallAd1", "position": [0, 0, 0]},)", R"({"name": "no advert object"},)"));
        w.frame();
        w.rt->loadScene("5");
        w.untilLoaded();
        ASSERT_EQ(w.rt->sceneName(), "5");
        GameMenu* hub = GameMenu::of(*w.rt);
        ASSERT_NE(hub, nullptr);
        w.find("TIMER")->setActive(false);
        hub->TIME = c.played;
        if (std::string(c.button) == "b_next")
            w.find("MenuFinish")->transform().setLocalPosition({0, 0, 5});
        else
            w.tapObject("b_pause");
        w.tapObject(c.button);
        w.frame();
        EXPECT_EQ(w.shown == std::vector<std::string>{"interstitial"}, c.interstitial) << what;
        const Vec3 p = w.position("CallAd1");
        EXPECT_EQ(p, Vec3(0.0f)) << what << ": back at rest";
    }
}

} // namespace
} // namespace orc::test
