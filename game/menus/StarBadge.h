#pragma once
// The stars of a level on its icon, and the coins its new stars left there.
#include "engine/core/Behaviour.h"

namespace orc {

/// On a level's icon, named after the level's scene (the level grid's icons, the bonus levels'
/// icons). Its child "stars" shows the level's best stars (nothing before the first); its child
/// "reward" shows while coins of new stars wait on the icon, with their number in its child
/// "amount" ("+12"). Refreshed before the first frame and on "Show".
class StarBadge : public Behaviour {
public:
    static void declare(TypeBuilder<StarBadge>& b);

    void start() override;
    /// Shows what the store holds for this level now.
    void Show();
};

} // namespace orc
