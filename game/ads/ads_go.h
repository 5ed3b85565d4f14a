#pragma once
// The banner controller: a banner at the top of the screen, and one interstitial on a tap.
#include <string>

#include "engine/ads/AdFields.h"
#include "engine/core/Behaviour.h"

namespace orc {

/// Puts a banner at the top of the screen at start-up and shows one interstitial on the first
/// tap after it has loaded; it asks for no further interstitial.
class ads_go : public Behaviour {
public:
    BannerHandle bannerView;         ///< The banner it put up.
    InterstitialHandle interstitial; ///< The interstitial loaded or loading.
    std::string appId;               ///< Application identifier (deployment setting; never dumped).
    std::string adUnitIdBanner;      ///< Banner unit identifier (deployment setting).
    std::string adUnitIdInter;       ///< Interstitial unit identifier (deployment setting).
    static void declare(TypeBuilder<ads_go>& b);

    /// Takes its identifiers from the deployment.
    void awake() override;
    /// Starts the service, puts up the banner and loads an interstitial.
    void start() override;
    /// On a tap, shows the interstitial once it has loaded.
    void update() override;

    /// Makes, loads and shows a standard banner at the top.
    void RequestBanner();
    /// Drops the previous interstitial and starts loading a new one.
    void RequestInterstitial();

private:
    /// The advertising service, or null when there is none or this controller has no identifiers.
    AdService* service() const;
};

} // namespace orc
