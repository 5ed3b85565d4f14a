// Level 1 as shipped, played headless: lost, won across two program runs, paused and restarted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/SimRunner.h"
#include "engine/core/Registry.h"
#include "tests/TestKit.h"

namespace orc {
namespace {

/// The JSON lines of one orcade-sim run.
std::vector<Json> sim(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int rc = runSim(args, out, err);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so
    // cannot sit in a function that returns one; a failed run still hands back the lines it
    // printed.
    EXPECT_EQ(rc, 0) << err.str();
    std::vector<Json> lines;
    std::istringstream in(out.str());
    for (std::string l; std::getline(in, l);) lines.push_back(Json::parse(l));
    return lines;
}

std::string inputFile(const test::TempData& folder, const std::string& name, const std::string& text) {
    const auto p = folder.path() / name;
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before its path reaches the simulator.
    std::ofstream(p) << text;
    return p.string();
}

// Finds an object by its full path. The pointer leads into `dump`, which must outlive it, and is
// null when no path matches, so callers assert before they dereference.
const Json* object(const Json& dump, const std::string& path) {
    for (auto& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

int logCount(const std::vector<Json>& lines, const std::string& text) {
    int n = 0;
    // `contains` comes first because reading a missing key of a const Json is not allowed. The
    // text must match whole, and each match adds 1.
    for (auto& l : lines) n += l.contains("log") && l["log"] == text;
    return n;
}

const std::string kCamera = "CameraPoint/Main Camera";

TEST(LevelOne, AHeroWhoStandsStillDiesOnceAndTheDefeatPanelComesUp) {
    const test::TempData folder;
    // One short touch starts the level, since play waits for a first touch. No drag follows, so
    // the hero stays where he is.
    const auto input = inputFile(folder, "still", "70 press 0.5 0.5\n75 release\n");
    auto lines = sim({"--scene", "1", "--frames", "3000", "--input", input, "--dump-final"});
    EXPECT_EQ(logCount(lines, "Im DIE"), 1);
    const Json& dump = lines.back()["dump"];
    const Json* defeat = object(dump, kCamera + "/Defeat");
    ASSERT_NE(defeat, nullptr);
    EXPECT_EQ((*defeat)["localPosition"][1], 0);
    const Json* hero = object(dump, "Hero");
    ASSERT_NE(hero, nullptr);
    // Death shows as a swap of components: Die is there and Control is gone.
    bool hasDie = false, hasControl = false;
    for (auto& c : (*hero)["components"]) {
        hasDie |= c["type"] == "Die";
        hasControl |= c["type"] == "Control";
    }
    EXPECT_TRUE(hasDie);
    EXPECT_FALSE(hasControl);
}

TEST(LevelOne, StoredResultsAddUpOverTwoRunsOfTheProgram) {
    const test::TempData folder;
    // Both passes of the loop open this one file, so the second run starts from the totals the
    // first one left.
    const auto store = folder.path() / "prefs.sqlite";
    int32_t coins = 0, level = 0;
    for (int run = 0; run < 2; ++run) {
        auto lines = sim({"--scene", "1", "--frames", "4000", "--autoplay", "--prefs", store.string(), "--seed",
                          std::to_string(run + 3), "--dump-final", "--only", "t_best_t"});
        const Json* result = nullptr;
        // The pointer leads into `lines`, which lives until the end of this pass.
        for (auto& l : lines)
            if (l.contains("result")) result = &l["result"];
        ASSERT_NE(result, nullptr) << "the run ended";
        const int32_t got = (*result)["coins"].get<int32_t>();
        if ((*result)["won"].get<bool>()) {
            coins += got;
            level = 1;
        } else {
            // A lost run pays half, rounded down by the integer division: 7 coins add 3. `level`
            // is left alone, so a loss after a win still expects 1.
            coins += got / 2;
        }
        const Json& prefs = lines.back()["dump"]["prefs"];
        EXPECT_EQ(prefs.value("coins", 0), coins) << "run " << run;
        EXPECT_EQ(prefs.value("level", 0), level) << "run " << run;
        EXPECT_FALSE(prefs.contains("timer")) << "a campaign level keeps no survival record";
    }
}

TEST(LevelOne, PauseFreezesTheLevelAndARestartFromThePausePlaysAtNormalSpeed) {
    const test::TempData folder;
    // Two pauses: the first ends with play, the second with a restart.
    const auto input = inputFile(folder, "pause",
                                 "60 press 0.5 0.5\n65 release\n"
                                 "100 tapobj b_pause\n"
                                 "160 tapobj MenuPause/b_play\n"
                                 "220 tapobj b_pause\n"
                                 "240 tapobj MenuPause/b_restart\n");
    // The dumps fall between the taps: 110 and 150 inside the first pause, 200 after play at 160,
    // 230 inside the second pause, 330 after the restart at 240.
    auto lines = sim(
        {"--scene", "1", "--frames", "330", "--input", input, "--dump-at", "110,150,200,230,330", "--only", "TIMER"});
    std::map<int, Json> dumps;
    int loads = 0;
    for (auto& l : lines) {
        if (l.contains("dump")) dumps[l["frame"].get<int>()] = l["dump"];
        if (l.contains("scene")) ++loads;
    }
    // Checked before the lookups below, because operator[] on the map would quietly insert an
    // empty dump for a frame that is absent.
    ASSERT_EQ(dumps.size(), 5u);
    EXPECT_EQ(dumps[110]["timeScale"], 0.0);
    EXPECT_EQ(dumps[150]["time"], dumps[110]["time"]) << "nothing moves in the pause";
    EXPECT_EQ(dumps[200]["timeScale"], 1.0);
    EXPECT_GT(dumps[200]["time"].get<double>(), dumps[150]["time"].get<double>());
    EXPECT_EQ(dumps[230]["timeScale"], 0.0);
    // One scene line comes from the first load and one from the restart.
    EXPECT_EQ(loads, 2) << "the restart reloaded the level";
    EXPECT_EQ(dumps[330]["timeScale"], 1.0);
    EXPECT_EQ(dumps[330]["scene"], "1");
}

} // namespace
} // namespace orc
