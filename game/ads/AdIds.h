#pragma once
// The advertising identifiers of each advert controller: deployment settings, kept in
// data/deployment.json under "ads", never in code or scenes and never written to the log.
#include <optional>
#include <string>

namespace orc {

/// One controller's identifiers with the advertising service.
struct AdIds {
    std::string app;          ///< Application identifier.
    std::string banner;       ///< Banner unit.
    std::string interstitial; ///< Interstitial unit.
    std::string rewarded;     ///< Rewarded-video unit (empty for a controller that shows none).
};

/// The identifiers of `controller` ("CallAd", "ads_go") in `<dataDir>/deployment.json`; none
/// when the file, the controller's entry or one of its identifiers is missing or not a text.
/// Says nothing: `adDeploymentProblem` is the one place that reports a bad file.
std::optional<AdIds> adIdsFor(const std::string& dataDir, const std::string& controller);

/// Why `<dataDir>/deployment.json` gives no adverts, as one log line naming the file and the
/// key but never a value; none when every controller has its identifiers.
std::optional<std::string> adDeploymentProblem(const std::string& dataDir);

/// The name of the advertising service's interstitial object (`"ads": {"interstitialObject"}`),
/// if the deployment names one.
std::optional<std::string> interstitialObjectName(const std::string& dataDir);

} // namespace orc
