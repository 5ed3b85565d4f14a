// The advert controller: position signals, loads, the reward handler, the two objects it sits on.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "game/ads/CallAd.h"
#include "tests/TestKit.h"

namespace orc::test {
namespace {

const std::map<std::string, std::string> kCallAdScenes = {{"start", "ads_start"}, {"other", "ads_other"}};

// The tolerance is tight enough to tell a position reset to rest from one left at a small offset
// such as 0.01.
void expectAt(const Vec3& actual, const Vec3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-6) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-6) << what;
}

struct SignalCase {
    const char* name;
    bool loaded;                    ///< Wait for the loads of the start-up step first.
    Vec3 written;                   ///< Position a script gives "CallAd1" before the frame.
    std::vector<std::string> shown; ///< Adverts shown in that frame.
    Vec3 after;                     ///< Where "CallAd1" stands at the end of that frame.
};

TEST(CallAd, AnswersPositionSignalsInTheSameFrame) {
    // A signal is the whole position: (0, 1, 0) asks for an interstitial and (0, 3, 0) for a
    // rewarded video, with room for float noise in the comparison. A recognised signal is reset to
    // the origin even when nothing could be shown. Anything else, such as (0, 3, 1), is left as
    // written.
    const SignalCase cases[] = {
        {"interstitial request", true, {0, 1, 0}, {"interstitial"}, {0, 0, 0}},
        {"rewarded request", true, {0, 3, 0}, {"rewarded"}, {0, 0, 0}},
        {"interstitial request with nothing loaded yet", false, {0, 1, 0}, {}, {0, 0, 0}},
        {"rewarded request with nothing loaded yet", false, {0, 3, 0}, {}, {0, 0, 0}},
        {"request within float noise", true, {0, 1.000001f, 0}, {"interstitial"}, {0, 0, 0}},
        {"y-only interstitial request at the reward position", true, {0, 1, 1}, {}, {0, 1, 1}},
        {"y-only rewarded request at the reward position", true, {0, 3, 1}, {}, {0, 3, 1}},
        {"a position that is no signal", true, {0, 2, 0}, {}, {0, 2, 0}},
        {"request off by x", true, {0.01f, 1, 0}, {}, {0.01f, 1, 0}},
    };
    for (const auto& c : cases) {
        AdWorld w(kCallAdScenes, "start");
        w.frame();
        if (c.loaded) w.untilLoaded();
        // Remembers how many adverts were shown so far, so that only those of the signal's own
        // frame are compared.
        const size_t before = w.shown.size();
        w.place("CallAd1", c.written);
        w.frame();
        EXPECT_EQ(std::vector<std::string>(w.shown.begin() + before, w.shown.end()), c.shown) << c.name;
        expectAt(w.position("CallAd1"), c.after, c.name);
    }
}

TEST(CallAd, ARequestWithNothingLoadedIsUsedUpAndTheNextOneIsLoadedFresh) {
    AdWorld w(kCallAdScenes, "start");
    w.frame();
    w.place("CallAd1", {0, 1, 0});
    w.frame();
    EXPECT_TRUE(w.shown.empty());
    // The fresh load asked for with the used-up request completes a second later.
    w.frames(30);
    w.place("CallAd1", {0, 1, 0});
    w.frame();
    EXPECT_TRUE(w.shown.empty()) << "half a second is not enough for a load";
    // At 60 frames a second this is one frame more than a load takes, so even a load asked for by
    // the second used-up request has completed before the third one.
    w.frames(61);
    w.place("CallAd1", {0, 1, 0});
    w.frame();
    EXPECT_EQ(w.shown, std::vector<std::string>{"interstitial"});
}

