#pragma once
// The slow-motion bonus: the whole game eases down to about half speed and back up again.
#include "engine/core/Behaviour.h"

namespace orc {

/// Attached to the hero at pick-up; steers the time scale for 5 seconds of game time.
class AddTime : public Behaviour {
public:
    float timer = 0.0f; ///< Seconds of game time left.
    static void declare(TypeBuilder<AddTime>& b);

    void start() override;
    void update() override;
};

} // namespace orc
