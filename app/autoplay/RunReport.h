#pragma once
// The result of a level run as the bot reports it: won or not, the play time, coins and keys.
#include <optional>

#include "app/autoplay/Level.h"
#include "engine/core/Registry.h"

namespace orc::autoplay {

/// Follows the level hub's counters and tells when the run has ended.
class RunReport {
public:
    /// After a frame: the result line's value once the run has ended (once per run).
    std::optional<Json> afterFrame(const Level& level);

private:
    bool reported_ = false;
    int32_t keys_ = 0;  ///< Keys collected, as last seen before the win sets its mark.
    int32_t coins_ = 0; ///< Coins collected, as last seen.
    float time_ = 0.0f; ///< Play time, as last seen.
};

} // namespace orc::autoplay
