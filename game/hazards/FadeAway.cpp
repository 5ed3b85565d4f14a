/*
 * Swells and thins a copied puff until its booked removal. start and update both ask isCopy first,
 * so the template is neither scaled nor removed. Both rely on the copy keeping the name suffix it
 * was created with.
 */
#include "game/hazards/FadeAway.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "engine/core/Runtime.h"
#include "engine/render/Renderers.h"

namespace orc {

void FadeAway::declare(TypeBuilder<FadeAway>& b) {
    b.field("life", &FadeAway::life).field("grow", &FadeAway::grow).field("timer", &FadeAway::timer);
}

bool FadeAway::isCopy() const {
    constexpr std::string_view suffix = "(Clone)";
    const std::string_view n = object()->name;
    // The length test comes first because the subtraction would wrap around for a name shorter
    // than the suffix.
    return n.size() >= suffix.size() && n.substr(n.size() - suffix.size()) == suffix;
}

void FadeAway::start() {
    if (!isCopy()) return;
    timer = 0.0f;
    runtime().destroy(object(), life);
}

void FadeAway::update() {
    if (!isCopy()) return;
    const float dt = runtime().deltaTime();
    timer += dt;
    Transform& t = object()->transform();
    t.setLocalScale(t.localScale() + Vec3(grow * dt));
    // Subtracting dt / life each frame takes an alpha of 1 to 0 just as life runs out.
    const float fade = life > 0.0f ? dt / life : 1.0f;
    std::function<void(Object&)> thin = [&](Object& o) {
        if (auto* mesh = o.get<MeshRenderer>()) mesh->color.a = std::max(0.0f, mesh->color.a - fade);
        for (auto& c : o.children()) thin(*c);
    };
    thin(*object());
}

ORC_COMPONENT(FadeAway, "FadeAway")

} // namespace orc
