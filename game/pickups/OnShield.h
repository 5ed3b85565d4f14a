#pragma once
// The bonus shield: a copy of the level's "shield" that spins around the hero for 5 seconds.
#include "engine/core/Behaviour.h"

namespace orc {

/// Switched on in the copy at pick-up; the copy follows the hero, spins and goes after 5 s.
class OnShield : public Behaviour {
public:
    ObjectRef hero; ///< "Hero".
    static void declare(TypeBuilder<OnShield>& b);

    void awake() override;
    void start() override;
    void update() override;
};

} // namespace orc
