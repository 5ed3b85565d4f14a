#pragma once
// The advertising service as the game sees it: banners, interstitials and rewarded videos.
// The game only asks; nothing it does waits for an advert or depends on one being shown.
//
// Drawing. A service that draws its own adverts (an advert network's SDK) needs nothing from
// the engine. The built-in house-ad service (HouseAdService.h) draws nothing itself: after the
// game's frame is drawn, the window asks it `bannerVisible()` and `card()` and paints over the
// letterboxed game view (engine/render/AdCardLayer turns them into drawings):
//   - the banner: a strip across the top of the view, `kBannerHeight` of its height, with the
//     game's name in it, when `bannerVisible()`;
//   - the card, when `card()` gives one: an opaque panel over the whole view with
//     `AdCard::title` and `AdCard::line`; for a rewarded video, while `countdown` is above 0,
//     that whole number of seconds, large; once `closeVisible`, a close button ("X") filling
//     `AdCard::closeButton` (fractions of the view, x from the left, y from the top).
// Before each frame the window hands the pointer to `HouseAdService::takePointer`, and does not
// let fingers grip a joystick while `coversScreen()`: taps on a card belong to the card.
#include <functional>
#include <memory>
#include <string>

namespace orc {

/// A request for an advert as the default request builder makes it: no options.
struct AdRequest {};

/// What a rewarded video pays. The game reads neither part.
struct AdReward {
    std::string type;    ///< The kind of reward, as the service names it.
    double amount = 0.0; ///< How much of it.
};

/// Banner sizes the service offers.
enum class AdSize {
    Standard, ///< The service's standard banner.
};

/// Where a banner sits on the screen.
enum class AdPosition {
    Top, ///< Across the top.
};

/// An interstitial made by a service. What it holds is the service's affair.
class Interstitial {
public:
    virtual ~Interstitial() = default;
    /// A word for dumps: "new", "loading", "loaded" or "shown".
    virtual std::string state() const = 0;
};

/// The service's rewarded-video object.
class RewardedVideo {
public:
    virtual ~RewardedVideo() = default;
    /// A word for dumps: "idle", "loading" or "loaded".
    virtual std::string state() const = 0;
};

/// A banner made by a service.
class Banner {
public:
    virtual ~Banner() = default;
    /// A word for dumps: "new", "loading", "loaded" or "shown".
    virtual std::string state() const = 0;
};

using InterstitialHandle = std::shared_ptr<Interstitial>;   ///< Dropping it drops the advert.
using RewardedVideoHandle = std::shared_ptr<RewardedVideo>; ///< The service keeps its single one.
using BannerHandle = std::shared_ptr<Banner>;               ///< A banner shown stays up while the service keeps it.
/// Runs when a rewarded video pays out: the video that paid, and its reward.
using RewardHandler = std::function<void(RewardedVideo& sender, const AdReward& reward)>;

/// An advertising service. Handles made by one service mean nothing to another: it ignores them.
class AdService {
public:
    virtual ~AdService() = default;

    /// Starts the service for the application `appId`.
    virtual void initialize(const std::string& appId) = 0;

    /// A new interstitial for the unit `unitId`; it loads when asked to.
    virtual InterstitialHandle newInterstitial(const std::string& unitId) = 0;
    /// Starts loading `interstitial`.
    virtual void loadInterstitial(const InterstitialHandle& interstitial, const AdRequest& request) = 0;
    /// True once `interstitial` has loaded and has not been shown.
    virtual bool isInterstitialLoaded(const InterstitialHandle& interstitial) const = 0;
    /// Shows `interstitial` if it is loaded; nothing otherwise.
    virtual void showInterstitial(const InterstitialHandle& interstitial) = 0;

    /// The service's single rewarded-video object.
    virtual RewardedVideoHandle rewardedVideo() = 0;
    /// Adds `handler` to the reward event of `video`; each call adds one more. The handler runs
    /// only while `owner` lives, so a removed subscriber is never called back.
    virtual void subscribeRewarded(const RewardedVideoHandle& video, std::weak_ptr<const void> owner,
                                   RewardHandler handler) = 0;
    /// Starts loading a rewarded video of the unit `unitId` into `video`.
    virtual void loadRewardedVideo(const RewardedVideoHandle& video, const AdRequest& request,
                                   const std::string& unitId) = 0;
    /// Shows the rewarded video loaded into `video`, if there is one; nothing otherwise.
    virtual void showRewardedVideo(const RewardedVideoHandle& video) = 0;

    /// A new banner for the unit `unitId`, of `size`, at `position`.
    virtual BannerHandle newBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;
    /// Starts loading `banner`.
    virtual void loadBanner(const BannerHandle& banner, const AdRequest& request) = 0;
    /// Puts `banner` on screen; one still loading appears once it has loaded.
    virtual void showBanner(const BannerHandle& banner) = 0;
};

} // namespace orc
