/*
 * Spawns keys through the shared spawnStep; this class keeps only the template, the settings and
 * the countdown, which no stored upgrade alters.
 */
#include "game/pickups/KeyGenerator.h"

#include "engine/core/Runtime.h"
#include "game/pickups/SpawnStep.h"

namespace orc {

void KeyGenerator::declare(TypeBuilder<KeyGenerator>& b) {
    b.field("rangeX", &KeyGenerator::rangeX)
        .field("rangeZ", &KeyGenerator::rangeZ)
        .field("minTime", &KeyGenerator::minTime)
        .field("maxTime", &KeyGenerator::maxTime)
        .field("timer", &KeyGenerator::timer)
        .field("key", &KeyGenerator::key)
        .validate(&KeyGenerator::check);
}

void KeyGenerator::awake() { key = runtime().find("key"); }

// Draws the first wait from the same range as the later ones, so no key appears at once on load.
void KeyGenerator::start() { timer = runtime().random().range(minTime, maxTime); }

void KeyGenerator::update() {
    // The area is rebuilt from the fields each frame, so a changed range or interval counts from
    // the next spawn.
    spawnStep(runtime(), *object(), key.get(), {rangeX, rangeZ, minTime, maxTime}, timer, "key");
}

void KeyGenerator::check(const ValidateContext& ctx, std::vector<std::string>& problems) const {
    checkSpawnTemplate(ctx, "key", problems);
}

ORC_COMPONENT(KeyGenerator, "KeyGenerator")

} // namespace orc
