#pragma once
// One look at the level: the hero, what he can pick up and what can kill him, as the bot sees
// it at this moment (a slow player overlooks what has only just appeared).
#include <memory>
#include <vector>

#include "app/autoplay/Level.h"
#include "app/autoplay/Threats.h"

namespace orc::autoplay {

/// Something the hero can walk to and take.
struct Pickup {
    enum class Kind { Key, Coin, Bonus };
    Kind kind = Kind::Coin;
    Vec2 at{0.0f};
    float life = 5.0f;     ///< Seconds before it vanishes.
    bool precious = false; ///< Worth a detour (invulnerability).
};

/// The level at one moment.
struct Sight {
    Vec2 hero{0.0f};
    float speed = 4.0f; ///< The hero's walking speed now (slowed, running).
    bool safe = false;  ///< Invulnerable for longer than the bot looks ahead.
    std::vector<Pickup> pickups;
    Threats threats;
    std::vector<Vec2> mines;  ///< Lying mines and where shells will lay them.
    std::vector<Vec2> towers; ///< Towers that are firing.
    std::vector<Vec2> sunk;   ///< Towers still below the ground (no solids yet).
};

/// When the bot first saw each hazard, so that it can take notice of it only after a while.
class Memory {
public:
    /// True once `o` has been in view for `reaction` seconds of game time (at once for 0).
    bool noticed(const Object& o, float now, float reaction);
    /// Forgets hazards that are gone.
    void prune();
    void clear() { seen_.clear(); }
    /// Room for `objects` in view (and as many gone since the last prune), twice over.
    void reserve(size_t objects) {
        if (seen_.capacity() < 2 * objects) seen_.reserve(4 * objects);
    }

private:
    struct Seen {
        std::weak_ptr<const Object> object;
        float since = 0.0f; ///< Game time it was first in view.
    };
    /// By owner, as `std::owner_less` orders them; a flat list keeps its room between looks.
    std::vector<Seen> seen_;
};

/// Looks at the level: the top objects (where shots, shells, mines, lasers, monsters and
/// bonuses live) and the spawners' coins and keys, into `s` (its lists' room kept from one look
/// to the next). False, with nothing seen, without a hero under control.
bool look(Runtime& rt, const Level& level, Memory& memory, float reaction, float horizon, Sight& s);

} // namespace orc::autoplay