TEST(CallAd, RewardMovesToTheRewardPositionWhereOnlyAFullRequestIsRecognised) {
    AdWorld w(kCallAdScenes, "start");
    w.frame();
    w.untilLoaded();
    w.place("CallAd1", {0, 3, 0});
    w.frame();
    ASSERT_EQ(w.shown, std::vector<std::string>{"rewarded"});
    expectAt(w.position("CallAd1"), {0, 0, 0}, "back at rest while the video plays");

    // The controller on "CallAd" subscribed too and is gone by now: its handler must not run.
    for (int i = 0; i < 5 * 60 + 2 && w.rewards == 0; ++i) w.frame();
    ASSERT_EQ(w.rewards, 1);
    expectAt(w.position("CallAd1"), {0, 0, 1}, "after the reward");

    // The daily bonus sets only y: (0, 3, 1) is no request.
    Vec3 p = w.position("CallAd1");
    // Changing only y keeps the z of 1 that the reward left behind, and that z is what makes this
    // no request.
    p.y = 3.0f;
    w.place("CallAd1", p);
    // More than a second of frames, so a request wrongly accepted here would have time to show its
    // advert even if it had to load first.
    w.frames(70);
    EXPECT_EQ(w.shown.size(), 1u);
    expectAt(w.position("CallAd1"), {0, 3, 1}, "y-only request at the reward position");

    // A level button's full request still works and puts it back at rest.
    w.place("CallAd1", {0, 1, 0});
    w.frame();
    EXPECT_EQ(w.shown, (std::vector<std::string>{"rewarded", "interstitial"}));
    expectAt(w.position("CallAd1"), {0, 0, 0}, "after the full request");
}

TEST(CallAd, OnCallAdItRemovesItselfOnCallAd1ItSurvivesSceneLoads) {
    AdWorld w(kCallAdScenes, "start");
    w.frame();
    // Both objects carry the controller in the start scene, and one frame is enough for the one on
    // "CallAd" to be gone.
    EXPECT_EQ(w.find("CallAd"), nullptr);
    ASSERT_NE(w.find("CallAd1"), nullptr);
    w.rt->loadScene("other");
    w.frame();
    EXPECT_NE(w.find("Level"), nullptr);
    EXPECT_NE(w.find("CallAd1"), nullptr);
    // The start scene has an object of this name. Its absence shows that the old scene was really
    // unloaded, so "CallAd1" did not survive merely because nothing changed.
    EXPECT_EQ(w.find("review"), nullptr);
}

TEST(CallAd, KeepsServingAfterASceneLoad) {
    AdWorld w(kCallAdScenes, "start");
    w.frame();
    // The scene changes while the loads from the first frame are still pending, so the test also
    // covers their completing after the change.
    w.rt->loadScene("other");
    w.untilLoaded();
    w.place("CallAd1", {0, 1, 0});
    w.frame();
    EXPECT_EQ(w.shown, std::vector<std::string>{"interstitial"});
}

TEST(CallAd, WithoutAServiceSignalsAreStillUsedUp) {
    AdWorld w(kCallAdScenes, "start");
    // Taken away after the scene is loaded but before the first frame, so the controller's
    // start-up step already runs without a service.
    w.rt->setAds(nullptr);
    w.frame();
    w.untilLoaded();
    w.place("CallAd1", {0, 3, 0});
    w.frame();
    expectAt(w.position("CallAd1"), {0, 0, 0}, "rewarded request without a service");
    EXPECT_TRUE(w.shown.empty());
}

/// An advertising service that records what it is asked and fires the reward event on demand.
class RecordingAds : public AdService {
public:
    struct Video : RewardedVideo {
        std::string state() const override { return "idle"; }
    };
    struct Inter : Interstitial {
        std::string state() const override { return "new"; }
    };
    std::vector<std::string> calls;
    // Each handler is kept with a weak reference to its owner, so a subscription does not keep its
    // controller alive and can be seen to have expired.
    std::vector<std::pair<std::weak_ptr<const void>, RewardHandler>> handlers;
    // One video object is handed to every caller, so all subscriptions concern the same video.
    std::shared_ptr<Video> video = std::make_shared<Video>();

