// The game's own scenes: the controllers where they belong, end to end through orcade-sim.
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "app/SimRunner.h"
#include "tests/TestKit.h"

namespace orc::test {
namespace {

/// Output lines of a run of the game's data from the start-up scene with `input`.
std::vector<nlohmann::json> play(const std::string& input, int frames, const std::vector<std::string>& more = {}) {
    AdDataDir scratch({}, "");
    const std::string script = scratch.str() + "/input.txt";
    std::ofstream(script) << input;
    std::vector<std::string> args = {"--scene", "start", "--frames", std::to_string(frames), "--input", script};
    args.insert(args.end(), more.begin(), more.end());
    std::ostringstream out, err;
    EXPECT_EQ(runSim(args, out, err), 0) << err.str();
    std::vector<nlohmann::json> lines;
    std::istringstream in(out.str());
    for (std::string l; std::getline(in, l);) {
        auto j = nlohmann::json::parse(l);
        if (!j.contains("log")) lines.push_back(std::move(j));
    }
    return lines;
}

bool has(const std::vector<nlohmann::json>& lines, const std::string& key) {
    for (const auto& l : lines)
        if (l.contains(key)) return true;
    return false;
}

TEST(GameAds, TheRewardedBonusShowsAVideoWhoseRewardMovesCallAd1) {
    const auto lines = play("90 tapobj Rewarded\n", 500, {"--dump-final", "--only", "CallAd1"});
    std::vector<std::string> kinds;
    for (const auto& l : lines)
        if (l.contains("ad")) kinds.push_back(l["ad"]);
    EXPECT_EQ(kinds, std::vector<std::string>{"rewarded"});
    EXPECT_TRUE(has(lines, "reward"));
    const auto& dump = lines.back()["dump"];
    ASSERT_EQ(dump["objects"].size(), 1u);
    EXPECT_EQ(dump["objects"][0]["position"], nlohmann::json::parse("[0, 0, 1]"));
    EXPECT_EQ(dump["objects"][0]["components"][0]["type"], "CallAd");
    EXPECT_FALSE(dump["objects"][0]["components"][0].contains("appId")) << "identifiers stay out of dumps";
}

TEST(GameAds, QuittingFromTheMenuFindsNoCallAdAndQuitsWithoutAnAdvert) {
    // The menu's own controller removed its object in its first frame, so the quit's request
    // goes nowhere.
    const auto lines = play("60 tapobj exit\n", 400);
    EXPECT_TRUE(has(lines, "quit"));
    EXPECT_FALSE(has(lines, "ad"));
}

} // namespace
} // namespace orc::test
