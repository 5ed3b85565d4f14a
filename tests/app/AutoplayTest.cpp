// --autoplay: the bot's runs through small levels: walking round a wall, stepping out of a
// shot's way, starting a survival level as a player does, and the same run for the same seed.
#include <gtest/gtest.h>

#include <sstream>

#include "app/SimRunner.h"
#include "engine/core/Registry.h"
#include "tests/TestKit.h"

namespace orc::test {
namespace {

// Runs the simulator inside the test process, puts its exit status in `status` and parses its
// stdout, one JSON value to a line. Text on stderr is recorded as a failure, but the function goes
// on, so callers still get the lines. A line that is not JSON makes `Json::parse` throw, which
// ends the test.
std::vector<Json> simLines(const std::vector<std::string>& args, int& status) {
    std::ostringstream out, err;
    status = runSim(args, out, err);
    EXPECT_TRUE(err.str().empty()) << err.str();
    std::vector<Json> lines;
    std::istringstream in(out.str());
    std::string l;
    while (std::getline(in, l)) lines.push_back(Json::parse(l));
    return lines;
}

// Copies the whole line, not just its "result" part, so a caller can still read what stands beside
// it, such as "frame". An empty list means the run never reported.
std::vector<Json> resultsOf(const std::vector<Json>& lines) {
    std::vector<Json> results;
    for (auto& j : lines)
        if (j.contains("result")) results.push_back(j);
    return results;
}

// Goes by the exact log text. The tests that expect no death rest on it: were the game to log
// other words, this would return false for a dead hero too.
bool died(const std::vector<Json>& lines) {
    for (auto& j : lines)
        if (j.contains("log") && j["log"] == "Im DIE") return true;
    return false;
}

/// The world positions of `name` in the dumps, in frame order.
std::vector<Vec2> positionsOf(const std::vector<Json>& lines, const std::string& name) {
    // Takes elements 0 and 2 of the position, so the `y` of each Vec2 is the world's z. A dump
    // without the object adds nothing and two objects of one name add two entries, which is why
    // callers check the size before they index.
    std::vector<Vec2> at;
    for (auto& j : lines)
        if (j.contains("dump"))
            for (auto& o : j["dump"]["objects"])
                if (o["name"] == name) at.emplace_back(o["position"][0].get<float>(), o["position"][2].get<float>());
    return at;
}

/// The lines of a bot's run through the fixture scene `fixture`, loaded as scene "1", with `args`.
std::vector<Json> playFixture(const std::string& fixture, const std::vector<std::string>& args) {
    TempData data;
    data.scene("1", fixtureText(fixture));
    std::vector<std::string> all{"--data", data.str(), "--scene", "1"};
    all.insert(all.end(), args.begin(), args.end());
    int status = 0;
    auto lines = simLines(all, status);
    // Googletest's ASSERT macros need a function that returns void, so a bad status is only
    // recorded here. The callers' own size checks then stop them before they index into lines that
    // never came.
    EXPECT_EQ(status, 0) << fixture;
    return lines;
}

TEST(Autoplay, WalksToTheKeyWinsAndReportsTheRun) {
    auto lines = playFixture("rt_autoplay", {"--frames", "420", "--autoplay", "--dump-at", "1,45", "--only", "Hero"});
    const std::vector<Vec2> hero = positionsOf(lines, "Hero");
    ASSERT_EQ(hero.size(), 2u);
    const Vec2 key(4, 6);
    // The dumps are 44 frames apart, and in that time he must come more than 2 units nearer. From
    // the origin, for example, the key is sqrt(16 + 36) = 7.2 units away, so frame 45 has to find
    // him within 5.2.
    EXPECT_LT(glm::length(key - hero[1]), glm::length(key - hero[0]) - 2.0f)
        << "three quarters of a second toward the key";
    const auto results = resultsOf(lines);
    ASSERT_EQ(results.size(), 1u) << "one result for one run";
    const Json& r = results[0]["result"];
    EXPECT_EQ(r["won"], true);
    EXPECT_EQ(r["keys"], 1);
    EXPECT_EQ(r["coins"], 0);
    EXPECT_GT(r["time"].get<double>(), 1.0);
    // A frame below the 420 asked for shows that the result came during the run and not with its
    // last frame.
    EXPECT_LT(results[0]["frame"].get<int>(), 420);
}

TEST(Autoplay, WalksRoundAWallToTheKeyBehindIt) {
    auto lines = playFixture("bot_wall", {"--frames", "600", "--autoplay", "--dump-at", "60,120", "--only", "Hero"});
    const auto results = resultsOf(lines);
    ASSERT_EQ(results.size(), 1u) << "straight at the key, the wall would hold him for good";
    EXPECT_EQ(results[0]["result"]["won"], true);
    // Round one end of the wall (x -3..3), not pressed against its middle.
    const std::vector<Vec2> hero = positionsOf(lines, "Hero");
    ASSERT_EQ(hero.size(), 2u);
    // The absolute value accepts either end of the wall. 1.5 is half way from its middle to an end
    // at 3, so a hero stuck against the middle fails.
    EXPECT_GT(std::abs(hero[0].x), 1.5f) << "a second in he is on his way round an end";
}

TEST(Autoplay, StepsOutOfTheWayOfAShot) {
    // A skilled player; a novice may well walk into it, as a first-time player sees it late.
    auto lines = playFixture("bot_shot", {"--frames", "900", "--autoplay", "skilled"});
    EXPECT_FALSE(died(lines)) << "the shot down the way to the key is side-stepped";
    const auto results = resultsOf(lines);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["result"]["won"], true);
}

TEST(Autoplay, StartsASurvivalLevelAsAPlayerDoesAndKeepsMoving) {
    TempData data;
    data.scene("Survival1", fixtureText("bot_survival"));
    int status = 0;
    // The level takes a start touch one second in (frame 60): a touch before is lost.
    auto lines = simLines({"--data", data.str(), "--scene", "Survival1", "--frames", "600", "--autoplay", "--dump-at",
                           "60,150,600", "--only", "Hero,CameraPoint"},
                          status);
    ASSERT_EQ(status, 0);
    // One START flag for each dump, in frame order: 60, 150 and 600. It is read from the GameLogic
    // component on CameraPoint, so `--only` has to let that object through as well as Hero.
    std::vector<bool> started;
    for (auto& j : lines)
        if (j.contains("dump"))
            for (auto& o : j["dump"]["objects"])
                if (o["name"] == "CameraPoint")
                    for (auto& c : o["components"])
                        if (c["type"] == "GameLogic") started.push_back(c["START"].get<bool>());
    ASSERT_EQ(started.size(), 3u);
    EXPECT_FALSE(started[0]) << "no touch before the level takes one";
    EXPECT_TRUE(started[1]) << "started once it could be";
    const std::vector<Vec2> hero = positionsOf(lines, "Hero");
    ASSERT_EQ(hero.size(), 3u);
    // Compares frame 60 with frame 600, so it measures how far he ended from where he was, not how
    // far he walked in between.
    EXPECT_GT(glm::length(hero[2] - hero[0]), 1.0f) << "no keys to walk to, and still he moves";
    EXPECT_FALSE(died(lines)) << "a tower firing once a second is dodged for ten seconds";
}

TEST(Autoplay, TheSameSeedPlaysTheSameRun) {
    TempData data;
    data.scene("Survival1", fixtureText("bot_survival"));
    // Every run shares the one data folder, so two runs differ only by skill and seed. What is
    // compared is the hero's place at four frames, not the whole output.
    auto run = [&](const char* skill, const char* seed) {
        int status = 0;
        auto lines = simLines({"--data", data.str(), "--scene", "Survival1", "--frames", "480", "--seed", seed,
                               "--autoplay", skill, "--dump-at", "120,240,360,480", "--only", "Hero"},
                              status);
        EXPECT_EQ(status, 0);
        return positionsOf(lines, "Hero");
    };
    for (const char* skill : {"skilled", "novice"}) {
        const auto first = run(skill, "7");
        // Needed before the comparison below: two runs that dumped nothing would give two empty
        // lists, which are equal.
        ASSERT_EQ(first.size(), 4u);
        EXPECT_EQ(first, run(skill, "7")) << skill;
    }
    // A novice's loose aim comes from the bot's own draws, which follow the run's --seed.
    EXPECT_NE(run("novice", "7"), run("novice", "8"));
}

TEST(Autoplay, ADeathEndsTheRunLost) {
    TempData data;
    // A shot right where the hero stands: nothing to steer round.
    std::string level = fixtureText("rt_autoplay");
    // The text must match the fixture to the letter. If it is not there, `find` gives npos and
    // `replace` throws std::out_of_range, so a changed fixture ends the test instead of quietly
    // running with the shot somewhere else.
    const std::string shot = "\"position\": [-9, 0, -9]";
    level.replace(level.find(shot), shot.size(), "\"position\": [0, 0.5, 0]");
    data.scene("1", level);
    int status = 0;
    auto lines = simLines({"--data", data.str(), "--scene", "1", "--frames", "60", "--autoplay"}, status);
    ASSERT_EQ(status, 0);
    const auto results = resultsOf(lines);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["result"]["won"], false);
    EXPECT_EQ(results[0]["result"]["keys"], 0);
}

