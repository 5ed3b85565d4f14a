#include "app/autoplay/Steering.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orc::autoplay {

namespace {

constexpr int kHeadings = 16;
constexpr float kStep = 0.05f;       ///< Seconds between two looks along a walk.
constexpr float kHeroRadius = 0.42f; ///< The hero's box as a disc round its corners.
constexpr float kHarmWeight = 40.0f; ///< A certain hit outweighs any progress.
constexpr float kProgressWeight = 1.5f;
constexpr float kWorstWeight = 10.0f; ///< The closest call of a walk, whenever it comes.

/// One step of a walk, sliding along a solid rather than stopping at it.
Vec2 stepOn(const NavGrid* grid, Vec2 at, Vec2 move) {
    const Vec2 next = at + move;
    if (!grid || grid->empty() || grid->walkable(next)) return next;
    // Pushed a little into a solid's margin already (the body gives way only so fast): he may
    // slide along it or out of it, not further in.
    const float room = grid->clearanceAt(at);
    if (room > 0.1f && !grid->walkable(at) && grid->clearanceAt(next) >= room - 1e-3f) return next;
    if (grid->walkable({next.x, at.y})) return {next.x, at.y};
    if (grid->walkable({at.x, next.y})) return {at.x, next.y};
    return at;
}

float edgeRoom(Vec2 p, const Ground& g) {
    return std::min(std::min(p.x - g.floorMin.x, g.floorMax.x - p.x), std::min(p.y - g.floorMin.y, g.floorMax.y - p.y));
}

} // namespace

Vec2 walkOn(const NavGrid* grid, Vec2 from, Vec2 heading, float speed, float seconds) {
    const int steps = std::max(1, static_cast<int>(std::lround(seconds / kStep)));
    const float dt = seconds / static_cast<float>(steps);
    Vec2 at = from;
    for (int i = 0; i < steps; ++i) at = stepOn(grid, at, heading * (speed * dt));
    return at;
}

Way chooseWay(Vec2 hero, float speed, const Threats& threats, const Ground& g, const Skill& skill) {
    const float horizon = skill.horizon;
    const float here = g.toGoal && g.grid ? g.grid->distanceAt(*g.toGoal, hero) : -1.0f;
    // The walks cross the same few cells again and again, and a cell's distance is the same
    // wherever in it he stands: each cell is read from the ways once.
    struct Seen {
        int cell = -2;
        float distance = -1.0f;
    };
    std::array<Seen, 64> seen{};
    auto distanceAt = [&](Vec2 p) {
        const int k = g.grid->indexOf(p);
        Seen& slot = seen[static_cast<size_t>(k) % seen.size()];
        if (slot.cell != k) slot = {k, g.grid->distanceAtCell(*g.toGoal, k)};
        return slot.distance;
    };
    Way best;
    float bestScore = -1e30f;
    for (int h = -1; h < kHeadings; ++h) {
        const bool walk = h >= 0;
        const float a = static_cast<float>(h) * 6.2831853f / kHeadings;
        const Vec2 heading = walk ? Vec2(std::sin(a), std::cos(a)) : Vec2(0.0f);
        Vec2 at = hero;
        float harm = 0.0f, worst = 0.0f;
        float penalty = 0.0f;
        float nearest = here; // the walk's closest approach to the goal: it may stop there
        for (float t = kStep; t <= horizon + 1e-4f; t += kStep) {
            if (walk) at = stepOn(g.grid, at, heading * (speed * kStep));
            if (here >= 0.0f) {
                const float d = distanceAt(at);
                if (d >= 0.0f && d < nearest) nearest = d;
            }
            // What comes soon matters more: there is less time to put it right.
            const float hit = threats.harm(at, t, kHeroRadius, skill.margin);
            harm += hit * (1.5f - t / horizon) * kStep;
            worst = std::max(worst, hit);
            for (const Vec2& off : g.keepOff)
                if (glm::length(at - off) < 1.1f) penalty += 20.0f * kStep;
        }
        // Where the walk ends the hero must be able to stand a little while.
        for (float t = horizon + 0.2f; t <= horizon + 0.61f; t += 0.2f) {
            const float hit = threats.harm(at, t, kHeroRadius, skill.margin);
            harm += hit * 0.3f * 0.2f;
            worst = std::max(worst, 0.5f * hit);
        }
        for (const Vec2& tower : g.towers) {
            const float d = glm::length(at - tower);
            if (d < skill.towerRoom) penalty += (skill.towerRoom - d) * 2.0f;
        }
        const float room = edgeRoom(at, g);
        if (room < 1.2f) penalty += (1.2f - room) * 1.5f;
        float progress = 0.0f;
        if (here >= 0.0f) progress = here - nearest;
        const float score =
            progress * kProgressWeight - harm * kHarmWeight - worst * kWorstWeight - penalty - (walk ? 0.0f : 0.2f);
        if (score > bestScore) {
            bestScore = score;
            best = Way{walk, heading, worst};
        }
    }
    return best;
}

} // namespace orc::autoplay
