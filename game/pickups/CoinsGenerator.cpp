/*
 * Spawns coins through the shared spawnStep, adding only the luck rule and its own settings. awake
 * finds the template, start shortens the longest interval and draws the first countdown, and
 * update hands both to the step.
 */
#include "game/pickups/CoinsGenerator.h"

#include "engine/core/Runtime.h"
#include "game/pickups/SpawnStep.h"
#include "game/player_data/PrefKeys.h"

namespace orc {

void CoinsGenerator::declare(TypeBuilder<CoinsGenerator>& b) {
    b.field("rangeX", &CoinsGenerator::rangeX)
        .field("rangeZ", &CoinsGenerator::rangeZ)
        .field("minTime", &CoinsGenerator::minTime)
        .field("maxTime", &CoinsGenerator::maxTime)
        .field("timer", &CoinsGenerator::timer)
        .field("coin", &CoinsGenerator::coin)
        .validate(&CoinsGenerator::check);
}

void CoinsGenerator::awake() { coin = runtime().find("coin"); }

void CoinsGenerator::start() {
    const int32_t luck = keys::heldTo(runtime().prefs(), keys::Lucky, keys::LuckyTop);
    // Luck 0 leaves the default 5 seconds; luck 5 divides by 1.5 and gives about 3.33. The cast
    // keeps the tenths that integer division would drop.
    maxTime = maxTime / (static_cast<float>(luck) / 10.0f + 1.0f);
    timer = runtime().random().range(minTime, maxTime);
}

void CoinsGenerator::update() {
    // timer goes in by reference: the step counts this field down and refills it after a spawn.
    spawnStep(runtime(), *object(), coin.get(), {rangeX, rangeZ, minTime, maxTime}, timer, "coin");
}

void CoinsGenerator::check(const ValidateContext& ctx, std::vector<std::string>& problems) const {
    checkSpawnTemplate(ctx, "coin", problems);
    // The name is checked only outside prefabs, on the object as it is placed in a scene.
    if (!ctx.prefab && object()->name != "CoinsGenerator")
        problems.push_back("the coin spawner sits on \"" + object()->name +
                           "\"; the schedule switches it on only on \"CoinsGenerator\"");
}

ORC_COMPONENT(CoinsGenerator, "CoinsGenerator")

} // namespace orc
