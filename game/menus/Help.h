#pragma once
// A hint that stands for four seconds, slides away for three, and is gone.
#include "engine/core/Behaviour.h"

namespace orc {

/// On the hint object.
class Help : public Behaviour {
public:
    float timer = 0.0f; ///< Seconds since the hint appeared.
    static void declare(TypeBuilder<Help>& b);

    /// Counts, slides toward +x after 4 s, removes the hint after 7 s.
    void update() override;
};

} // namespace orc
