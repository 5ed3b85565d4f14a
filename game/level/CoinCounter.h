#pragma once
// The HUD's coin counter: the coins collected in this level, beside the key counter.
#include "engine/core/Behaviour.h"

namespace orc {

/// Writes the level hub's `coins` into its object's text every frame.
class CoinCounter : public Behaviour {
public:
    static void declare(TypeBuilder<CoinCounter>&) {}

    void update() override;
};

} // namespace orc
