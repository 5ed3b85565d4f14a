#pragma once
// Scene and prefab files: reading them into object trees, and checking them.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/SceneSource.h"

namespace orc {

class Object;
class Runtime;

/// True for a plain scene name: letters, digits and "_" only, never a path.
bool isValidSceneName(const std::string& name);
/// Builds the objects of `<dataDir>/scenes/<name>.json`. Nothing is half-built: on any problem
/// the result is one message naming the file and the place in it.
BuiltScene buildSceneFromFile(Runtime& runtime, const std::string& name);
/// Reads and parses `<dataDir>/scenes/<name>.json` ahead, so that the next build of that scene
/// only builds (a page spreads its start-up over frames so). False, with nothing kept, when the
/// file cannot be read or parsed: the build then reports it as it would have.
bool prepareSceneFile(const std::string& dataDir, const std::string& name);
/// Builds objects from scene JSON text; `fileLabel` names it in messages.
BuiltScene buildSceneFromText(Runtime& runtime, const std::string& text, const std::string& fileLabel);
/// Checks every scene and prefab of `dataDir`: each file loads, each reference resolves, each
/// component passes its own checks. One line per problem; empty when all is well.
std::vector<std::string> validateData(Runtime& runtime, const std::string& dataDir);

} // namespace orc
