#pragma once
// The game's page in the app store, a deployment setting kept in data/deployment.json.
#include <optional>
#include <string>

namespace orc {

class Runtime;

/// The "storePageUrl" of `<dataDir>/deployment.json` when it is an http or https address.
/// A missing or unreadable file, a missing key or any other address gives none and one log
/// line; the address itself is never logged.
std::optional<std::string> storePageUrl(Runtime& runtime);

} // namespace orc
