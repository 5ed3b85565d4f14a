#include "game/hazards/OnMine.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "game/common/GameSounds.h"

namespace orc {

namespace {
/// Where the arming counter starts for every mine.
constexpr float kArmingStart = 0.1f;
} // namespace

void OnMine::declare(TypeBuilder<OnMine>& b) {
    b.field("timer", &OnMine::timer)
        .field("expl", &OnMine::expl)
        .message("Boom", &OnMine::Boom)
        .validate(&OnMine::check);
}

void OnMine::start() {
    // A mine is laid as a copy of another mine, whose counter may have run out long ago;
    // every mine arms afresh, or a copy of an old mine would never switch its trigger on.
    timer = kArmingStart;
    if (auto* sphere = object()->get<SphereCollider>()) sphere->setEnabled(false);
}

void OnMine::update() {
    if (timer < 0.0f) return;
    timer += runtime().deltaTime();
    if (timer > 2.0f) timer = -1.0f;
    if (auto* sphere = object()->get<SphereCollider>()) sphere->setEnabled(true);
}

void OnMine::Boom() {
    playSound(runtime(), sounds::Boom);
    const Transform& t = object()->transform();
    if (Object* blast = expl.get())
        if (Object* copy = runtime().instantiate(blast, t.position(), t.rotation())) runtime().destroy(copy, 5.0f);
    runtime().destroy(object());
}

void OnMine::check(const ValidateContext& ctx, std::vector<std::string>& problems) const {
    if (!object()->get<SphereCollider>()) problems.emplace_back("no SphereCollider: the mine can never be touched");
    if (!ctx.prefab && !expl.get()) problems.emplace_back("no explosion template in expl");
}

ORC_COMPONENT(OnMine, "OnMine")

} // namespace orc
