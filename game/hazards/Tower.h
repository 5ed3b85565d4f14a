#pragma once
// A tower: sunk below the ground until the schedule wakes it, then rises behind a puff of
// smoke and fires at the hero at a steady rate.
#include "engine/core/Behaviour.h"

namespace orc {

/// Life cycle, aiming and rate of fire of a tower; the shot itself is `StandartBullet`'s.
class Tower : public Behaviour {
public:
    float AtkSpd = 1.0f;  ///< Seconds between two shots.
    float StartY = -3.0f; ///< World height at which the tower waits to be woken.
    float timer = 0.0f;   ///< Seconds to the next shot.
    int32_t active = 0;   ///< 0 hidden, 1 rising, 2 firing.
    ObjectRef target;     ///< The hero, "Hero".
    ObjectRef skin;       ///< The visible model: the direct child "skin".

    static constexpr float kRiseSpeed = 3.0f; ///< Metres a second a woken tower rises.

    static void declare(TypeBuilder<Tower>& b);

    void awake() override;
    void start() override;
    void update() override;

    /// Wakes the tower: it starts to rise.
    void Activate();
    /// The tower's own share of a shot: none (the firing step is `StandartBullet`'s).
    void Attack();
};

} // namespace orc
