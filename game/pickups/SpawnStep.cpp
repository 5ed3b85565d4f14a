/*
 * Holds the countdown and copying that several spawners share, plus the check of their template.
 * The caller owns the timer and passes it in each frame; nothing is remembered here between calls.
 */
#include "game/pickups/SpawnStep.h"

#include "engine/core/Runtime.h"

namespace orc {

Object* spawnStep(Runtime& rt, Object& spawner, Object* source, const SpawnArea& area, float& timer,
                  const std::string& name) {
    timer -= rt.deltaTime();
    // Without a template the timer keeps falling below zero, so a spawn follows on the first frame
    // that has one.
    if (timer >= 0.0f || !source) return nullptr;
    const Transform& st = spawner.transform();
    Object* copy = rt.instantiate(source, st.position(), st.rotation());
    if (!copy) return nullptr;
    copy->setParent(&spawner);
    const float x = rt.random().range(-area.rangeX, area.rangeX);
    const float z = rt.random().range(-area.rangeZ, area.rangeZ);
    // Set after the parent, so the offset is in the spawner's own axes: with rangeX 5, x lies
    // between -5 and 5 and turns with the spawner.
    copy->transform().setLocalPosition({x, 0.0f, z});
    // The template's OnCoin is off so that the template itself lasts; each copy needs it on to
    // spin and expire.
    if (Component* life = findComponentOfType(copy, "OnCoin")) life->setEnabled(true);
    copy->name = name;
    // Refilled only after a successful copy; a failed one is tried again next frame.
    timer = rt.random().range(area.minTime, area.maxTime);
    return copy;
}

void checkSpawnTemplate(const ValidateContext& ctx, const std::string& name, std::vector<std::string>& problems) {
    if (ctx.prefab) return;
    Object* t = ctx.find(name);
    if (!t) {
        problems.push_back("no object named \"" + name + "\" to copy: nothing is spawned");
        return;
    }
    if (!t->activeInHierarchy()) problems.push_back("\"" + name + "\" is inactive, so it cannot be found by name");
    Component* life = findComponentOfType(t, "OnCoin");
    if (!life)
        problems.push_back("\"" + name + "\" has no OnCoin: its copies never go away");
    else if (life->enabled())
        problems.push_back("the template \"" + name + "\" has its OnCoin on: it would vanish itself");
}

} // namespace orc
