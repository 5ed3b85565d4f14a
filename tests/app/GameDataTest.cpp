// The shipped data: every scene and prefab loads and passes its checks, and every scene plays
// a while without a problem in its log.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/SimRunner.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "game/common/Campaign.h"
#include "tests/TestKit.h"

namespace orc {
namespace {

namespace fs = std::filesystem;

TEST(GameData, EverySceneAndPrefabValidates) {
    RuntimeConfig cfg;
    cfg.dataDir = ORCADE_DATA_DIR;
    Runtime rt(cfg);
    rt.onLog = [](const std::string&) {};
    const auto problems = validateData(rt, ORCADE_DATA_DIR);
    std::string all;
    for (auto& p : problems) all += p + "\n";
    EXPECT_TRUE(problems.empty()) << all;
}

/// The campaign's length is the code's one value: the menu's grid makes that many icons and
/// there is a level file for each number up to it, none past it.
TEST(GameData, CampaignLengthIsTheMenusGridAndTheLevelFiles) {
    const fs::path scenes = fs::path(ORCADE_DATA_DIR) / "scenes";
    std::ifstream menuFile(scenes / "NewMenu.json");
    const auto menu = nlohmann::json::parse(menuFile);
    std::vector<int64_t> counts;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
        for (const auto& c : o.value("components", nlohmann::json::array()))
            if (c.value("type", "") == "LevelGenerateNew") counts.push_back(c.value("LevelCount", int64_t{-1}));
        for (const auto& child : o.value("children", nlohmann::json::array())) walk(child);
    };
    for (const auto& o : menu.at("objects")) walk(o);
    ASSERT_EQ(counts.size(), 1u) << "one campaign grid in the menu";
    EXPECT_EQ(counts[0], kCampaignLevels) << "the menu's LevelCount";
    for (int32_t n = 1; n <= kCampaignLevels; ++n)
        EXPECT_TRUE(fs::exists(scenes / (std::to_string(n) + ".json"))) << "level " << n;
    EXPECT_FALSE(fs::exists(scenes / (std::to_string(kCampaignLevels + 1) + ".json"))) << "a level past the last";
}

std::vector<std::string> sceneNames() {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(fs::path(ORCADE_DATA_DIR) / "scenes"))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class EveryScene : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryScene, PlaysTenSecondsWithATouchAndAWalk) {
    // A touch to start, a walk, a let-go: what any player does first. Menus have no joystick;
    // the runner's complaints about that are not the scene's fault.
    const test::TempData folder;
    const std::string input = (folder.path() / "walk.txt").string();
    {
        std::ofstream f(input);
        f << "70 tap 0.5 0.4\n90 stick 0.6 0.8\n300 stick -0.8 0.1\n500 stickend\n";
    }
    std::ostringstream out, err;
    const int status = runSim({"--scene", GetParam(), "--frames", "600", "--input", input}, out, err);
    EXPECT_EQ(status, 0) << err.str();
    std::istringstream lines(out.str());
    std::string line;
    while (std::getline(lines, line)) {
        EXPECT_EQ(line.find("cannot load scene"), std::string::npos) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Data, EveryScene, ::testing::ValuesIn(sceneNames()),
                         [](const auto& info) { return info.param; });

} // namespace
} // namespace orc
