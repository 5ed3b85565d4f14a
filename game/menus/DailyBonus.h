#pragma once
// The two once-a-day coin gifts: the daily gift and the rewarded bonus.
#include <string>

#include "engine/core/Behaviour.h"

namespace orc {

/// On "DailyBonus_button" (20 coins) or "Rewarded" (10 coins and a rewarded video); the own
/// object's name decides which.
class DailyBonus : public Behaviour {
public:
    ObjectRef text_you_receive; ///< The announcing text "text_you_receive", shared by both buttons.
    static void declare(TypeBuilder<DailyBonus>& b);

    /// Finds "text_you_receive".
    void awake() override;
    /// Joins "s0" and stays out of view when claimed today.
    void start() override;
    /// Claims the gift when its own button is tapped.
    void update() override;

private:
    /// The day stamp of now, from the platform's local date and time.
    std::string today() const;
};

} // namespace orc
