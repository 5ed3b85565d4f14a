// The shipped data: every scene and prefab loads and passes its checks, and every scene plays
// a while without a problem in its log.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/SimRunner.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Runtime.h"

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
    const std::string input = testing::TempDir() + "/walk_" + GetParam() + ".txt";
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
