/*
 * Unlocks a bonus level's icon from the number stored under its name, at start and again when the
 * menu sends Show after a purchase.
 */
#include "game/menus/OnLevelBuy.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderers.h"

namespace orc {

void OnLevelBuy::declare(TypeBuilder<OnLevelBuy>& b) { b.message("Show", &OnLevelBuy::Show); }

void OnLevelBuy::start() { Show(); }

void OnLevelBuy::Show() {
    Runtime& rt = runtime();
    Object* icon = object();
    Object* buy = nullptr;
    for (auto& c : icon->children())
        if (c->name == "buy") buy = c.get();
    // Any other value leaves the icon as it stands; nothing here locks it again.
    if (rt.prefs().getInt(icon->name) != 1) return;
    if (auto box = icon->get<BoxCollider>()) box->setEnabled(true);
    if (auto sprite = icon->get<SpriteRenderer>()) sprite->color[1] = 1.0f;
    if (buy) rt.destroy(buy);
}

ORC_COMPONENT(OnLevelBuy, "OnLevelBuy")

} // namespace orc
