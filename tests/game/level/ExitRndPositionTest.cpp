// The gate goes to one of the prepared spots, with its turn.
#include "game/level/ExitRndPosition.h"

#include <cmath>
#include <map>

#include "tests/game/level/LevelTestKit.h"

namespace orc {
namespace {

using test::Level;

/// The spot number the gate stands on (its x), or 0.
int spotOfGate(Level& l) { return static_cast<int>(std::lround(l.find("Wagon_gate1")->transform().position().x)); }

TEST(ExitRndPosition, EachSpotUpToMaxPointAboutEquallyOftenAndNeverBeyond) {
    Level l({{"5", "level_placement"}}, "5");
    std::map<int, int> seen;
    for (int i = 0; i < 400; ++i) {
        l.rt->loadScene("5");
        l.frames(1);
        ++seen[spotOfGate(l)];
    }
    for (int spot = 1; spot <= 4; ++spot) {
        EXPECT_GT(seen[spot], 60) << spot;
        EXPECT_LT(seen[spot], 140) << spot;
    }
    EXPECT_EQ(seen.count(5), 0u);
    EXPECT_EQ(seen.count(0), 0u);
}

TEST(ExitRndPosition, OneSpotIsAlwaysPointOneAndTheGateTakesItsTurn) {
    Level l({{"5", "level_placement", {{"\"maxPoint\": 4", "\"maxPoint\": 1"}}}}, "5");
    for (int i = 0; i < 20; ++i) {
        l.rt->loadScene("5");
        l.frames(1);
        const Transform& gate = l.find("Wagon_gate1")->transform();
        EXPECT_LT(glm::length(gate.position() - Vec3(1, 0, 10)), 1e-4f);
        EXPECT_NEAR(gate.eulerAngles().y, 10.0f, 1e-3f);
    }
}

TEST(ExitRndPosition, NoGateNoSpotNoTrouble) {
    Level l({{"5", "level_placement", {{"\"Wagon_gate1\"", "\"Other_gate\""}, {"\"point1\"", "\"spot1\""}}}}, "5");
    l.frames(2);
    SUCCEED();
}

} // namespace
} // namespace orc
