#pragma once
// A bonus level's icon: locked until bought, then tappable to start the level.
#include "engine/core/Behaviour.h"

namespace orc {

/// On the icon named after its bonus level's scene (also its stored key).
class OnLevelBuy : public Behaviour {
public:
    static void declare(TypeBuilder<OnLevelBuy>& b);

    /// Shows the stored state.
    void start() override;
    /// Once the key reads exactly 1: collider on, full green, the "buy" button gone.
    void Show();
};

} // namespace orc
