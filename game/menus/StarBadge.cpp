/*
 * Fills a level icon from the stored preferences, with the icon's object name as the level's key;
 * Show reads them afresh, so it can be sent again after the store changes.
 */
#include "game/menus/StarBadge.h"

#include <cstdio>

#include "engine/core/Runtime.h"
#include "engine/render/Renderers.h"
#include "game/level/LevelStars.h"

namespace orc {

void StarBadge::declare(TypeBuilder<StarBadge>& b) { b.message("Show", &StarBadge::Show); }

void StarBadge::start() { Show(); }

void StarBadge::Show() {
    Runtime& rt = runtime();
    Object* icon = object();
    const int32_t best = bestStars(rt.prefs(), icon->name);
    const int32_t waiting = rt.prefs().getInt(starRewardKey(icon->name));
    if (Object* stars = icon->child("stars"))
        if (auto t = stars->get<TextMesh>()) t->text = best > 0 ? starsText(best) : "";
    if (Object* reward = icon->child("reward")) {
        // The amount is written even while the reward is hidden, so a count of 0 leaves an unseen
        // "+0".
        reward->setActive(waiting > 0);
        if (Object* amount = reward->child("amount"))
            if (auto t = amount->get<TextMesh>()) {
                // Not "+" + std::to_string(): GCC 12's -Wstringop-overflow misreads that in the release build.
                char text[16];
                // The longest result, a plus sign and the 11 characters of -2147483648, takes 13
                // bytes with its terminator.
                std::snprintf(text, sizeof text, "+%d", static_cast<int>(waiting));
                t->text = text;
            }
    }
}

ORC_COMPONENT(StarBadge, "StarBadge")

} // namespace orc
