#pragma once
// --autoplay: a bot that plays a level as a player would: it starts the level with a touch,
// walks to keys and coins round walls, keeps out of the way of shots, shells, mines, lasers and
// monsters and of the exit, and reports how the run ended.
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "app/autoplay/Goals.h"
#include "app/autoplay/Level.h"
#include "app/autoplay/RunReport.h"
#include "app/autoplay/Sight.h"
#include "app/autoplay/Skill.h"
#include "app/autoplay/Steering.h"
#include "engine/core/Registry.h"

namespace orc {

class Runtime;

/// The bot. Deterministic for a seed: it draws from its own generator, never the game's.
class Autoplay {
public:
    explicit Autoplay(autoplay::Skill skill, uint32_t seed = 1);

    /// Acts at the start of a frame, before it runs: the start touch and the joystick.
    void beforeFrame(Runtime& rt);
    /// Looks at the world after a frame ran; the result line's value once a level run ended.
    std::optional<Json> afterFrame(Runtime& rt);

    const autoplay::Skill& skill() const { return skill_; }

private:
    /// Everything of one level run; a new scene starts afresh.
    struct Run {
        std::string scene;
        std::optional<autoplay::Level> level; ///< Read after the level's first frame.
        autoplay::Memory memory;
        autoplay::Goals goals;
        autoplay::RunReport report;
        float acceptedAt = -1.0f;  ///< Game time the level first accepted a start touch.
        bool touched = false;      ///< The start touch was made.
        bool releaseTouch = false; ///< The start touch lets go in this frame.
        bool holding = false;      ///< The joystick is held.
        Vec2 deflection{0.0f};     ///< How it is held.
        int untilLook = 0;         ///< Frames to the next look.
        int untilReplan = 0;       ///< Looks to the next choice of goal.
        Vec2 lastHero{0.0f};       ///< Hero position at the last look.
        float expected = 0.0f;     ///< How far he should have walked since.
        int stuck = 0;             ///< Looks in a row that got him nowhere.
        int detour = 0;            ///< Looks left walking round whatever holds him.
        Vec2 detourWay{0.0f};
    };
    /// Room for one look and what is made of it, kept from look to look (and level to level)
    /// so that a steady frame needs no allocation.
    struct Scratch {
        autoplay::Sight sight;
        autoplay::Threats near;
        autoplay::Threats nearest;
        std::vector<autoplay::Threats::Ranked> order;
        autoplay::Ground ground;
        uint64_t sizedAt = ~uint64_t{0}; ///< The tree's change count the room was last sized at.
        /// Makes room for what a look at a world of `roots` top objects can see, twice over.
        void size(const autoplay::Level& level, size_t roots, float horizon);
    };

    /// True once the level has been started by a touch (now or by someone else).
    bool started(Runtime& rt);
    /// One look at the level and a new way to push the stick.
    void decide(Runtime& rt);
    /// Pushes the joystick along `ground` (world x, z), or lets it go for a zero one.
    void hold(Runtime& rt, Vec2 ground);

    autoplay::Skill skill_;
    std::mt19937 rng_;
    Run run_;
    Scratch scratch_;
};

} // namespace orc
