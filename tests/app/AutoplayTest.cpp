// orcade-sim --autoplay: where the bot steers, and a bot's run through a small level.
#include <gtest/gtest.h>

#include <sstream>

#include "app/Autoplay.h"
#include "app/SimRunner.h"
#include "tests/TestKit.h"

namespace orc::test {
namespace {

struct SteerCase {
    const char* name;
    Autoplay::View view;
    Vec2 roughly;    ///< Expected direction (unit), or zero for standing still.
    float within;    ///< Largest angle off it, degrees.
};

class Steering : public ::testing::TestWithParam<SteerCase> {};

TEST_P(Steering, HeadsForPickupsAndAwayFromHarm) {
    const SteerCase& c = GetParam();
    const Vec2 d = Autoplay::steer(c.view);
    if (glm::length(c.roughly) == 0.0f) {
        EXPECT_EQ(d, Vec2(0.0f)) << c.name;
        return;
    }
    ASSERT_NEAR(glm::length(d), 1.0f, 1e-4f) << c.name;
    const float angle = glm::degrees(std::acos(glm::clamp(glm::dot(d, glm::normalize(c.roughly)), -1.0f, 1.0f)));
    EXPECT_LE(angle, c.within) << c.name << ": went " << d.x << " " << d.y;
}

Autoplay::View at(Vec2 hero, std::vector<Vec2> keys, std::vector<Vec2> coins = {}, std::vector<Vec2> bullets = {},
                  std::vector<Vec2> mines = {}) {
    Autoplay::View v;
    v.hero = hero;
    v.keys = std::move(keys);
    v.coins = std::move(coins);
    v.bullets = std::move(bullets);
    v.mines = std::move(mines);
    return v;
}

INSTANTIATE_TEST_SUITE_P(
    App, Steering,
    ::testing::Values(
        SteerCase{"nothing to do", at({0, 0}, {}), {0, 0}, 0},
        SteerCase{"the nearest key", at({1, 1}, {{1, 9}, {1, -3}}), {0, -1}, 0.1f},
        SteerCase{"a key before a coin about as near", at({0, 0}, {{5, 0}}, {{0, 4}}), {1, 0}, 0.1f},
        SteerCase{"a coin much nearer than the key", at({0, 0}, {{10, 0}}, {{0, 2}}), {0, 1}, 0.1f},
        SteerCase{"standing on the key", at({2, 2}, {{2, 2}}), {0, 0}, 0},
        // A shot close on the left pushes the walk to the right of the key's line.
        SteerCase{"a shot beside the way", at({0, 0}, {{0, 10}}, {}, {{-0.5f, 0.5f}}), {1, 0}, 30.0f},
        SteerCase{"a shot with no goal", at({0, 0}, {}, {}, {{0, 1}}), {0, -1}, 0.1f},
        SteerCase{"a far shot changes nothing", at({0, 0}, {{0, 10}}, {}, {{3.5f, 0}}), {0, 1}, 0.1f},
        SteerCase{"a mine in the way", at({0, 0}, {{0, 10}}, {}, {}, {{0.3f, 0.8f}}), {-1, 0}, 60.0f}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (auto& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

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

TEST(Autoplay, WalksToTheKeyWinsAndReportsTheRun) {
    TempData data;
    data.scene("1", fixtureText("rt_autoplay"));
    int status = 0;
    auto lines = simLines({"--data", data.str(), "--scene", "1", "--frames", "420", "--autoplay", "--dump-at", "1,45",
                           "--only", "Hero"},
                          status);
    ASSERT_EQ(status, 0);
    std::vector<Vec2> hero;
    std::vector<Json> results;
    for (auto& j : lines) {
        if (j.contains("dump")) {
            auto p = j["dump"]["objects"][0]["position"];
            hero.emplace_back(p[0].get<float>(), p[2].get<float>());
        }
        if (j.contains("result")) results.push_back(j);
    }
    ASSERT_EQ(hero.size(), 2u);
    const Vec2 key(4, 6);
    EXPECT_LT(glm::length(key - hero[1]), glm::length(key - hero[0]) - 2.0f) << "three quarters of a second toward the key";
    ASSERT_EQ(results.size(), 1u) << "one result for one run";
    const Json& r = results[0]["result"];
    EXPECT_EQ(r["won"], true);
    EXPECT_EQ(r["keys"], 1);
    EXPECT_EQ(r["coins"], 0);
    EXPECT_GT(r["time"].get<double>(), 1.0);
    EXPECT_LT(results[0]["frame"].get<int>(), 420);
}

TEST(Autoplay, ADeathEndsTheRunLost) {
    TempData data;
    // A shot right where the hero stands: nothing to steer round.
    std::string level = fixtureText("rt_autoplay");
    const std::string shot = "\"position\": [-9, 0, -9]";
    level.replace(level.find(shot), shot.size(), "\"position\": [0, 0.5, 0]");
    data.scene("1", level);
    int status = 0;
    auto lines = simLines({"--data", data.str(), "--scene", "1", "--frames", "60", "--autoplay"}, status);
    ASSERT_EQ(status, 0);
    std::vector<Json> results;
    for (auto& j : lines)
        if (j.contains("result")) results.push_back(j["result"]);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["won"], false);
    EXPECT_EQ(results[0]["keys"], 0);
}

TEST(Autoplay, OutsideALevelItNeitherTapsNorReports) {
    TempData data;
    data.scene("menu", R"({"objects": [{"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})");
    int status = 0;
    auto lines = simLines({"--data", data.str(), "--scene", "menu", "--frames", "30", "--autoplay"}, status);
    ASSERT_EQ(status, 0);
    for (auto& j : lines) {
        EXPECT_FALSE(j.contains("result")) << j;
        EXPECT_FALSE(j.contains("error")) << j;
    }
}

} // namespace
} // namespace orc::test
