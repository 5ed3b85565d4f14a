#include "app/autoplay/Goals.h"

#include <algorithm>

namespace orc::autoplay {

namespace {

/// How near the hero must come for a pickup to be his, and for a spot to count as reached.
constexpr float kTakeReach = 0.2f;
/// Room kept round a mine and round the exit's trigger when finding ways.
constexpr float kMineRoom = 1.0f;
constexpr float kExitRoom = 1.4f;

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
    const bool minesMoved = s.mines.size() != mines_;
    if (minesMoved) {
        grid.clearAvoided();
        for (const Vec2& m : s.mines) grid.avoid(m, kMineRoom);
        for (const Vec2& e : level.exits) grid.avoid(e, kExitRoom);
        mines_ = s.mines.size();
    }
    const Distances fromHero = grid.distancesTo(s.hero, 0.3f);
    auto walkTo = [&](Vec2 p) {
        float best = -1.0f;
        for (const Vec2 off : {Vec2(0.0f), Vec2(0.4f, 0), Vec2(-0.4f, 0), Vec2(0, 0.4f), Vec2(0, -0.4f)}) {
            const float d = grid.distanceAt(fromHero, p + off);
            if (d >= 0.0f && (best < 0.0f || d < best)) best = d;
        }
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
    if (moved || minesMoved || field_.empty()) field_ = grid.distancesTo(*goal_, kTakeReach);
}

} // namespace orc::autoplay
