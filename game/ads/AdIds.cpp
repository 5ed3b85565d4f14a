#include "game/ads/AdIds.h"

#include <array>
#include <fstream>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

namespace orc {

namespace {

/// What a controller must find in its entry; any other identifier may be left out.
struct Needs {
    std::string_view controller; ///< Entry name under "ads".
    bool banner;                 ///< Shows a banner.
    bool rewarded;               ///< Shows rewarded videos.
};

// Every controller shows interstitials. CallAd declares a banner unit too but shows no banner,
// so a deployment need not give it one.
constexpr std::array<Needs, 2> kControllers = {{
    {"CallAd", false, true},
    {"ads_go", true, false},
}};

std::string deploymentPath(const std::string& dataDir) { return dataDir + "/deployment.json"; }

/// The "ads" object of the deployment file, or why there is none.
std::variant<nlohmann::json, std::string> readAds(const std::string& dataDir) {
    const std::string path = deploymentPath(dataDir);
    std::ifstream in(path);
    if (!in) return "cannot read " + path;
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return path + " is not a JSON object";
    auto ads = j.find("ads");
    if (ads == j.end() || !ads->is_object()) return path + " has no object \"ads\"";
    return *ads;
}

/// One identifier of an entry.
struct Key {
    const char* name;          ///< Key in the entry.
    bool needed;               ///< A missing key makes the entry unusable.
    std::string AdIds::*field; ///< Where it goes.
};

/// Reads one identifier; false when it is given but not a non-empty text, or missing and `needed`.
bool readId(const nlohmann::json& entry, const char* key, bool needed, std::string& out) {
    auto it = entry.find(key);
    if (it == entry.end()) return !needed;
    if (!it->is_string() || it->get_ref<const std::string&>().empty()) return false;
    out = it->get<std::string>();
    return true;
}

/// The identifiers of one controller entry, or the key that is wrong.
std::variant<AdIds, std::string> readEntry(const nlohmann::json& ads, const Needs& needs) {
    const std::string name(needs.controller);
    auto entry = ads.find(name);
    if (entry == ads.end() || !entry->is_object()) return "\"ads\" has no object \"" + name + "\"";
    AdIds ids;
    const Key keys[] = {
        {"app", true, &AdIds::app},
        {"banner", needs.banner, &AdIds::banner},
        {"interstitial", true, &AdIds::interstitial},
        {"rewarded", needs.rewarded, &AdIds::rewarded},
    };
    for (const auto& k : keys)
        if (!readId(*entry, k.name, k.needed, ids.*k.field))
            return "\"ads\".\"" + name + "\".\"" + k.name + "\" is not a non-empty text";
    return ids;
}

} // namespace

std::optional<AdIds> adIdsFor(const std::string& dataDir, const std::string& controller) {
    auto ads = readAds(dataDir);
    if (!std::holds_alternative<nlohmann::json>(ads)) return std::nullopt;
    for (const auto& needs : kControllers) {
        if (needs.controller != controller) continue;
        auto entry = readEntry(std::get<nlohmann::json>(ads), needs);
        if (auto ids = std::get_if<AdIds>(&entry)) return *ids;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> adDeploymentProblem(const std::string& dataDir) {
    auto ads = readAds(dataDir);
    if (auto why = std::get_if<std::string>(&ads)) return "no adverts: " + *why;
    for (const auto& needs : kControllers) {
        auto entry = readEntry(std::get<nlohmann::json>(ads), needs);
        if (auto why = std::get_if<std::string>(&entry))
            return "no adverts: " + *why + " in " + deploymentPath(dataDir);
    }
    return std::nullopt;
}

std::optional<std::string> interstitialObjectName(const std::string& dataDir) {
    auto ads = readAds(dataDir);
    auto j = std::get_if<nlohmann::json>(&ads);
    if (!j) return std::nullopt;
    auto it = j->find("interstitialObject");
    if (it == j->end() || !it->is_string() || it->get_ref<const std::string&>().empty()) return std::nullopt;
    return it->get<std::string>();
}

} // namespace orc
