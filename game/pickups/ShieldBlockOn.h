#pragma once
// One shield piece: the first bullet that touches it uses it up.
#include "engine/core/Behaviour.h"

namespace orc {

/// Absorbs bullets: a standard bullet is sent out of play; the piece goes 0.1 s after a hit.
class ShieldBlockOn : public Behaviour {
public:
    static void declare(TypeBuilder<ShieldBlockOn>&) {}

    void onTrigger(Collider& other) override;
};

} // namespace orc
