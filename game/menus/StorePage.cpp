/*
 * Reads one address from a JSON file in the data directory through a chain of checks, each of
 * which logs its reason and returns nothing on failure.
 */
#include "game/menus/StorePage.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"

namespace orc {

std::optional<std::string> storePageUrl(Runtime& runtime) {
    const std::string path = runtime.dataDir() + "/deployment.json";
    std::ifstream in(path);
    if (!in) {
        runtime.log("no store page: cannot read " + path);
        return std::nullopt;
    }
    // The last argument turns parse exceptions off, so malformed text comes back as a discarded
    // value for the test below.
    const auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        runtime.log("no store page: " + path + " is not a JSON object");
        return std::nullopt;
    }
    auto it = j.find("storePageUrl");
    // The type is tested first because get<std::string>() throws on a value that is not a string.
    if (it == j.end() || !it->is_string()) {
        runtime.log("no store page: " + path + " has no text \"storePageUrl\"");
        return std::nullopt;
    }
    std::string url = it->get<std::string>();
    if (!isWebAddress(url)) {
        runtime.log("no store page: \"storePageUrl\" in " + path + " is not an http or https address");
        return std::nullopt;
    }
    return url;
}

} // namespace orc