TEST(Autoplay, OutsideALevelItNeitherTapsNorReports) {
    TempData data;
    data.scene("menu",
               R"({"objects": [{"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})");
    int status = 0;
    auto lines = simLines({"--data", data.str(), "--scene", "menu", "--frames", "30", "--autoplay"}, status);
    ASSERT_EQ(status, 0);
    for (auto& j : lines) {
        EXPECT_FALSE(j.contains("result")) << j;
        EXPECT_FALSE(j.contains("error")) << j;
    }
}

// Arguments put after the common ones, and the exit status they should give.
struct FlagCase {
    std::vector<std::string> args;
    int status;
};

TEST(Autoplay, TakesAnOptionalSkill) {
    TempData data;
    data.scene("menu", R"({"objects": [{"name": "Main Camera"}]})");
    // As the skill may be left out, the word after `--autoplay` has to be told from the next flag:
    // in `--autoplay --frames 2` the run still gets its frames, while `expert` is neither a flag
    // nor a known skill and ends with status 2.
    for (const FlagCase& c :
         {FlagCase{{"--autoplay", "novice"}, 0}, FlagCase{{"--autoplay", "skilled"}, 0}, FlagCase{{"--autoplay"}, 0},
          FlagCase{{"--autoplay", "--frames", "2"}, 0}, FlagCase{{"--autoplay", "expert"}, 2}}) {
        std::vector<std::string> args{"--data", data.str(), "--scene", "menu", "--frames", "2"};
        // Added last, so that a bare `--autoplay` really is the end of the command line, with no
        // word after it to look at.
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::ostringstream out, err;
        // Calls runSim directly, since simLines takes any text on stderr for a failure and one of
        // these cases is meant to be refused.
        EXPECT_EQ(runSim(args, out, err), c.status) << c.args.back();
    }
}

} // namespace
} // namespace orc::test
