#pragma once
// The spawn step that the coin and key spawners share.
#include <string>
#include <vector>

#include "engine/core/Registry.h"

namespace orc {

class Runtime;
class Object;

/// One spawner's settings and countdown, as its behaviour keeps them in its fields.
struct SpawnArea {
    float rangeX = 0.0f;  ///< Half-width along the spawner's local x.
    float rangeZ = 0.0f;  ///< Half-depth along the spawner's local z.
    float minTime = 0.0f; ///< Shortest interval, seconds.
    float maxTime = 0.0f; ///< Longest interval, seconds.
};

/// Counts `timer` down by the frame time; when it runs out, copies `source` to a random point
/// of the area below `spawner`, switches the copy's `OnCoin` on, names it `name` and draws the
/// next interval. Returns the copy, or null when nothing was spawned (no template: nothing).
Object* spawnStep(Runtime& rt, Object& spawner, Object* source, const SpawnArea& area, float& timer,
                  const std::string& name);

/// Problems with a spawner's template `name` for `--validate`.
void checkSpawnTemplate(const ValidateContext& ctx, const std::string& name, std::vector<std::string>& problems);

} // namespace orc
