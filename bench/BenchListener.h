#pragma once
// A benchmark-only behaviour with a contact handler: what the engine spends to hand a contact
// to game code, with next to nothing done there.
#include "engine/core/Behaviour.h"

namespace orc::bench {

/// Counts the contacts it hears.
class BenchListener : public Behaviour {
public:
    int32_t heard = 0; ///< Contacts handed to it, so the handler is not optimised away.
    static void declare(TypeBuilder<BenchListener>& b);

    void onTrigger(Collider& other) override;
};

} // namespace orc::bench
