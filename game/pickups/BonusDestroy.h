#pragma once
// The life of a dropped bonus: 5 seconds on the ground, then 1 second shrinking away.
#include "engine/core/Behaviour.h"

namespace orc {

/// Lets a bonus lie for 5 seconds, then shrinks it and removes it a second later.
class BonusDestroy : public Behaviour {
public:
    float timer = 0.0f; ///< Seconds before it starts to vanish; -15 once its removal is asked for.
    static void declare(TypeBuilder<BonusDestroy>& b);

    void start() override;
    void update() override;
};

} // namespace orc
