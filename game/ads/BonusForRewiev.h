#pragma once
// The review offer of the menu, which goes away for good once its reward was taken.
#include "engine/core/Behaviour.h"

namespace orc {

/// Removes its own object (the review offer) at start-up when "Review" reads 1.
class BonusForRewiev : public Behaviour {
public:
    static void declare(TypeBuilder<BonusForRewiev>& b);

    /// Removes the offer once the review reward was taken.
    void start() override;
};

} // namespace orc
