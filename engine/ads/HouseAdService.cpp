#include "engine/ads/HouseAdService.h"

#include <cmath>

#include "engine/input/Input.h"

namespace orc {

namespace {

/// Sums of frame times drift by a few ulps; a load due at t must count as done at t.
constexpr double kClockSlack = 1e-9;

/// The close button: a square in the top right corner of a portrait view.
constexpr AdRect kCloseButton{0.84f, 0.025f, 0.13f, 0.073f};

} // namespace

/// Something that loads: asked at some moment, done a fixed time later. Outside the anonymous
/// namespace: the service's advert classes, which the header names, hold one.
struct HouseAdLoad {
    std::optional<double> askedAt; ///< Real time the load was asked for; none: not asked.

    /// Asks for the load; one under way or done is not restarted: the advert is already coming.
    void ask(double now) {
        if (!askedAt) askedAt = now;
    }
    /// True once a second has passed since it was asked for.
    bool done(double now) const { return askedAt && now + kClockSlack >= *askedAt + HouseAdService::kLoadSeconds; }
    /// "loading", "loaded", or `unasked` before it was asked for.
    std::string word(double now, const char* unasked) const {
        if (!askedAt) return unasked;
        return done(now) ? "loaded" : "loading";
    }
};

const char* adKindName(AdKind kind) {
    switch (kind) {
    case AdKind::Interstitial: return "interstitial";
    case AdKind::Rewarded: return "rewarded";
    case AdKind::Banner: return "banner";
    }
    return "interstitial";
}

/// An interstitial: loads once, shows once.
struct HouseAdService::HouseInterstitial : Interstitial {
    explicit HouseInterstitial(std::shared_ptr<const std::function<double()>> c) : clock(std::move(c)) {}
    std::shared_ptr<const std::function<double()>> clock; ///< The service's clock.
    HouseAdLoad load;                                     ///< Its load.
    bool shown = false;                                   ///< Used up.
    /// Loaded and not yet shown.
    bool loaded() const { return !shown && load.done((*clock)()); }
    std::string state() const override { return shown ? "shown" : load.word((*clock)(), "new"); }
};

/// The single rewarded-video object: each show uses up what was loaded into it.
struct HouseAdService::HouseRewardedVideo : RewardedVideo {
    explicit HouseRewardedVideo(std::shared_ptr<const std::function<double()>> c) : clock(std::move(c)) {}
    std::shared_ptr<const std::function<double()>> clock; ///< The service's clock.
    HouseAdLoad load;                                     ///< The video being loaded, if any.
    /// A video is ready to show.
    bool loaded() const { return load.done((*clock)()); }
    std::string state() const override { return load.word((*clock)(), "idle"); }
};

/// A banner: up from the moment it is loaded and asked to show.
struct HouseAdService::HouseBanner : Banner {
    explicit HouseBanner(std::shared_ptr<const std::function<double()>> c) : clock(std::move(c)) {}
    std::shared_ptr<const std::function<double()>> clock; ///< The service's clock.
    HouseAdLoad load;                                     ///< Its load.
    bool wanted = false;                                  ///< Asked to show.
    bool announced = false;                               ///< Reported as shown.
    /// On screen.
    bool up() const { return wanted && load.done((*clock)()); }
    std::string state() const override { return up() ? "shown" : load.word((*clock)(), "new"); }
};

HouseAdService::HouseAdService(std::function<double()> realClock, bool headless)
    : clock_(std::make_shared<const std::function<double()>>(std::move(realClock))), headless_(headless),
      rewarded_(std::make_shared<HouseRewardedVideo>(clock_)) {}

HouseAdService::~HouseAdService() = default;

double HouseAdService::now() const { return (*clock_)(); }

// House adverts belong to no advert account: the application id changes nothing.
void HouseAdService::initialize(const std::string&) {}

InterstitialHandle HouseAdService::newInterstitial(const std::string&) {
    return std::make_shared<HouseInterstitial>(clock_);
}

void HouseAdService::loadInterstitial(const InterstitialHandle& interstitial, const AdRequest&) {
    if (auto own = dynamic_cast<HouseInterstitial*>(interstitial.get())) own->load.ask(now());
}

bool HouseAdService::isInterstitialLoaded(const InterstitialHandle& interstitial) const {
    auto own = dynamic_cast<const HouseInterstitial*>(interstitial.get());
    return own && own->loaded();
}

void HouseAdService::showInterstitial(const InterstitialHandle& interstitial) {
    auto own = dynamic_cast<HouseInterstitial*>(interstitial.get());
    // One card at a time: an interstitial asked for over another card stays loaded.
    if (!own || !own->loaded() || card_) return;
    own->shown = true;
    show(AdKind::Interstitial);
}

RewardedVideoHandle HouseAdService::rewardedVideo() { return rewarded_; }

void HouseAdService::subscribeRewarded(const RewardedVideoHandle& video, std::weak_ptr<const void> owner,
                                       RewardHandler handler) {
    if (video != rewarded_ || !handler) return;
    subscriptions_.push_back({std::move(owner), std::move(handler)});
}

void HouseAdService::loadRewardedVideo(const RewardedVideoHandle& video, const AdRequest&, const std::string&) {
    if (video == rewarded_) rewarded_->load.ask(now());
}

void HouseAdService::showRewardedVideo(const RewardedVideoHandle& video) {
    if (video != rewarded_ || !rewarded_->loaded() || card_) return;
    rewarded_->load.askedAt.reset();
    show(AdKind::Rewarded);
}

BannerHandle HouseAdService::newBanner(const std::string&, AdSize, AdPosition) {
    // One size and one place: the strip across the top.
    return std::make_shared<HouseBanner>(clock_);
}

void HouseAdService::loadBanner(const BannerHandle& banner, const AdRequest&) {
    if (auto own = dynamic_cast<HouseBanner*>(banner.get())) own->load.ask(now());
}

void HouseAdService::showBanner(const BannerHandle& banner) {
    auto own = std::dynamic_pointer_cast<HouseBanner>(banner);
    if (!own) return;
    // The top strip holds one banner: the newest takes it, and the service keeps it up even
    // after whoever asked for it is gone.
    own->wanted = true;
    banner_ = std::move(own);
}

void HouseAdService::show(AdKind kind) {
    card_ = Showing{kind, now(), false};
    if (onShown) onShown(kind);
}

void HouseAdService::update() {
    if (banner_ && banner_->up() && !banner_->announced) {
        banner_->announced = true;
        if (onShown) onShown(AdKind::Banner);
    }
    if (!card_) return;
    const double elapsed = now() - card_->shownAt + kClockSlack;
    if (card_->kind == AdKind::Rewarded && !card_->paid && elapsed >= kRewardSeconds) {
        card_->paid = true;
        payOut();
        if (headless_) card_.reset();
    } else if (card_->kind == AdKind::Interstitial && headless_ && elapsed >= kCloseSeconds) {
        card_.reset();
    }
}

void HouseAdService::payOut() {
    // Handlers may subscribe again while they run; those wait for the next reward.
    const std::vector<Subscription> now = subscriptions_;
    const AdReward reward{"reward", 1.0};
    for (const auto& s : now)
        if (auto alive = s.owner.lock()) s.handler(*rewarded_, reward);
    std::erase_if(subscriptions_, [](const Subscription& s) { return s.owner.expired(); });
    if (onRewardPaid) onRewardPaid();
}

void HouseAdService::tap(const Vec2& at) {
    if (auto c = card(); c && c->closeVisible && c->closeButton.contains(at)) card_.reset();
}

bool HouseAdService::takePointer(Input& input, const Vec2& screen) {
    if (!card_) return false;
    if (input.pointerDown && screen.x > 0.0f && screen.y > 0.0f)
        tap({input.pointer.x / screen.x, input.pointer.y / screen.y});
    input.pointerDown = false;
    input.pointerHeld = false;
    input.pointerUp = false;
    return true;
}

std::optional<AdCard> HouseAdService::card() const {
    if (!card_) return std::nullopt;
    AdCard c;
    c.kind = card_->kind;
    c.title = texts.title;
    c.closeButton = kCloseButton;
    const double elapsed = now() - card_->shownAt + kClockSlack;
    if (card_->kind == AdKind::Interstitial) {
        c.line = texts.interstitial;
        c.closeVisible = elapsed >= kCloseSeconds;
    } else {
        c.line = card_->paid ? texts.paid : texts.rewarded;
        c.countdown = card_->paid ? 0 : static_cast<int>(std::ceil(kRewardSeconds - elapsed));
        if (c.countdown < 1 && !card_->paid) c.countdown = 1;
        c.closeVisible = card_->paid;
    }
    return c;
}

bool HouseAdService::bannerVisible() const { return banner_ && banner_->up(); }

} // namespace orc
