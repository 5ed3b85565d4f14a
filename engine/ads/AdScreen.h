#pragma once
// What the advertising service has on the screen, as plain data for whoever draws it: the card
// that covers everything, the banner strip, and the title they show.
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace orc {

/// The kinds of advert, as `orcade-sim` names them.
enum class AdKind { Interstitial, Rewarded, Banner };
/// "interstitial", "rewarded" or "banner".
const char* adKindName(AdKind kind);

/// A rectangle in fractions of the view: x from the left, y from the top.
struct AdRect {
    float x = 0.0f; ///< Left edge.
    float y = 0.0f; ///< Top edge.
    float w = 0.0f; ///< Width.
    float h = 0.0f; ///< Height.
    /// True when the point (fractions of the view) lies inside, edges included.
    bool contains(const Vec2& p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

/// Height of the banner strip, as a fraction of the view's height.
constexpr float kBannerHeight = 0.08f;

/// The card that covers the screen, as the window should draw it.
struct AdCard {
    AdKind kind = AdKind::Interstitial; ///< Interstitial or Rewarded.
    std::string title;                  ///< Large text in the middle.
    std::string line;                   ///< Smaller text below the title.
    int countdown = 0;                  ///< Rewarded: whole seconds until the reward; 0 once paid.
    bool closeVisible = false;          ///< The close button is drawn and answers taps.
    AdRect closeButton;                 ///< Where the close button is.
};

/// Everything up on the screen at one moment.
struct AdScreen {
    std::optional<AdCard> card; ///< The card over everything, if any.
    bool banner = false;        ///< The banner strip is up.
    std::string title;          ///< The title on cards and the banner.
};

} // namespace orc
