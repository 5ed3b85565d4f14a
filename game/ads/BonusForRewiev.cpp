/*
 * Reads the Review preference only in start, so a 1 stored later leaves the object in place until
 * another start.
 */
#include "game/ads/BonusForRewiev.h"

#include <string>

#include "engine/core/Runtime.h"
#include "game/player_data/PrefKeys.h"

namespace orc {

void BonusForRewiev::declare(TypeBuilder<BonusForRewiev>&) {}

void BonusForRewiev::start() {
    if (keys::Review.get(runtime().prefs()) == 1) runtime().destroy(object());
}

ORC_COMPONENT(BonusForRewiev, "BonusForRewiev")

} // namespace orc
