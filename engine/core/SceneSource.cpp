#include "engine/core/SceneSource.h"

namespace orc {

namespace {
// Constant-initialised, so it is null before any start-up registration runs.
SceneBuildFn gBuilder = nullptr;
} // namespace

bool setSceneBuilder(SceneBuildFn builder) {
    gBuilder = builder;
    return true;
}

SceneBuildFn sceneBuilder() { return gBuilder; }

} // namespace orc
