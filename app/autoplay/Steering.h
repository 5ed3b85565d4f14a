#pragma once
// Choosing the way to push the stick: each of a ring of headings (and standing still) is walked
// a moment ahead on the floor plan and weighed for harm and for progress toward the goal.
#include <vector>

#include "app/autoplay/NavGrid.h"
#include "app/autoplay/Skill.h"
#include "app/autoplay/Threats.h"

namespace orc::autoplay {

/// What the choice weighs besides the hazards.
struct Ground {
    const NavGrid* grid = nullptr;        ///< The floor plan; none: an open floor.
    const Distances* toGoal = nullptr;    ///< Walking distances to the goal; none: no goal.
    Vec2 floorMin{-1e6f}, floorMax{1e6f}; ///< The floor's edges (corners are traps).
    std::vector<Vec2> keepOff;            ///< Spots never to touch (the exit).
    std::vector<Vec2> towers;             ///< Firing towers: their shots start close by.
};

/// The chosen way: a unit heading on the ground, or standing still.
struct Way {
    bool walk = false;
    Vec2 heading{0.0f};
    float harm = 0.0f; ///< Harm met on the way (0: clear).
};

/// The heading whose walk over the skill's horizon meets the least harm and gets nearest the goal.
Way chooseWay(Vec2 hero, float speed, const Threats& threats, const Ground& ground, const Skill& skill);

/// Where a walk from `from` along `heading` for `seconds` at `speed` ends, sliding along solids.
Vec2 walkOn(const NavGrid* grid, Vec2 from, Vec2 heading, float speed, float seconds);

} // namespace orc::autoplay
