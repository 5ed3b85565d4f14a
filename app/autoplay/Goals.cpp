#include "app/autoplay/Goals.h"

#include <algorithm>

namespace orc::autoplay {

namespace {

/// How near the hero must come for a pickup to be his, and for a spot to count as reached.
constexpr float kTakeReach = 0.2f;
/// Room kept round a mine and round the exit's trigger when finding ways.
constexpr float kMineRoom = 1.0f;
constexpr float kExitRoom = 1.4f;
/// Seconds a set of ways serves before it is found again.
constexpr float kWaysLast = 1.0f;
/// Units of walking the ways from the hero are found for: what lies further is far anyway.
constexpr float kLookFar = 12.0f;

/// How much a pickup is worth, before the walk to it.
float worth(const Pickup& p, const Skill& skill) {
    switch (p.kind) {
    case Pickup::Kind::Key: return 3.0f;
    case Pickup::Kind::Coin: return 1.0f * skill.coinGreed;
    case Pickup::Kind::Bonus: return p.precious ? 2.5f : 0.8f * skill.coinGreed;
    }
    return 0.0f;
}

} // namespace

void Goals::update(const Sight& s, Level& level, const Skill& skill, float now, std::mt19937& rng) {
    NavGrid& grid = level.grid;
    if (grid.empty()) {
        goal_.reset();
        field_.clear();
        return;
    }
    // Mines and the exit are walked round when there is a way round.
    if (s.mines.size() != mines_ || mines_ == 0) {
        grid.clearAvoided();
        for (const Vec2& m : s.mines) grid.avoid(m, kMineRoom);
        for (const Vec2& e : level.exits) grid.avoid(e, kExitRoom);
        minesMoved_ = minesMoved_ || s.mines.size() != mines_;
        mines_ = s.mines.size();
    }
    // Ways are costly to find: the ones from the hero serve for a second or a couple of steps.
    if (now - fromHeroTime_ >= kWaysLast || glm::length(s.hero - fromHeroAt_) > 1.5f) {
        grid.distancesTo(s.hero, 0.3f, kLookFar, fromHero_);
        fromHeroAt_ = s.hero;
        fromHeroTime_ = now;
    }
    const Distances& fromHero = fromHero_;
    auto walkTo = [&](Vec2 p) {
        float best = -1.0f;
        for (const Vec2 off : {Vec2(0.0f), Vec2(0.4f, 0), Vec2(-0.4f, 0), Vec2(0, 0.4f), Vec2(0, -0.4f)}) {
            const float d = grid.distanceAt(fromHero, p + off);
            if (d >= 0.0f && (best < 0.0f || d < best)) best = d;
        }
        // Beyond the ways found: a long walk, as long as the straight line and the search together.
        if (best < 0.0f && glm::length(p - s.hero) > kLookFar * 0.7f) best = kLookFar + glm::length(p - s.hero);
        return best;
    };
    std::optional<Vec2> pick;
    float pickValue = 0.0f;
    for (const Pickup& p : s.pickups) {
        const float d = walkTo(p.at);
        if (d < 0.0f) continue;
        const float seconds = d / std::max(s.speed, 0.5f);
        if (seconds > p.life - 0.2f) continue; // gone before he gets there
        float value = worth(p, skill) / (seconds + 0.5f);
        // Keep to the goal in hand unless another is clearly better: no dithering between two.
        if (goal_ && !wandering_ && glm::length(p.at - *goal_) < 0.3f) value *= 1.3f;
        if (!pick || value > pickValue) {
            pick = p.at;
            pickValue = value;
        }
    }
    if (!pick) {
        // Nothing to take: keep moving, to spots on the open floor away from the fences.
        const bool reached = goal_ && glm::length(*goal_ - s.hero) < 1.0f;
        if (!wandering_ || !goal_ || reached || now >= wanderUntil_) {
            const Vec2 lo = level.floorMin + Vec2(2.5f), hi = level.floorMax - Vec2(2.5f);
            for (int tries = 0; tries < 12; ++tries) {
                std::uniform_real_distribution<float> ux(0.0f, 1.0f);
                const Vec2 spot(lo.x + (hi.x - lo.x) * ux(rng), lo.y + (hi.y - lo.y) * ux(rng));
                if (walkTo(spot) >= 0.0f) {
                    pick = spot;
                    break;
                }
            }
            if (!pick) pick = s.hero;
            wanderUntil_ = now + 4.0f;
            wandering_ = true;
        } else {
            pick = goal_;
        }
    } else {
        wandering_ = false;
    }
    const bool moved = !goal_ || glm::length(*pick - *goal_) > 0.05f;
    goal_ = pick;
    if (moved || field_.empty() || (minesMoved_ && now - fieldAt_ >= kWaysLast)) {
        // Far enough to cover the hero and the ground round him that he weighs his steps on.
        grid.distancesTo(*goal_, kTakeReach, 2.0f * glm::length(*goal_ - s.hero) + 6.0f, field_);
        if (grid.distanceAt(field_, s.hero) < 0.0f) grid.distancesTo(*goal_, kTakeReach, 1e9f, field_);
        fieldAt_ = now;
        minesMoved_ = false;
    }
}

} // namespace orc::autoplay
