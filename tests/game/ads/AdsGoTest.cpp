// The banner controller: a banner at the top, one interstitial on a tap once loaded.
#include <gtest/gtest.h>

#include "tests/TestKit.h"

namespace orc::test {
namespace {

const std::map<std::string, std::string> kScenes = {{"menu", "ads_banner"}, {"other", "ads_other"}};

TEST(AdsGo, PutsUpABannerThatOutlivesItsScene) {
    AdWorld w(kScenes, "menu");
    w.frame();
    // One frame is far less than the second a load takes in this service.
    EXPECT_FALSE(w.ads->bannerVisible()) << "still loading";
    w.untilLoaded();
    EXPECT_TRUE(w.ads->bannerVisible());
    EXPECT_EQ(w.shown, std::vector<std::string>{"banner"});
    w.rt->loadScene("other");
    w.frames(2);
    EXPECT_TRUE(w.ads->bannerVisible()) << "the service keeps the banner up";
    EXPECT_EQ(w.shown, std::vector<std::string>{"banner"}) << "announced once";
}

TEST(AdsGo, ShowsOneInterstitialOnATapAfterItHasLoaded) {
    AdWorld w(kScenes, "menu");
    w.frame();
    w.tapMiddle();
    EXPECT_EQ(w.shown, std::vector<std::string>{}) << "a tap before the load shows nothing";
    // The early tap must not be remembered: once the load completes, the three frames without a
    // tap would reveal a delayed interstitial.
    w.untilLoaded();
    w.frames(3);
    EXPECT_EQ(w.shown, std::vector<std::string>{"banner"}) << "no tap, no interstitial";
    w.tapMiddle();
    EXPECT_EQ(w.shown, (std::vector<std::string>{"banner", "interstitial"}));
    w.frames(3 * 60); // the headless card closes after two seconds
    // The card has to be gone before tapping again, or the absence of a second interstitial would
    // prove nothing.
    ASSERT_FALSE(w.ads->coversScreen());
    w.tapMiddle();
    // Two seconds are enough for another load, so the last tap would show an interstitial if the
    // controller had asked for a new one.
    w.frames(2 * 60);
    w.tapMiddle();
    EXPECT_EQ(w.shown, (std::vector<std::string>{"banner", "interstitial"})) << "at most one in its life";
}

} // namespace
} // namespace orc::test
