#include "game/ads/ads_go.h"

#include "engine/core/Runtime.h"
#include "game/ads/AdIds.h"

namespace orc {

void ads_go::declare(TypeBuilder<ads_go>& b) {
    // The identifiers are kept out of dumps: they are deployment settings, not for the log.
    b.field("bannerView", &ads_go::bannerView)
        .field("interstitial", &ads_go::interstitial)
        .field("appId", &ads_go::appId, false)
        .field("adUnitIdBanner", &ads_go::adUnitIdBanner, false)
        .field("adUnitIdInter", &ads_go::adUnitIdInter, false);
}

void ads_go::awake() {
    if (!runtime().ads()) return;
    if (auto ids = adIdsFor(runtime().dataDir(), "ads_go")) {
        appId = ids->app;
        adUnitIdBanner = ids->banner;
        adUnitIdInter = ids->interstitial;
    }
}

void ads_go::start() {
    AdService* ads = service();
    if (!ads) return;
    ads->initialize(appId);
    RequestBanner();
    RequestInterstitial();
}

void ads_go::update() {
    if (!runtime().input().pointerDown) return;
    AdService* ads = service();
    // Shown at most once: a shown interstitial is no longer loaded, and none is asked for again.
    if (ads && ads->isInterstitialLoaded(interstitial)) ads->showInterstitial(interstitial);
}

void ads_go::RequestBanner() {
    AdService* ads = service();
    if (!ads) return;
    bannerView = ads->newBanner(adUnitIdBanner, AdSize::Standard, AdPosition::Top);
    ads->loadBanner(bannerView, AdRequest{});
    ads->showBanner(bannerView);
}

void ads_go::RequestInterstitial() {
    AdService* ads = service();
    if (!ads) return;
    interstitial = ads->newInterstitial(adUnitIdInter);
    ads->loadInterstitial(interstitial, AdRequest{});
}

AdService* ads_go::service() const { return appId.empty() ? nullptr : runtime().ads(); }

ORC_COMPONENT(ads_go, "ads_go")

} // namespace orc
