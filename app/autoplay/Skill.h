#pragma once
// How well the bot plays: a skilled player, or a first-time one who reacts late and aims loosely.
#include <optional>
#include <string>

namespace orc::autoplay {

/// The settings that make one player better than another.
struct Skill {
    std::string name;        ///< "skilled" or "novice".
    int decideEvery = 6;     ///< Frames between two looks at the level (and two choices of way).
    float reaction = 0.0f;   ///< Seconds a new hazard exists before the bot takes notice of it.
    float startDelay = 0.2f; ///< Seconds after the level accepts a touch before the first one.
    float aimError = 0.0f;   ///< Spread of the stick's direction, degrees (one standard deviation).
    float horizon = 0.8f;    ///< Seconds of walking looked ahead for each way it weighs.
    float margin = 0.25f;    ///< Room it wants between the hero and a hazard, units.
    float towerRoom = 2.2f;  ///< Distance it likes to keep from a firing tower, units.
    int attention = 0;       ///< Hazards it can watch at once, the nearest first (0: all).
    float coinGreed = 1.0f;  ///< How far out of its way a coin may lead it (1: a normal player).
};

/// The skill of this name ("skilled", "novice"); none for another name.
std::optional<Skill> skillNamed(const std::string& name);

} // namespace orc::autoplay
