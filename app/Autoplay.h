#pragma once
// orcade-sim --autoplay: a bot that plays a level the way a simple player would.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace orc {

class Runtime;

/// Taps once to start a level, then holds the joystick toward the nearest key or coin while
/// steering away from bullets and mines near the hero, and reports how the run ended. It reads
/// the level only through names, tags and registered fields, so it needs no game headers.
class Autoplay {
public:
    /// What the bot sees of the world around the hero, on the ground plane (x, z).
    struct View {
        Vec2 hero{0.0f};                 ///< The hero.
        std::vector<Vec2> keys;          ///< Keys in reach.
        std::vector<Vec2> coins;         ///< Coins in reach.
        std::vector<Vec2> bullets;       ///< Harmful objects near the hero.
        std::vector<Vec2> mines;         ///< Mines near the hero.
    };

    /// Acts at the start of a frame, before the frame runs: the start tap and the joystick.
    void beforeFrame(Runtime& rt, int frame);
    /// Looks at the world after a frame ran; the result line's value once a level run ended.
    std::optional<Json> afterFrame(Runtime& rt, int frame);

    /// The way to walk on the ground plane (unit length, or zero to stand still): toward the
    /// nearest key (else coin), bent away from what is close enough to hurt.
    static Vec2 steer(const View& view);

private:
    /// What the bot sees now; none without an active hero.
    std::optional<View> look(Runtime& rt) const;
    /// Pushes the scene's joystick to `deflection`, or lets it go for a zero one.
    void holdStick(Runtime& rt, const Vec2& deflection);
    /// The joystick deflection that walks the hero along `ground` (x, z) in the world.
    Vec2 deflectionFor(Runtime& rt, const Vec2& ground) const;

    std::string scene_;          ///< Scene of the current run; another one starts a new run.
    bool tapped_ = false;        ///< The start tap of this scene was made.
    bool releaseTap_ = false;    ///< The start tap lets go in this frame.
    bool reported_ = false;      ///< The result of this run was written.
    bool holding_ = false;       ///< The joystick is held.
    int32_t keys_ = 0;           ///< Keys collected, as last seen before the win sets its mark.
    int32_t coins_ = 0;          ///< Coins collected, as last seen.
    float time_ = 0.0f;          ///< Play time, as last seen.
    Vec2 lastPos_{0.0f};         ///< Hero position when progress was last checked.
    int stuckFrames_ = 0;        ///< Frames held without getting anywhere.
    int detour_ = 0;             ///< Frames left walking round an obstacle.
    float detourSide_ = 1.0f;    ///< Which way round: +1 left, -1 right.
};

} // namespace orc
