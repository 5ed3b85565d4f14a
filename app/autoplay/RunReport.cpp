#include "app/autoplay/RunReport.h"

#include <algorithm>

#include "game/level/Control.h"
#include "game/level/GameMenu.h"

namespace orc::autoplay {

namespace {

/// The hub's key count once the win walk starts, and its win-walk clock after the finish.
constexpr int32_t kWonKeys = 999;
constexpr float kFinishedMark = 20.0f;

} // namespace

std::optional<Json> RunReport::afterFrame(const Level& level) {
    const GameMenu* hub = level.hub.get();
    if (reported_ || !hub) return std::nullopt;
    if (hub->keys < kWonKeys) keys_ = hub->keys;
    // The last key and the win mark come in the same frame: the run had the keys it needed.
    else
        keys_ = std::max(keys_, hub->KeysNeed);
    coins_ = hub->coins;
    time_ = hub->TIME;
    if (hub->timer2 < kFinishedMark) return std::nullopt;
    const Control* control = level.control.get();
    // The win walk switches the hero's control off; death and the exit remove it.
    const bool won = hub->keys >= kWonKeys || (control && !control->removing() && !control->enabled());
    reported_ = true;
    Json result = Json::object();
    result["won"] = won;
    result["time"] = shortFloat(time_);
    result["coins"] = coins_;
    result["keys"] = keys_;
    return result;
}

} // namespace orc::autoplay
