/*
 * Gives the hero a timed state: start switches it on, update counts down, undoes both changes and
 * then removes this component.
 */
#include "game/pickups/AddGod.h"

#include <functional>

#include "engine/core/Runtime.h"
#include "engine/render/Renderers.h"
#include "game/common/GameSounds.h"
#include "game/level/Control.h"

namespace orc {

namespace {

/// Sets the alpha of the hero model "root_orc": every mesh it is drawn with, colours kept.
void setModelAlpha(Runtime& rt, float alpha) {
    Object* model = rt.find("root_orc");
    if (!model) return;
    // Held in a std::function because the lambda has to call itself by name to reach meshes at any
    // depth.
    std::function<void(Object&)> walk = [&](Object& o) {
        if (auto mesh = o.get<MeshRenderer>()) mesh->color.w = alpha;
        for (auto& c : o.children()) walk(*c);
    };
    walk(*model);
}

} // namespace

void AddGod::declare(TypeBuilder<AddGod>& b) { b.field("timer", &AddGod::timer); }

void AddGod::start() {
    timer = 5.0f;
    setModelAlpha(runtime(), 0.2f);
    if (auto hero = object()->get<Control>()) hero->god = true;
}

void AddGod::update() {
    timer -= runtime().deltaTime();
    if (timer < 0.0f) {
        setModelAlpha(runtime(), 1.0f);
        // Looked up again rather than kept from start, so a Control removed in the meantime is
        // simply skipped.
        if (auto hero = object()->get<Control>()) hero->god = false;
        playSound(runtime(), sounds::BonusEnd);
        // Takes off only this component; the hero it sits on stays.
        runtime().destroy(this);
    }
}

ORC_COMPONENT(AddGod, "AddGod")

} // namespace orc
