// Hops over the whole-number grid of the ground, every frame.
#include "game/level/HeroRandomPos.h"

#include <cmath>
#include <set>

#include "tests/TestKit.h"

namespace orc {
namespace {

using test::Level;

TEST(HeroRandomPos, CoversTheTwelveByEightGridAndNothingElse) {
    Level l({{"5", "level_placement"}}, "5");
    std::set<std::pair<int, int>> spots;
    // Hops over 96 spots average about 31 visits each, so a spot left out points to a short range
    // and not to bad luck.
    for (int i = 0; i < 3000; ++i) {
        l.frames(1);
        const Vec3 p = l.find("Hopper")->transform().position();
        ASSERT_EQ(p.x, std::round(p.x));
        ASSERT_EQ(p.z, std::round(p.z));
        ASSERT_GE(p.x, -6.0f);
        ASSERT_LE(p.x, 5.0f);
        ASSERT_GE(p.z, -4.0f);
        ASSERT_LE(p.z, 3.0f);
        ASSERT_EQ(p.y, 2.0f);
        spots.insert({static_cast<int>(p.x), static_cast<int>(p.z)});
    }
    // x has 12 values from -6 to 5 and z has 8 from -4 to 3, which makes 96.
    EXPECT_EQ(spots.size(), 96u);
}

} // namespace
} // namespace orc
