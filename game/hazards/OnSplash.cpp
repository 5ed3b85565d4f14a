/*
 * Lobs a splash shell at the hero's position as it was at the start, with a marker lying on the
 * target meanwhile. The model's sphere collider is the harmful part: start switches it off for the
 * flight and land switches it on. The shared flight step moves the shell each frame until it
 * reports arrival, and land then swaps the visible shell for an explosion and cleans up.
 */
#include "game/hazards/OnSplash.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderers.h"
#include "game/common/GameSounds.h"

namespace orc {

void OnSplash::declare(TypeBuilder<OnSplash>& b) {
    b.field("startMarker", &OnSplash::startMarker)
        .field("speed", &OnSplash::speed)
        .field("startTime", &OnSplash::startTime)
        .field("journeyLength", &OnSplash::journeyLength)
        .field("Target", &OnSplash::Target)
        .field("Hero", &OnSplash::Hero)
        .field("Dunger", &OnSplash::Dunger)
        .field("dg", &OnSplash::dg)
        .field("skin", &OnSplash::skin)
        .field("expl", &OnSplash::expl)
        .validate(&OnSplash::check);
}

void OnSplash::awake() {
    Hero = runtime().find("Hero");
    Dunger = runtime().find("Dunger");
}

void OnSplash::start() {
    const Transform& t = object()->transform();
    startMarker = t.position();
    // Without a hero there is nothing to aim at: the shell comes down where it is.
    Object* hero = Hero.get();
    Target = hero ? hero->transform().position() : Vec3(startMarker.x, 0.0f, startMarker.z);
    startTime = runtime().time();
    journeyLength = glm::distance(startMarker, Target);
    if (Object* marker = Dunger.get()) {
        // The marker is copied with the shell's rotation and then reset to zero angles, so it lies
        // the same way whatever direction the shell was fired in.
        dg = runtime().instantiate(marker, Target, t.rotation());
        if (Object* d = dg.get()) d->transform().setEulerAngles({0.0f, 0.0f, 0.0f});
    }
    for (auto& c : object()->children())
        if (c->name == "skin") skin = c.get();
    // Kept off during the flight so that the splash cannot touch the hero before the shell has
    // landed.
    if (Object* s = skin.get())
        if (auto* sphere = s->get<SphereCollider>()) sphere->setEnabled(false);
}

void OnSplash::update() {
    if (stepLobbedFlight(flight(), *object(), skin.get(), runtime().time(), runtime().deltaTime())) land();
}

LobbedFlight OnSplash::flight() const { return {startMarker, Target, startTime, journeyLength, speed}; }

void OnSplash::land() {
    Object* s = skin.get();
    if (s)
        if (auto* sphere = s->get<SphereCollider>()) sphere->setEnabled(true);
    const Transform& t = object()->transform();
    if (Object* blast = expl.get())
        if (Object* copy = runtime().instantiate(blast, t.position(), t.rotation())) runtime().destroy(copy, 5.0f);
    playSound(runtime(), sounds::Land, 0.7f);
    // The object stays for 0.3 seconds so that the collider just enabled has time to register
    // contacts. This behaviour is removed separately, without that delay, because another update
    // would find the flight finished and land again.
    runtime().destroy(object(), 0.3f);
    runtime().destroy(this);
    runtime().destroy(dg.get());
    // What lingers is an invisible trigger at height 0, the height at which Control holds the
    // hero. Only y changes, so the splash stays where the shell came down.
    if (s) {
        Vec3 p = s->transform().position();
        p.y = 0.0f;
        s->transform().setPosition(p);
        if (auto* mesh = s->get<MeshRenderer>()) mesh->setEnabled(false);
    }
}

void OnSplash::check(const ValidateContext& ctx, std::vector<std::string>& problems) const {
    Object* s = object()->child("skin");
    if (!s)
        problems.push_back("no child \"skin\": the shell has no model and no splash");
    else if (!s->get<SphereCollider>())
        problems.push_back("the child \"skin\" has no SphereCollider: the splash harms nobody");
    // The explosion template and the marker are demanded only outside prefabs; the checks on the
    // model above apply to both.
    if (ctx.prefab) return;
    if (!expl.get()) problems.push_back("no explosion template in expl");
    Object* marker = ctx.find("Dunger");
    if (!marker)
        problems.push_back("no object named \"Dunger\": shells mark no target");
    else if (!marker->activeInHierarchy())
        problems.push_back("\"Dunger\" is inactive, so it cannot be found by name");
}

ORC_COMPONENT(OnSplash, "OnSplash")

} // namespace orc
