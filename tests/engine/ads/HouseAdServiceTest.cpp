// The house-ad service on a clock the test moves: load times, cards, taps, the reward event.
#include <gtest/gtest.h>

#include "engine/ads/HouseAdService.h"
#include "engine/input/Input.h"

namespace orc {
namespace {

/// A service on a hand-moved clock, recording what it reports.
struct Fixture {
    double now = 10.0; ///< Real seconds; not 0, so nothing can pass by starting at zero.
    HouseAdService ads;
    std::vector<AdKind> shown;
    int paid = 0;

    // The clock and both callbacks capture this, so a Fixture must not be copied or moved. The
    // clock is read through the lambda, so a change to now is seen at the service's next look.
    explicit Fixture(bool headless) : ads([this] { return now; }, headless) {
        ads.onShown = [this](AdKind k) { shown.push_back(k); };
        ads.onRewardPaid = [this] { ++paid; };
    }
    /// Moves the clock on and lets the service catch up, as a frame would.
    void pass(double seconds) {
        // The whole span passes in one step with a single update, so pass(60.0) is one very long
        // frame and not many short ones.
        now += seconds;
        ads.update();
    }
};

TEST(HouseAdService, EveryLoadTakesOneSecondOfRealTime) {
    Fixture f(true);
    auto inter = f.ads.newInterstitial("unit");
    auto video = f.ads.rewardedVideo();
    auto banner = f.ads.newBanner("unit", AdSize::Standard, AdPosition::Top);
    EXPECT_EQ(inter->state(), "new");
    EXPECT_FALSE(f.ads.isInterstitialLoaded(inter)) << "never asked to load";
    f.ads.loadInterstitial(inter, {});
    f.ads.loadRewardedVideo(video, {}, "unit");
    f.ads.loadBanner(banner, {});
    // A banner may be shown while it is still loading: it appears, and reports itself, once the
    // load is done. An interstitial asked for too early is simply not shown, as a later test
    // checks.
    f.ads.showBanner(banner);
    // The clock stands at 10.999, a thousandth short of the second that began at 10.0.
    f.pass(0.999);
    EXPECT_FALSE(f.ads.isInterstitialLoaded(inter));
    EXPECT_EQ(video->state(), "loading");
    EXPECT_FALSE(f.ads.bannerVisible());
    EXPECT_TRUE(f.shown.empty());
    f.pass(0.001);
    EXPECT_TRUE(f.ads.isInterstitialLoaded(inter));
    EXPECT_EQ(video->state(), "loaded");
    EXPECT_TRUE(f.ads.bannerVisible());
    // Loading alone reports nothing; of the three adverts only the banner had been asked to show.
    EXPECT_EQ(f.shown, std::vector<AdKind>{AdKind::Banner});
}

TEST(HouseAdService, ALoadUnderWayIsNotStartedAgain) {
    Fixture f(true);
    auto video = f.ads.rewardedVideo();
    f.ads.loadRewardedVideo(video, {}, "unit");
    f.pass(0.6);
    f.ads.loadRewardedVideo(video, {}, "unit"); // another controller asks too
    // That makes 1.0 s since the first request but 0.4 s since the second. Had the second
    // restarted the load, the state would still be "loading".
    f.pass(0.4);
    EXPECT_EQ(video->state(), "loaded");
}

TEST(HouseAdService, ShowingWithNothingLoadedShowsNothing) {
    Fixture f(true);
    auto inter = f.ads.newInterstitial("unit");
    f.ads.showInterstitial(inter); // never loaded
    f.ads.showRewardedVideo(f.ads.rewardedVideo());
    f.ads.loadInterstitial(inter, {});
    f.ads.loadRewardedVideo(f.ads.rewardedVideo(), {}, "unit");
    f.pass(0.5);
    f.ads.showInterstitial(inter); // still loading
    f.ads.showRewardedVideo(f.ads.rewardedVideo());
    // A null interstitial is accepted and shows nothing.
    f.ads.showInterstitial(nullptr);
    EXPECT_TRUE(f.shown.empty());
    EXPECT_FALSE(f.ads.coversScreen());
}

TEST(HouseAdService, AnInterstitialShowsOnceAndClosesItselfAfterTwoSecondsHeadless) {
    Fixture f(true);
    auto inter = f.ads.newInterstitial("unit");
    f.ads.loadInterstitial(inter, {});
    f.pass(1.0);
    f.ads.showInterstitial(inter);
    // The report comes from the show call itself, with no update in between.
    EXPECT_EQ(f.shown, std::vector<AdKind>{AdKind::Interstitial});
    EXPECT_TRUE(f.ads.coversScreen());
    EXPECT_EQ(inter->state(), "shown");
    f.pass(1.99);
    EXPECT_TRUE(f.ads.coversScreen());
    f.pass(0.01);
    EXPECT_FALSE(f.ads.coversScreen());
    // Its state is "shown" and no longer "loaded", so it counts as having nothing to show.
    f.ads.showInterstitial(inter);
    EXPECT_EQ(f.shown.size(), 1u) << "a shown interstitial is used up";
}

TEST(HouseAdService, InAWindowTheInterstitialWaitsForATapOnItsCloseButton) {
    Fixture f(false);
    auto inter = f.ads.newInterstitial("unit");
    f.ads.loadInterstitial(inter, {});
    f.pass(1.0);
    f.ads.showInterstitial(inter);
    const AdRect close = f.ads.card()->closeButton;
    // Card rectangles and taps are fractions of the screen, from 0 to 1, so this is the middle of
    // the button at whatever screen size.
    const Vec2 onClose{close.x + close.w / 2, close.y + close.h / 2};

    f.pass(1.0);
    EXPECT_FALSE(f.ads.card()->closeVisible);
    f.ads.tap(onClose);
    EXPECT_TRUE(f.ads.coversScreen()) << "the close button is not there yet";
    f.pass(1.0);
    // A headless card would have closed 2 s after it was shown; this one has now been up for 62 s.
    f.pass(60.0);
    ASSERT_TRUE(f.ads.coversScreen()) << "it does not close by itself in a window";
    EXPECT_TRUE(f.ads.card()->closeVisible);
    f.ads.tap({0.5f, 0.5f});
    EXPECT_TRUE(f.ads.coversScreen()) << "a tap beside the button";
    f.ads.tap(onClose);
    EXPECT_FALSE(f.ads.coversScreen());
}

TEST(HouseAdService, ACardTakesThePointerFromTheGame) {
    Fixture f(false);
    const Vec2 screen{720, 1280};
    Input in;
    // Input works in pixels: this is the middle of the 720 by 1280 screen.
    in.press({360, 640});
    EXPECT_FALSE(f.ads.takePointer(in, screen)) << "no card: the game keeps its tap";
    EXPECT_TRUE(in.pointerDown);

    auto inter = f.ads.newInterstitial("unit");
    f.ads.loadInterstitial(inter, {});
    f.pass(3.0);
    f.ads.showInterstitial(inter);
    // The close button has to be there before the tap, and after one second it is not yet.
    f.pass(2.0);
    const AdRect close = f.ads.card()->closeButton;
    in = Input{};
    // The button's middle is turned from fractions of the screen into pixels, the reverse of what
    // takePointer has to do.
    in.press({(close.x + close.w / 2) * screen.x, (close.y + close.h / 2) * screen.y});
    EXPECT_TRUE(f.ads.takePointer(in, screen));
    // The pointer is cleared even though this tap closes the card, or the game underneath would
    // get the same tap in that frame.
    EXPECT_FALSE(in.pointerDown);
    EXPECT_FALSE(in.pointerHeld);
    EXPECT_FALSE(f.ads.coversScreen()) << "the tap closed the card";
}

TEST(HouseAdService, ARewardedVideoCountsDownFiveSecondsThenPaysEveryLiveSubscriber) {
    Fixture f(false);
    auto video = f.ads.rewardedVideo();
    EXPECT_EQ(video, f.ads.rewardedVideo()) << "one rewarded-video object";
    // These two pointers stand for the owners of subscriptions. A subscription lasts as long as
    // its owner does, so the service must not keep the owner alive itself.
    auto alive = std::make_shared<int>(0);
    auto gone = std::make_shared<int>(0);
    int calls = 0;
    const std::weak_ptr<int> goneWatch = gone;
    // The same owner subscribes three times, and the subscriptions are not merged into one.
    for (int i = 0; i < 3; ++i)
        f.ads.subscribeRewarded(video, alive, [&](RewardedVideo& sender, const AdReward&) {
            EXPECT_EQ(&sender, video.get());
            ++calls;
        });
    f.ads.subscribeRewarded(video, gone, [&](RewardedVideo&, const AdReward&) {
        ADD_FAILURE() << "a removed subscriber was called back";
        // Should the callback run after all, this tells whether the owner was already destroyed by
        // then.
        EXPECT_FALSE(goneWatch.expired());
    });
    // The owner goes before the video is even loaded, long before the reward is due.
    gone.reset();

    f.ads.loadRewardedVideo(video, {}, "unit");
    f.pass(1.0);
    f.ads.showRewardedVideo(video);
    ASSERT_TRUE(f.ads.coversScreen());
    EXPECT_EQ(video->state(), "idle") << "the loaded video is used up";
    // The countdown is the time left rounded up to whole seconds: 5.0 and 4.5 give 5, 4.0 gives 4
    // and 0.01 gives 1. It reads 0 once the reward is paid.
    EXPECT_EQ(f.ads.card()->countdown, 5);
    EXPECT_FALSE(f.ads.card()->closeVisible);
    f.pass(0.5);
    EXPECT_EQ(f.ads.card()->countdown, 5);
    f.pass(0.5);
    EXPECT_EQ(f.ads.card()->countdown, 4);
    f.pass(3.99);
    EXPECT_EQ(f.ads.card()->countdown, 1);
    EXPECT_EQ(calls, 0);
    f.pass(0.01);
    EXPECT_EQ(calls, 3) << "three subscriptions, three calls";
    // onRewardPaid is called once for the video, however many subscribers are called back.
    EXPECT_EQ(f.paid, 1);
    ASSERT_TRUE(f.ads.coversScreen()) << "in a window the player closes it";
    EXPECT_EQ(f.ads.card()->countdown, 0);
    EXPECT_TRUE(f.ads.card()->closeVisible);
    f.pass(10.0);
    EXPECT_EQ(f.paid, 1) << "paid once";
    const AdRect close = f.ads.card()->closeButton;
    // A point just inside the corner, so the whole rectangle has to react and not just its middle.
    f.ads.tap({close.x + 0.01f, close.y + 0.01f});
    EXPECT_FALSE(f.ads.coversScreen());
}

TEST(HouseAdService, HeadlessARewardedVideoClosesWhenItPays) {
    Fixture f(true);
    auto video = f.ads.rewardedVideo();
    f.ads.loadRewardedVideo(video, {}, "unit");
    f.pass(1.0);
    f.ads.showRewardedVideo(video);
    f.pass(4.999);
    EXPECT_TRUE(f.ads.coversScreen());
    EXPECT_EQ(f.paid, 0);
    // In headless mode the payment and the closing happen in the same update.
    f.pass(0.001);
    EXPECT_EQ(f.paid, 1);
    EXPECT_FALSE(f.ads.coversScreen());
}

TEST(HouseAdService, OneCardAtATime) {
    Fixture f(true);
    auto first = f.ads.newInterstitial("unit");
    auto second = f.ads.newInterstitial("unit");
    f.ads.loadInterstitial(first, {});
    f.ads.loadInterstitial(second, {});
    f.ads.loadRewardedVideo(f.ads.rewardedVideo(), {}, "unit");
    // The three loads run side by side, so one second is enough for them all.
    f.pass(1.0);
    f.ads.showInterstitial(first);
    // While the first card is up, a show request is dropped without using up its advert.
    f.ads.showInterstitial(second);
    f.ads.showRewardedVideo(f.ads.rewardedVideo());
    EXPECT_EQ(f.shown, std::vector<AdKind>{AdKind::Interstitial});
    EXPECT_TRUE(f.ads.isInterstitialLoaded(second)) << "not shown, so still loaded";
    EXPECT_EQ(f.ads.rewardedVideo()->state(), "loaded");
}

TEST(HouseAdService, TheNewestBannerHoldsTheStripAndStaysWhenItsOwnerLetsGo) {
    Fixture f(true);
    {
        // The block ends before the banner has loaded, and it still appears, so the service must
        // hold on to it without the caller's pointer.
        auto banner = f.ads.newBanner("unit", AdSize::Standard, AdPosition::Top);
        f.ads.loadBanner(banner, {});
        f.ads.showBanner(banner);
    }
    f.pass(1.0);
    EXPECT_TRUE(f.ads.bannerVisible());
    auto next = f.ads.newBanner("unit", AdSize::Standard, AdPosition::Top);
    f.ads.loadBanner(next, {});
    // The new banner takes the strip at once, even unloaded, so the strip is empty until its own
    // second is over.
    f.ads.showBanner(next);
    f.pass(0.5);
    EXPECT_FALSE(f.ads.bannerVisible()) << "the new banner is still loading";
    f.pass(0.5);
    EXPECT_TRUE(f.ads.bannerVisible());
    EXPECT_EQ(f.shown, (std::vector<AdKind>{AdKind::Banner, AdKind::Banner}));
}

} // namespace
} // namespace orc
