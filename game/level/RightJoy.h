#pragma once
// Keeps the joystick of the stored side and names it "joy".
#include "engine/core/Behaviour.h"

namespace orc {

/// At creation: keeps "joy2" when "jr" is non-zero, else "joy1"; removes the other and itself.
class RightJoy : public Behaviour {
public:
    static void declare(TypeBuilder<RightJoy>&) {}
    void awake() override;
};

} // namespace orc
