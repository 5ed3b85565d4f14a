#pragma once
// The invulnerability bonus: bullets pass the hero harmlessly for 5 seconds of game time, and he
// is drawn see-through meanwhile.
#include "engine/core/Behaviour.h"

namespace orc {

/// Attached to the hero at pick-up; sets his `god` and the model's alpha, and clears both at expiry.
class AddGod : public Behaviour {
public:
    float timer = 0.0f; ///< Seconds of game time left.
    static void declare(TypeBuilder<AddGod>& b);

    void start() override;
    void update() override;
};

} // namespace orc
