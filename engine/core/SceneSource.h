#pragma once
// Where the runtime gets a scene's objects from by name. The core knows no file format: the scene
// files' loader (engine/assets) plugs its builder in as the program starts, as behaviour classes
// register themselves.
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace orc {

class Object;
class Runtime;

/// Top-level objects built from a file, not yet in the world; or the loader's message.
using BuiltScene = std::variant<std::vector<std::shared_ptr<Object>>, std::string>;
/// Builds scene `name` for `runtime`.
using SceneBuildFn = BuiltScene (*)(Runtime& runtime, const std::string& name);

/// Sets the builder `Runtime::loadScene` uses; returns true (for a registration at start-up).
bool setSceneBuilder(SceneBuildFn builder);
/// The builder set, or null when none is.
SceneBuildFn sceneBuilder();

} // namespace orc
