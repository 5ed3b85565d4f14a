#include "game/ads/CallAd.h"

#include "engine/core/Runtime.h"
#include "game/ads/AdIds.h"

namespace orc {

namespace {

const Vec3 kRest{0.0f, 0.0f, 0.0f};
const Vec3 kInterstitialRequest{0.0f, 1.0f, 0.0f};
const Vec3 kRewardedRequest{0.0f, 3.0f, 0.0f};
const Vec3 kRewarded{0.0f, 0.0f, 1.0f};

/// Positions equal up to float noise: the whole vector counts, so a request that sets only y
/// is not recognised while x or z is off 0.
bool samePosition(const Vec3& a, const Vec3& b) {
    const Vec3 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}

} // namespace

void CallAd::declare(TypeBuilder<CallAd>& b) {
    // The identifiers are kept out of dumps: they are deployment settings, not for the log.
    b.field("bannerView", &CallAd::bannerView)
        .field("interstitial", &CallAd::interstitial)
        .field("rewardBasedVideo", &CallAd::rewardBasedVideo)
        .field("appId", &CallAd::appId, false)
        .field("adUnitIdBanner", &CallAd::adUnitIdBanner, false)
        .field("adUnitIdInter", &CallAd::adUnitIdInter, false)
        .field("adUnitIdReward", &CallAd::adUnitIdReward, false);
}

void CallAd::awake() {
    if (!runtime().ads()) return;
    if (auto ids = adIdsFor(runtime().dataDir(), "CallAd")) {
        appId = ids->app;
        adUnitIdBanner = ids->banner;
        adUnitIdInter = ids->interstitial;
        adUnitIdReward = ids->rewarded;
    }
}

void CallAd::start() {
    if (AdService* ads = service()) {
        ads->initialize(appId);
        rewardBasedVideo = ads->rewardedVideo();
        RequestInterstitial();
        RequestRewardBasedVideo();
    }
    if (object()->name == "CallAd") runtime().destroy(object());
    runtime().keepOnSceneLoad(object());
}

void CallAd::update() {
    Transform& t = object()->transform();
    // Without a service the requests are still used up, so the signals keep their meaning.
    if (samePosition(t.position(), kInterstitialRequest)) {
        if (AdService* ads = service()) ads->showInterstitial(interstitial);
        RequestInterstitial();
        t.setPosition(kRest);
    }
    if (samePosition(t.position(), kRewardedRequest)) {
        if (AdService* ads = service()) ads->showRewardedVideo(rewardBasedVideo);
        RequestRewardBasedVideo();
        t.setPosition(kRest);
    }
}

void CallAd::RequestInterstitial() {
    AdService* ads = service();
    if (!ads) return;
    interstitial = ads->newInterstitial(adUnitIdInter);
    ads->loadInterstitial(interstitial, AdRequest{});
}

void CallAd::RequestRewardBasedVideo() {
    AdService* ads = service();
    if (!ads || !rewardBasedVideo) return;
    // Every request adds a subscription; the handler only sets a position, so repeats are
    // harmless. The service calls it only while this controller lives.
    ads->subscribeRewarded(rewardBasedVideo, weak_from_this(), [this](RewardedVideo& sender, const AdReward& reward) {
        HandleRewardBasedVideoRewarded(sender, reward);
    });
    ads->loadRewardedVideo(rewardBasedVideo, AdRequest{}, adUnitIdReward);
}

void CallAd::HandleRewardBasedVideoRewarded(RewardedVideo&, const AdReward&) {
    object()->transform().setPosition(kRewarded);
}

AdService* CallAd::service() const { return appId.empty() ? nullptr : runtime().ads(); }

ORC_COMPONENT(CallAd, "CallAd")

} // namespace orc
