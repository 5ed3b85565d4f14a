// Taps forwarded to the advertising service's own interstitial object.
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"
#include "tests/TestKit.h"

namespace orc::test {

/// Counts the "showInterstitial" messages its object receives.
class ShowInterstitialCounter : public Behaviour {
public:
    int32_t received = 0; ///< Messages so far.
    static void declare(TypeBuilder<ShowInterstitialCounter>& b) {
        // The message is registered under its text name, so a sender needs only the string and not
        // this class.
        b.field("received", &ShowInterstitialCounter::received)
            .message("showInterstitial", &ShowInterstitialCounter::showInterstitial);
    }
    void showInterstitial() { ++received; }
};
ORC_COMPONENT(ShowInterstitialCounter, "test_ShowInterstitialCounter")

namespace {

// Gives -1 when the object or its counter is absent, so an expected 0 also proves that the
// receiver exists and simply got nothing.
int32_t received(AdWorld& w, const std::string& name) {
    Object* o = w.find(name);
    return o && o->get<ShowInterstitialCounter>() ? o->get<ShowInterstitialCounter>()->received : -1;
}

TEST(Ad1112dd, ForwardsEachTapToTheNamedObjectAndItsChildren) {
    AdWorld w({{"taps", "ads_taps"}}, "taps");
    // The scene is already loaded when this replaces the fixture's file, so the test relies on the
    // setting being read after that.
    w.data.writeDeployment(R"({"ads": {"interstitialObject": "AdOverlay"}})");
    w.frame();
    EXPECT_EQ(received(w, "AdOverlay"), 0) << "no tap yet";
    w.tapMiddle();
    // A frame with the pointer up separates the two presses. Each tapMiddle runs its own frame, so
    // the second tap is counted without another one.
    w.frame();
    w.tapMiddle();
    EXPECT_EQ(received(w, "AdOverlay"), 2);
    EXPECT_EQ(received(w, "AdOverlayPart"), 2);
}

TEST(Ad1112dd, DoesNothingWhenTheDeploymentNamesNoObject) {
    const char* deployments[] = {
        R"({"ads": {}})",
        R"({"ads": {"interstitialObject": ""}})",
        R"({"ads": {"interstitialObject": "NoSuchObject"}})",
        "not json",
    };
    for (const char* text : deployments) {
        // The empty fixture name starts each case without a deployment file, so the text written
        // next is the sole source of settings.
        AdWorld w({{"taps", "ads_taps"}}, "taps", "");
        w.data.writeDeployment(text);
        w.frame();
        w.tapMiddle();
        EXPECT_EQ(received(w, "AdOverlay"), 0) << text;
    }
}

} // namespace
} // namespace orc::test
