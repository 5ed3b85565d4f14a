// Adverts in headless runs: the ad and reward lines, cards that close themselves, taps they
// take, and a run without a usable deployment.
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "app/SimRunner.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"
#include "tests/TestKit.h"

namespace orc::test {

/// Moves an object to `to` once the game clock reaches `at`: a stand-in for the game's requests.
class AdSignal : public Behaviour {
public:
    float at = 0.0f;                ///< Game time of the signal.
    Vec3 to{0.0f};                  ///< Position written.
    std::string target = "CallAd1"; ///< Object moved.
    bool sent = false;              ///< Done.
    static void declare(TypeBuilder<AdSignal>& b) {
        b.field("at", &AdSignal::at)
            .field("to", &AdSignal::to)
            .field("target", &AdSignal::target)
            .field("sent", &AdSignal::sent);
    }
    void update() override {
        if (sent || runtime().time() < at) return;
        sent = true;
        if (Object* o = runtime().find(target)) o->transform().setPosition(to);
    }
};
ORC_COMPONENT(AdSignal, "test_AdSignal")

namespace {

/// The output lines of a run, parsed.
std::vector<nlohmann::json> run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    EXPECT_EQ(runSim(args, out, err), 0) << err.str();
    std::vector<nlohmann::json> lines;
    std::istringstream in(out.str());
    for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
    return lines;
}

std::vector<nlohmann::json> withKey(const std::vector<nlohmann::json>& lines, const std::string& key) {
    std::vector<nlohmann::json> out;
    for (const auto& l : lines)
        if (l.contains(key)) out.push_back(l);
    return out;
}

TEST(SimAds, WritesAdAndRewardLinesAndKeepsIdentifiersOut) {
    AdDataDir data({{"signals", "ads_signals"}}, "ads_deployment");
    std::ostringstream out, err;
    ASSERT_EQ(runSim({"--scene", "signals", "--data", data.str(), "--frames", "700", "--dump-final"}, out, err), 0)
        << err.str();
    EXPECT_EQ(out.str().find("secret"), std::string::npos) << "an identifier reached the output";

    const auto lines = run({"--scene", "signals", "--data", data.str(), "--frames", "700"});
    const auto ads = withKey(lines, "ad");
    ASSERT_EQ(ads.size(), 2u);
    // Requests just before 2 s and 5 s of game time (the interstitial has closed itself by then),
    // written in frames 120 and 300 after CallAd1's frame step, so answered in the next frame.
    EXPECT_EQ(ads[0], nlohmann::json::parse(R"({"frame":121,"ad":"interstitial"})"));
    EXPECT_EQ(ads[1], nlohmann::json::parse(R"({"frame":301,"ad":"rewarded"})"));
    const auto rewards = withKey(lines, "reward");
    ASSERT_EQ(rewards.size(), 1u);
    // Five seconds of real time after the show, at the start of the frame it falls in.
    EXPECT_EQ(rewards[0], nlohmann::json::parse(R"({"frame":602,"reward":true})"));
    EXPECT_TRUE(withKey(lines, "log").empty());
}

TEST(SimAds, ACardTakesTheTapsWhileItIsUp) {
    // The taps land on the interstitial (frames 121..240) and are lost to the game; the one
    // after it closed reaches the game, where ads_go shows its interstitial on a tap.
    AdDataDir data({{"signals", "ads_signals"}}, "ads_deployment");
    {
        std::ofstream(data.str() + "/scenes/both.json") << R"({"format": 1, "objects": [
            {"name": "CallAd1", "components": [{"type": "CallAd"}]},
            {"name": "signals", "components": [{"type": "test_AdSignal", "at": 1.99, "to": [0, 1, 0]}]},
            {"name": "banner", "components": [{"type": "ads_go"}]}]})";
        std::ofstream(data.str() + "/taps.txt") << "130 tap 0.5 0.5\n200 tap 0.9 0.06\n260 tap 0.5 0.5\n";
    }
    const auto lines =
        run({"--scene", "both", "--data", data.str(), "--frames", "300", "--input", data.str() + "/taps.txt"});
    const auto ads = withKey(lines, "ad");
    ASSERT_EQ(ads.size(), 3u);
    EXPECT_EQ(ads[0]["ad"], "banner");
    EXPECT_EQ(ads[1], nlohmann::json::parse(R"({"frame":121,"ad":"interstitial"})"));
    EXPECT_EQ(ads[2], nlohmann::json::parse(R"({"frame":260,"ad":"interstitial"})"));
}

TEST(SimAds, WithoutADeploymentThereAreNoAdvertsAndOneLogLine) {
    AdDataDir data({{"signals", "ads_signals"}}, "");
    const auto lines =
        run({"--scene", "signals", "--data", data.str(), "--frames", "700", "--dump-final", "--only", "CallAd1"});
    EXPECT_TRUE(withKey(lines, "ad").empty());
    EXPECT_TRUE(withKey(lines, "reward").empty());
    const auto logs = withKey(lines, "log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0]["log"].get<std::string>().find("no adverts: cannot read"), 0u) << logs[0].dump();
    // The game plays on: both requests were used up and the controller is back at rest.
    const auto dump = withKey(lines, "dump").back()["dump"];
    ASSERT_EQ(dump["objects"].size(), 1u);
    EXPECT_EQ(dump["objects"][0]["position"], nlohmann::json::parse("[0, 0, 0]"));
}

} // namespace
} // namespace orc::test
