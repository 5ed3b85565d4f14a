#pragma once
// The advert controller: watches its own world position for requests (position signals), shows
// the advert asked for, loads the next one and moves itself back to rest.
#include <string>

#include "engine/ads/AdFields.h"
#include "engine/core/Behaviour.h"

namespace orc {

/// Shows interstitials and rewarded videos when its object is moved to a request position:
/// (0, 1, 0) an interstitial, (0, 3, 0) a rewarded video. Rests at (0, 0, 0); stands at
/// (0, 0, 1) once a rewarded video paid out. On an object named "CallAd" it loads once and
/// removes itself; elsewhere it survives scene loads.
class CallAd : public Behaviour {
public:
    BannerHandle bannerView;              ///< Banner handle; this controller shows no banner, so it stays empty.
    InterstitialHandle interstitial;      ///< The interstitial loaded or loading.
    RewardedVideoHandle rewardBasedVideo; ///< The service's single rewarded-video object, taken at start-up.
    std::string appId;                    ///< Application identifier (deployment setting; never dumped).
    std::string adUnitIdBanner;           ///< Banner unit identifier; nothing reads it (deployment setting).
    std::string adUnitIdInter;            ///< Interstitial unit identifier (deployment setting).
    std::string adUnitIdReward;           ///< Rewarded-video unit identifier (deployment setting).
    static void declare(TypeBuilder<CallAd>& b);

    /// Takes its identifiers from the deployment.
    void awake() override;
    /// Starts the service, loads an interstitial and a rewarded video, then removes itself on
    /// "CallAd" or stays across scene loads.
    void start() override;
    /// Answers a request position: shows, loads the next advert, goes back to rest.
    void update() override;

    /// Drops the previous interstitial and starts loading a new one.
    void RequestInterstitial();
    /// Subscribes the reward handler once more and starts loading a rewarded video.
    void RequestRewardBasedVideo();
    /// The reward handler: moves to (0, 0, 1). The reward itself is not used.
    void HandleRewardBasedVideoRewarded(RewardedVideo& sender, const AdReward& reward);

private:
    /// The advertising service, or null when there is none or this controller has no identifiers.
    AdService* service() const;
};

} // namespace orc
