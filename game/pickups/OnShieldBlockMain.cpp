/*
 * Trims the shield to the stored level at start, then detaches it and moves it to the hero's
 * position every frame while it spins.
 */
#include "game/pickups/OnShieldBlockMain.h"

#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "game/player_data/PrefKeys.h"

namespace orc {

void OnShieldBlockMain::declare(TypeBuilder<OnShieldBlockMain>& b) { b.field("hero", &OnShieldBlockMain::hero); }

void OnShieldBlockMain::start() {
    Runtime& rt = runtime();
    const int32_t s = keys::heldTo(rt.prefs(), keys::Shield, keys::ShieldTop);
    // No return follows: the object lives until the end of the frame, so the steps below still run
    // on it.
    if (s == 0) rt.destroy(object());
    // A copy of the list: removals do not change it until the end of the frame anyway.
    const std::vector<std::shared_ptr<Object>> pieces = object()->children();
    for (auto& piece : pieces) {
        const std::string& n = piece->name;
        // Level 2, for example, removes "spr3" and "spr4" and keeps "spr2"; level 4 removes none.
        if ((n == "spr2" && s <= 1) || (n == "spr3" && s <= 2) || (n == "spr4" && s <= 3)) rt.destroy(piece.get());
    }
    hero = rt.find("Hero");
    object()->setParent(nullptr, true);
}

void OnShieldBlockMain::update() {
    Transform& t = object()->transform();
    t.rotate({0.0f, 500.0f * runtime().deltaTime(), 0.0f}, Space::Self);
    // Only the position is copied, so the hero's own turning does not disturb the spin.
    if (Object* h = hero.get()) t.setPosition(h->transform().position());
}

ORC_COMPONENT(OnShieldBlockMain, "OnShieldBlockMain")

} // namespace orc
