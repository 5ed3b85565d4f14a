#pragma once
// The permanent shield bought in the shop: keeps the pieces the stored level pays for.
#include "engine/core/Behaviour.h"

namespace orc {

/// At its first frame keeps "spr2".."spr4" by the stored "shield" level (none at level 0),
/// leaves its parent, then spins around the hero for the whole level.
class OnShieldBlockMain : public Behaviour {
public:
    ObjectRef hero; ///< "Hero".
    static void declare(TypeBuilder<OnShieldBlockMain>& b);

    void start() override;
    void update() override;
};

} // namespace orc
