#pragma once
// The built-in advertising service: house adverts of the game's own, since no advert network
// can be reached. A load completes one second of real time after it was asked for; an
// interstitial is a full-screen card the player closes; a rewarded video is a card that counts
// down five seconds and then pays out; a banner is a strip at the top. It draws nothing itself:
// the window paints `card()` and `bannerVisible()` (see AdService.h).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdScreen.h"
#include "engine/ads/AdService.h"
#include "engine/core/Math.h"

namespace orc {

struct Input;

/// The words on the house cards; the game sets them in its own language.
struct HouseAdTexts {
    std::string title = "Advert";                       ///< Every card's and the banner's title.
    std::string interstitial = "Thanks for playing!";   ///< Interstitial card line.
    std::string rewarded = "Your reward is on its way"; ///< Rewarded card line while counting down.
    std::string paid = "Reward received";               ///< Rewarded card line once paid.
};

/// House adverts behind the advertising service interface.
class HouseAdService : public AdService {
public:
    /// Real seconds a load takes.
    static constexpr double kLoadSeconds = 1.0;
    /// Real seconds an interstitial stays up before its close button appears (headless: it closes).
    static constexpr double kCloseSeconds = 2.0;
    /// Real seconds a rewarded video counts down before it pays out.
    static constexpr double kRewardSeconds = 5.0;

    /// `realClock` gives real seconds (not scaled, not paused). `headless`: nobody can tap, so
    /// an interstitial closes itself when its close button would appear and a rewarded video
    /// when it pays out.
    HouseAdService(std::function<double()> realClock, bool headless);
    ~HouseAdService() override;

    HouseAdTexts texts;                  ///< What the cards say.
    std::function<void(AdKind)> onShown; ///< An advert came on screen.
    std::function<void()> onRewardPaid;  ///< A rewarded video paid out (after its handlers ran).

    void initialize(const std::string& appId) override;
    InterstitialHandle newInterstitial(const std::string& unitId) override;
    void loadInterstitial(const InterstitialHandle& interstitial, const AdRequest& request) override;
    bool isInterstitialLoaded(const InterstitialHandle& interstitial) const override;
    void showInterstitial(const InterstitialHandle& interstitial) override;
    RewardedVideoHandle rewardedVideo() override;
    void subscribeRewarded(const RewardedVideoHandle& video, std::weak_ptr<const void> owner,
                           RewardHandler handler) override;
    void loadRewardedVideo(const RewardedVideoHandle& video, const AdRequest& request,
                           const std::string& unitId) override;
    void showRewardedVideo(const RewardedVideoHandle& video) override;
    BannerHandle newBanner(const std::string& unitId, AdSize size, AdPosition position) override;
    void loadBanner(const BannerHandle& banner, const AdRequest& request) override;
    void showBanner(const BannerHandle& banner) override;

    /// Moves time along: pays a rewarded video that finished counting, announces a banner
    /// that came up, closes cards in headless runs. Call once before each frame of the game.
    void update();
    /// True while a card covers the screen.
    bool coversScreen() const { return card_.has_value(); }
    /// A tap at `at` (fractions of the view); closes the card when it hits its close button.
    void tap(const Vec2& at);
    /// While a card covers the screen: hands this frame's tap to it and clears the pointer from
    /// `input` (a `screen` sized view, pixels) so the game does not see it. True when it did.
    bool takePointer(Input& input, const Vec2& screen);
    /// The card on screen, if any.
    std::optional<AdCard> card() const;
    /// True while the banner strip is up.
    bool bannerVisible() const;
    /// What is up on the screen, for drawing it.
    AdScreen screen() const { return {card(), bannerVisible(), texts.title}; }

private:
    struct HouseInterstitial;
    struct HouseRewardedVideo;
    struct HouseBanner;
    /// A handler of the reward event and the subscriber it belongs to.
    struct Subscription {
        std::weak_ptr<const void> owner; ///< The handler runs only while this lives.
        RewardHandler handler;           ///< What runs.
    };
    /// The card on screen.
    struct Showing {
        AdKind kind = AdKind::Interstitial; ///< Interstitial or Rewarded.
        double shownAt = 0.0;               ///< Real time it came up.
        bool paid = false;                  ///< Rewarded: the reward went out.
    };

    /// Real seconds now.
    double now() const;
    /// Runs the reward handlers of live subscribers and forgets the others.
    void payOut();
    /// Puts a card of `kind` up and reports it.
    void show(AdKind kind);

    std::shared_ptr<const std::function<double()>> clock_; ///< Shared with the handles for their state words.
    bool headless_;                                        ///< Cards close themselves.
    std::shared_ptr<HouseRewardedVideo> rewarded_;         ///< The single rewarded-video object.
    std::vector<Subscription> subscriptions_;              ///< The reward event's handlers, in order.
    std::shared_ptr<HouseBanner> banner_;                  ///< The banner put on screen last; kept up.
    std::optional<Showing> card_;                          ///< The card covering the screen.
};

} // namespace orc
