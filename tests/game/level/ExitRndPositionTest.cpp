// The gate goes to one of the prepared spots, with its turn.
#include "game/level/ExitRndPosition.h"

#include <cmath>
#include <map>

#include "tests/TestKit.h"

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

TEST(ExitRndPosition, WithoutTheGateOrItsSpotNothingMovesAndNothingComplains) {
    struct Missing {
        const char* name;
        test::Edits edits;
        const char* gate; ///< The gate-like object that must stay where the scene put it.
        bool gateFound;   ///< The behaviour still finds "Wagon_gate1".
    };
    const Missing cases[] = {
        {"no gate", {{"\"Wagon_gate1\"", "\"Other_gate\""}}, "Other_gate", false},
        // One spot to choose from, and it is not there.
        {"no spot", {{"\"maxPoint\": 4", "\"maxPoint\": 1"}, {"\"point1\"", "\"spot1\""}}, "Wagon_gate1", true},
    };
    for (const Missing& c : cases) {
        SCOPED_TRACE(c.name);
        Level l({{"5", "level_placement", c.edits}}, "5");
        l.frames(2);
        Object* gate = l.find(c.gate);
        ASSERT_NE(gate, nullptr);
        EXPECT_EQ(gate->transform().position(), Vec3(0.0f));
        EXPECT_NEAR(gate->transform().eulerAngles().y, 0.0f, 1e-3f);
        auto* rnd = static_cast<ExitRndPosition*>(findComponentOfType(l.find("Gate"), "ExitRndPosition"));
        ASSERT_NE(rnd, nullptr);
        EXPECT_EQ(rnd->gate.get() != nullptr, c.gateFound);
        EXPECT_EQ(l.logLines, std::vector<std::string>{}) << "no complaint in the log";
    }
}

} // namespace
} // namespace orc