    void initialize(const std::string&) override { calls.push_back("initialize"); }
    InterstitialHandle newInterstitial(const std::string&) override {
        calls.push_back("newInterstitial");
        return std::make_shared<Inter>();
    }
    void loadInterstitial(const InterstitialHandle&, const AdRequest&) override { calls.push_back("loadInterstitial"); }
    // Always loaded, so a request never waits here. The query is not recorded, which keeps the
    // order of calls independent of how often the controller asks.
    bool isInterstitialLoaded(const InterstitialHandle&) const override { return true; }
    void showInterstitial(const InterstitialHandle&) override { calls.push_back("showInterstitial"); }
    RewardedVideoHandle rewardedVideo() override {
        calls.push_back("rewardedVideo");
        return video;
    }
    void subscribeRewarded(const RewardedVideoHandle&, std::weak_ptr<const void> owner, RewardHandler h) override {
        calls.push_back("subscribeRewarded");
        handlers.emplace_back(std::move(owner), std::move(h));
    }
    void loadRewardedVideo(const RewardedVideoHandle&, const AdRequest&, const std::string&) override {
        calls.push_back("loadRewardedVideo");
    }
    void showRewardedVideo(const RewardedVideoHandle&) override { calls.push_back("showRewardedVideo"); }
    // Banners play no part in these tests: the handle is null and none of the banner calls are
    // recorded.
    BannerHandle newBanner(const std::string&, AdSize, AdPosition) override { return nullptr; }
    void loadBanner(const BannerHandle&, const AdRequest&) override {}
    void showBanner(const BannerHandle&) override {}

    /// Pays out as a service would: every live subscriber's handler; the number that ran.
    int reward() {
        int ran = 0;
        // Entries whose owner is gone are skipped but stay in the list, and a payout removes no
        // subscription, so later payouts run the live handlers again.
        for (auto& [owner, h] : handlers)
            if (owner.lock()) {
                h(*video, AdReward{"coins", 1});
                ++ran;
            }
        return ran;
    }
};

TEST(CallAd, StartsInOrderAndSubscribesOnceMorePerRewardedRequest) {
    AdDataDir data({{"start", "ads_start"}}, "ads_deployment");
    // Declared before the runtime, which gets a plain pointer to it, so it is destroyed after the
    // runtime.
    RecordingAds ads;
    RuntimeConfig cfg;
    cfg.dataDir = data.str();
    cfg.ads = &ads;
    Runtime rt(cfg);
    rt.onLog = [](const std::string&) {};
    ASSERT_FALSE(rt.loadSceneNow("start"));
    rt.frame(1.0 / 60);
    const std::vector<std::string> startUp = {"initialize",       "rewardedVideo",     "newInterstitial",
                                              "loadInterstitial", "subscribeRewarded", "loadRewardedVideo"};
    std::vector<std::string> twice = startUp;
    // The six start-up calls are expected twice in a row and not interleaved: one controller
    // finishes its start-up before the other begins.
    twice.insert(twice.end(), startUp.begin(), startUp.end());
    EXPECT_EQ(ads.calls, twice) << "CallAd1 and CallAd each start the same way";

    // "CallAd" is gone: of the two subscriptions only CallAd1's runs.
    EXPECT_EQ(ads.reward(), 1);
    Object* ad = rt.find("CallAd1");
    ASSERT_NE(ad, nullptr);
    expectAt(ad->transform().position(), {0, 0, 1}, "after a reward");

    for (int i = 0; i < 3; ++i) {
        // The whole position is written on each pass, because the reward above left z at 1 and the
        // first request would otherwise not be recognised.
        ad->transform().setPosition({0, 3, 0});
        rt.frame(1.0 / 60);
    }
    // The start-up subscription is still live after the first payout, so three requests bring the
    // count to 1 + 3 = 4.
    EXPECT_EQ(ads.reward(), 4) << "one subscription from start-up and one per request";
    expectAt(ad->transform().position(), {0, 0, 1}, "repeated handlers change nothing more");
}

TEST(CallAd, BothRequestsInOneFrameLeaveOnlyTheLastWritten) {
    AdWorld w(kCallAdScenes, "start");
    w.frame();
    // Both adverts are loaded before the signals are written, so the missing interstitial cannot
    // be blamed on a pending load.
    w.untilLoaded();
    w.place("CallAd1", {0, 1, 0});
    Vec3 p = w.position("CallAd1");
    // Overwrites the first request before any frame has run. The controller sees only the position
    // that stands when the frame comes, here (0, 3, 0), and there is no queue of earlier ones.
    p.y = 3.0f;
    w.place("CallAd1", p);
    w.frame();
    EXPECT_EQ(w.shown, std::vector<std::string>{"rewarded"});
}

} // namespace
} // namespace orc::test
