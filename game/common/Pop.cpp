/*
 * Shows brief feedback effects by copying a template found by name and switching on the copy's
 * Pop. From there the copy runs itself: start books its removal, and update lifts, swells and
 * fades it until then. The caller gets the copy back, or null when the template, or the camera for
 * an on-screen pop, is not found.
 */
#include "game/common/Pop.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/render/Renderers.h"
#include "game/common/Placement.h"

namespace orc {

namespace {

Object* launch(Object* copy) {
    if (!copy) return nullptr;
    if (auto* pop = copy->get<Pop>()) pop->setEnabled(true);
    return copy;
}

} // namespace

void Pop::declare(TypeBuilder<Pop>& b) {
    b.field("life", &Pop::life)
        .field("rise", &Pop::rise)
        .field("grow", &Pop::grow)
        .field("faceCamera", &Pop::faceCamera)
        .field("timer", &Pop::timer);
}

void Pop::start() {
    timer = 0.0f;
    runtime().destroy(object(), life);
}

void Pop::update() {
    Runtime& rt = runtime();
    const float dt = rt.deltaTime();
    timer += dt;
    Transform& t = object()->transform();
    t.setPosition(t.position() + Vec3(0.0f, rise * dt, 0.0f));
    // Multiplying each frame compounds the growth: 0.6 over 0.8 s ends near 1.62 times the size,
    // not 1.48.
    t.setLocalScale(t.localScale() * (1.0f + grow * dt));
    if (faceCamera)
        if (Object* cam = rt.findWithTag("MainCamera")) t.setRotation(cam->transform().rotation());
    // Full strength for the first half, so the eye catches it; gone by the end.
    const float fade = timer < 0.5f * life ? 0.0f : life > 0.0f ? 2.0f * dt / life : 1.0f;
    // With life 0.8 and 0.02 s frames the step is 0.05, so 20 frames, the last 0.4 s, take an
    // alpha of 1 to 0. A life of 0 or less clears it in one step.
    fadeTree(*object(), fade);
}

void fadeTree(Object& root, float step) {
    if (auto* s = root.get<SpriteRenderer>()) s->color.a = std::max(0.0f, s->color.a - step);
    if (auto* x = root.get<TextMesh>()) {
        x->color.a = std::max(0.0f, x->color.a - step);
        // Capped rather than lowered by the step, so a fainter outline holds until the text fades
        // past it.
        x->outline.a = std::min(x->outline.a, x->color.a);
    }
    if (auto* m = root.get<MeshRenderer>()) m->color.a = std::max(0.0f, m->color.a - step);
    for (auto& c : root.children()) fadeTree(*c, step);
}

Object* popAt(Runtime& rt, const std::string& name, const Vec3& at) {
    Object* templ = rt.find(name);
    if (!templ) return nullptr;
    return launch(rt.instantiate(templ, at, templ->transform().rotation()));
}

Object* popOnScreen(Runtime& rt, const std::string& name) {
    Object* templ = rt.find(name);
    Object* cam = rt.findWithTag("MainCamera");
    if (!templ || !cam) return nullptr;
    Object* copy = rt.instantiate(templ, cam);
    setLocalY(copy, 0.0f);
    return launch(copy);
}

ORC_COMPONENT(Pop, "Pop")

} // namespace orc
