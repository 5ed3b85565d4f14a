#pragma once
// Where to go next: the key, coin or bonus worth the walk, or, with nothing to take, a spot on
// the open floor to keep moving to.
#include <cstdint>
#include <optional>
#include <random>

#include "app/autoplay/Level.h"
#include "app/autoplay/Sight.h"
#include "app/autoplay/Skill.h"

namespace orc::autoplay {

/// The goal the bot walks to and the distances that lead there.
class Goals {
public:
    /// Picks the goal for what `sight` shows (keeping the current one unless another is much
    /// better) and brings the walking distances to it up to date. `rng` picks spots to wander to.
    void update(const Sight& sight, Level& level, const Skill& skill, float now, std::mt19937& rng);
    /// Walking distances to the goal; null without one.
    const Distances* toGoal() const { return field_.empty() ? nullptr : &field_; }
    std::optional<Vec2> goal() const { return goal_; }

private:
    std::optional<Vec2> goal_;   ///< Where it walks.
    bool wandering_ = false;     ///< The goal is a spot of floor, not a pickup.
    float wanderUntil_ = 0.0f;   ///< Game time to pick another spot.
    Distances field_;            ///< Distances to `goal_`.
    float fieldAt_ = -1e9f;      ///< Game time `field_` was made.
    bool minesMoved_ = false;    ///< Mines came or went since `field_` was made.
    size_t mines_ = 0;           ///< Mines the avoided cells were marked round.
    Distances fromHero_;         ///< Distances from the hero, to weigh the pickups.
    Vec2 fromHeroAt_{0.0f};      ///< Where he stood for `fromHero_`.
    float fromHeroTime_ = -1e9f; ///< Game time `fromHero_` was made.
};

} // namespace orc::autoplay
