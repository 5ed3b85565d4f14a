#pragma once
// The tower schedule: holds the level back until the player's first touch, then wakes the
// level's towers one after another.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace orc {

/// Starts the level on the first touch and sends "Activate" to the scheduled targets. On
/// "CameraPoint"; the finish switches it off, which stops the schedule.
class GameLogic : public Behaviour {
public:
    ObjectRef bps;                 ///< The start overlay "bps", a sprite that fades out.
    ObjectRef TIMER;               ///< The level clock's object "TIMER", held inactive until the start.
    std::vector<ObjectRef> Tower;  ///< What the schedule wakes, by index.
    std::vector<float> TowerDelay; ///< Entries: whole part the index into `Tower`, fraction × 100 the wait after it.
    ObjectRef Target;              ///< The target of the latest activation.
    int32_t step = 0;              ///< Index of the next entry.
    float timer = 0.0f;            ///< Seconds to the next activation; before the start, the lockout clock.
    bool START = false;            ///< True once the player has started the level.
    static void declare(TypeBuilder<GameLogic>& b);

    void awake() override;
    void start() override;
    void update() override;

    /// Takes the next entry: its target, the wait after it, and the step past it.
    void Convert();

    /// Index into `Tower` that an entry names.
    static int32_t entryIndex(float entry);
    /// Seconds an entry waits before the next one.
    static float entryWait(float entry);

private:
    /// True while the player holds a key, the pointer or the on-screen joystick.
    bool touched() const;
    void check(const ValidateContext& ctx, std::vector<std::string>& problems) const;
};

} // namespace orc
