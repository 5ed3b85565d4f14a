#pragma once
// The level clock: play time in seconds, shown as "m:ss" and handed to the level hub.
#include "engine/core/Behaviour.h"

namespace orc {

/// On "TIMER", which stays inactive until the player starts the level. Counts frame time.
class Timer : public Behaviour {
public:
    float Timer_ = 0.0f; ///< The clock in seconds (scene field "Timer").
    int32_t s = 0;       ///< Seconds part of the last shown time.
    int32_t m = 0;       ///< Minutes part of the last shown time.
    bool main = false;   ///< The clock that lowers the barricade.
    ObjectRef baricade;  ///< "baricade".
    static void declare(TypeBuilder<Timer>& b);

    void awake() override;
    void update() override;
};

} // namespace orc
