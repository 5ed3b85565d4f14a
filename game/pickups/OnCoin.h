#pragma once
// The life of a spawned coin or key: it spins, shrinks in its last second and goes.
#include "engine/core/Behaviour.h"

namespace orc {

/// Switched off on the templates "coin" and "key"; the spawners switch it on in each copy.
class OnCoin : public Behaviour {
public:
    float timer = 0.0f; ///< Seconds of life left.
    float destr = 5.0f; ///< Lifetime of a spawned copy, seconds.
    static void declare(TypeBuilder<OnCoin>& b);

    void start() override;
    void update() override;
};

} // namespace orc
