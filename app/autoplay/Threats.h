#pragma once
// What can kill the hero in the next second or so, each kind with the way it moves, and the
// test of a spot at a moment ahead against all of them.
#include <tuple>
#include <vector>

#include "engine/core/Math.h"

namespace orc::autoplay {

/// A straight shot: flies on at a steady speed until it passes over a solid.
struct Shot {
    Vec2 at{0.0f};       ///< Ground position now.
    Vec2 velocity{0.0f}; ///< Units per second.
    float radius = 0.2f; ///< Its trigger's radius.
    float life = 10.0f;  ///< Seconds until it sinks over a solid (or its time runs out).
};

/// A patch of ground that kills for a while: a shell bursting, a mine lying.
struct Blast {
    Vec2 at{0.0f};
    float radius = 1.2f;
    float from = 0.0f; ///< Seconds from now when it starts to kill (0: already).
    float to = 1e9f;   ///< Seconds from now when it stops.
};

/// A laser: a line from its lens that aims, then burns while it grows and sweeps.
struct Beam {
    Vec2 origin{0.0f};
    float heading = 0.0f; ///< Radians about the vertical now (0 along +z, growing toward +x).
    float sweep = 0.0f;   ///< Radians per second the heading turns while it burns.
    float from = 0.0f;    ///< Seconds from now when it burns.
    float to = 3.0f;      ///< Seconds from now when it is gone.
    float length = 7.0f;  ///< Length when it starts to burn (or now, once burning).
    float grow = 2.1f;    ///< Units per second it lengthens while burning.
    float halfWidth = 0.25f;
};

/// A chasing monster: walks its bearing, then takes a fresh one on the hero.
struct Chaser {
    Vec2 at{0.0f};
    Vec2 heading{0, 1}; ///< Unit direction of its walk.
    float speed = 1.4f;
    float turnIn = 2.0f; ///< Seconds to its next bearing.
    float radius = 0.5f;
};

/// Everything harmful the bot knows about, in its own words.
struct Threats {
    std::vector<Shot> shots;
    std::vector<Blast> blasts;
    std::vector<Beam> beams;
    std::vector<Chaser> chasers;

    bool empty() const { return shots.empty() && blasts.empty() && beams.empty() && chasers.empty(); }
    /// Keeps only what could come within `reach` of `hero` in the next `horizon` seconds.
    Threats near(Vec2 hero, float reach, float horizon) const {
        Threats out;
        near(hero, reach, horizon, out);
        return out;
    }
    /// The same into `out` (not this), whose room is kept from one look to the next.
    void near(Vec2 hero, float reach, float horizon, Threats& out) const;
    /// Only the `count` nearest to `hero`, of every kind together: all a player can watch at once.
    Threats nearest(Vec2 hero, size_t count) const {
        Threats out;
        std::vector<Ranked> order;
        nearest(hero, count, out, order);
        return out;
    }
    /// (distance, kind, index) of one threat, to rank them.
    using Ranked = std::tuple<float, int, size_t>;
    /// The same into `out` (not this), with `order` as room to rank them in.
    void nearest(Vec2 hero, size_t count, Threats& out, std::vector<Ranked>& order) const;
    void clear() {
        shots.clear();
        blasts.clear();
        beams.clear();
        chasers.clear();
    }
    /// How badly the hero would fare standing at `p`, `t` seconds from now, keeping `margin`
    /// between him (a disc of `heroRadius`) and harm: 1 for a certain hit, less for a near miss,
    /// 0 when clear.
    float harm(Vec2 p, float t, float heroRadius, float margin) const;
};

} // namespace orc::autoplay
