#pragma once
// The world as JSON: what `orcade-sim --dump-*` prints.
#include <string>
#include <vector>

#include "engine/core/Registry.h"

namespace orc {

class Runtime;

/// Scene, clock, time scale, volume, every object in scene order (or those named in `only`)
/// with its components' declared fields, and the stored preferences.
Json dumpWorld(Runtime& runtime, const std::vector<std::string>& only = {});
/// One component's "type", "enabled" and declared fields.
Json dumpComponent(const Component& component);

} // namespace orc
