// The bot's planning: walking distances round solids, the harm each hazard does where and
// when, and the way it chooses through them.
#include <gtest/gtest.h>

#include <cmath>

#include "app/autoplay/Goals.h"
#include "app/autoplay/NavGrid.h"
#include "app/autoplay/Steering.h"
#include "app/autoplay/Threats.h"

namespace orc::test {
namespace {

using namespace orc::autoplay;

Footprint box(Vec2 centre, Vec2 size) {
    Footprint f;
    f.centre = centre;
    f.half = size * 0.5f;
    return f;
}

/// A fenced floor 12 x 12 round the origin, with `inside` standing on it.
NavGrid floorWith(std::vector<Footprint> inside) {
    // Each fence is 0.4 thick and centred 6.2 out, so its inner face lies at 6.0 and its outer one
    // at 6.4, within the grid's 6.5. At 12.8 long they overlap in the corners and leave no gap
    // there. `inside` is a copy, so the caller's list does not grow.
    inside.push_back(box({0, 6.2f}, {12.8f, 0.4f}));
    inside.push_back(box({0, -6.2f}, {12.8f, 0.4f}));
    inside.push_back(box({6.2f, 0}, {0.4f, 12.8f}));
    inside.push_back(box({-6.2f, 0}, {0.4f, 12.8f}));
    return NavGrid(inside, {-6.5f, -6.5f}, {6.5f, 6.5f}, 0.25f, 0.3f, 0.45f);
}

// A case gives a range, not one number, because the walk is measured over grid cells. When `most`
// is negative the case expects no way, and `least` is not looked at.
struct DistanceCase {
    const char* name;
    std::vector<Footprint> solids;
    Vec2 from, to;
    float least, most; ///< The walking distance lies between these (negative: no way at all).
};

class WalkingDistance : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(WalkingDistance, GoesRoundWhatStandsInTheWay) {
    const DistanceCase& c = GetParam();
    const NavGrid grid = floorWith(c.solids);
    // The distances are worked out from the goal and then read at the start, so one result can
    // answer for any starting point on the grid.
    const Distances d = grid.distancesTo(c.to, 0.3f);
    const float walk = grid.distanceAt(d, c.from);
    // distanceAt answers a negative number where no way leads to the goal. The return keeps such a
    // case from the range checks below.
    if (c.most < 0.0f) {
        EXPECT_LT(walk, 0.0f) << c.name;
        return;
    }
    EXPECT_GE(walk, c.least) << c.name;
    EXPECT_LE(walk, c.most) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    App, WalkingDistance,
    ::testing::Values(
        DistanceCase{"open floor", {}, {0, -3}, {0, 3}, 5.5f, 6.5f},
        // Six wide across the way: round one end, about 3 out and 3 back.
        DistanceCase{"a wall across the way", {box({0, 0}, {6, 0.4f})}, {0, -3}, {0, 3}, 8.0f, 10.5f},
        // A gap of 1.2 lets the hero (0.6 wide) through; one of 0.7 does not.
        DistanceCase{"a gap he fits through",
                     {box({-3.6f, 0}, {6, 0.4f}), box({3.6f, 0}, {6, 0.4f})},
                     {0, -3},
                     {0, 3},
                     5.5f,
                     6.6f},
        DistanceCase{
            "a gap too narrow", {box({-3.35f, 0}, {6, 0.4f}), box({3.35f, 0}, {6, 0.4f})}, {0, -3}, {0, 3}, -1, -1},
        DistanceCase{"a goal walled in",
                     {box({0, 4}, {3, 0.4f}), box({0, 2}, {3, 0.4f}), box({-1.3f, 3}, {0.4f, 2.4f}),
                      box({1.3f, 3}, {0.4f, 2.4f})},
                     {0, -3},
                     {0, 3},
                     -1,
                     -1},
        // A turned wall: the same wall at 45 degrees still has to be walked round.
        DistanceCase{"a turned wall",
                     {[] {
                         // box() cannot turn what it builds, so the axes are replaced here; they
                         // must stay of unit length and at right angles. The long side then runs
                         // along x = z, right across the way from (1, -1) to (-1, 1). The straight
                         // line is 2.83 long, so a walk of 4 or more shows a detour.
                         Footprint f = box({0, 0}, {6, 0.4f});
                         f.axisX = glm::normalize(Vec2(1, 1));
                         f.axisZ = glm::normalize(Vec2(-1, 1));
                         return f;
                     }()},
                     {1, -1},
                     {-1, 1},
                     4.0f,
                     9.0f}),
    [](const auto& info) {
        // Googletest takes only letters, digits and underscores in the name of a parameterised
        // test, and the names must differ within a suite.
        std::string n = info.param.name;
        for (auto& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST(NavGrid, AFloorFarLargerThanAnyLevelGetsCoarserCellsAndFarPointsLieOffIt) {
    // A floor scaled 20,000 times: at a quarter of a unit a cell it would be 10^10 cells.
    const NavGrid grid({Footprint{{0.0f, 0.0f}, {1.0f, 1.0f}}}, {-25000.0f, -25000.0f}, {25000.0f, 25000.0f}, 0.25f,
                       0.3f, 0.45f);
    // The product is taken in double so that it cannot overflow an int. For a square floor 50,000
    // wide, 4 million cells means at most 2,000 a side, so a cell is about 25 units or more.
    EXPECT_LE(static_cast<double>(grid.width()) * grid.depth(), 4.0e6);
    EXPECT_GT(grid.cell(), 0.25f);
    // Converting 1e30 or NaN to an int is undefined in C++, so such points have to be turned away
    // before a cell number is made of them. They read as index -1 and clearance 0, like a place
    // where nobody can stand.
    for (const Vec2 far : {Vec2(1e30f, 0.0f), Vec2(-1e30f, 0.0f), Vec2(0.0f, std::nanf(""))}) {
        EXPECT_EQ(grid.indexOf(far), -1);
        EXPECT_EQ(grid.clearanceAt(far), 0.0f);
    }
    EXPECT_GE(grid.indexOf({0.0f, 0.0f}), 0);
}

TEST(NavGrid, TheHeroStandsAgainstAWallAndShotsStopOverIt) {
    // The wall's near face lies at z -0.5. At -0.81 the hero's centre is 0.31 away, just over his
    // half width of 0.3; at -0.7 it is only 0.2 away. solidAt asks about the wall itself with no
    // width added, so x 2.3 is free although the wall ends at 2.
    const NavGrid grid = floorWith({box({0, 0}, {4, 1})});
    EXPECT_TRUE(grid.walkable({0, -0.81f})) << "pressed against the wall, as the body leaves him";
    EXPECT_FALSE(grid.walkable({0, -0.7f})) << "half inside it";
    EXPECT_TRUE(grid.solidAt({1.5f, 0.3f}));
    EXPECT_FALSE(grid.solidAt({2.3f, 0.0f}));
    EXPECT_FALSE(grid.walkable({20, 0})) << "off the grid";
}

// `t` is in seconds from the moment the threats describe, and `at` is where the hero would stand
// at that time.
struct HarmCase {
    const char* name;
    Threats threats;
    Vec2 at;
    float t;
    bool hurts;
};

// The default life outlasts every moment the shot cases ask about. A short one ends the shot on
// its way: with 0.5 s it is gone before the 1 s it needs to come 4 units at speed 4.
Threats shots(Vec2 at, Vec2 velocity, float life = 10.0f) {
    Threats t;
    t.shots.push_back({at, velocity, 0.2f, life});
    return t;
}
// `from` and `to` bound the burst in seconds from now. The cases also expect harm shortly before
// it: 0.1 s ahead of the burst counts as a hit, 1.5 s ahead does not. A mine is a blast whose end
// lies too far off to matter.
Threats blast(Vec2 at, float from, float to) {
    Threats t;
    t.blasts.push_back({at, 1.2f, from, to});
    return t;
}
// `sweep` is in radians a second, and the beam burns for 3 s from `from` on. Its length stays at
// the default of Beam unless a case sets it.
Threats beam(float from, float sweep) {
    Threats t;
    Beam b;
    b.origin = {0, 0};
    b.heading = 0.0f; // along +z
    b.sweep = sweep;
    b.from = from;
    b.to = from + 3.0f;
    t.beams.push_back(b);
    return t;
}
// `turnIn` is the time in seconds until it may change its heading. At 5 it keeps straight on
// through the 1 s a case asks about; at 0.1 it has turned on the hero long before 2 s.
Threats chaser(Vec2 at, Vec2 heading, float turnIn) {
    Threats t;
    t.chasers.push_back({at, heading, 1.4f, turnIn, 0.5f});
    return t;
}

class Harm : public ::testing::TestWithParam<HarmCase> {};

TEST_P(Harm, WhereAndWhenEachHazardKills) {
    const HarmCase& c = GetParam();
    // Harm is a graded number and 1 is where a certain hit begins. A near miss may give something
    // above zero, so the cases compare with 1 and not with 0.
    const float h = c.threats.harm(c.at, c.t, 0.36f, 0.0f);
    if (c.hurts)
        EXPECT_GE(h, 1.0f) << c.name;
    else
        EXPECT_LT(h, 1.0f) << c.name;
}

// The shot starts at z 4 with speed 4, so it is at the hero after 1 s and still 2 units off after
// 0.5 s. A positive sweep turns from +z toward +x: after 20 degrees, the point 6 units out is (6
// sin 20, 6 cos 20) = (2.05, 5.64), the very place the sweep case asks about.
INSTANTIATE_TEST_SUITE_P(
    App, Harm,
    ::testing::Values(HarmCase{"a shot where it will be", shots({0, 4}, {0, -4}), {0, 0}, 1.0f, true},
                      HarmCase{"a shot not there yet", shots({0, 4}, {0, -4}), {0, 0}, 0.5f, false},
                      HarmCase{"a shot that sank over a wall first", shots({0, 4}, {0, -4}, 0.5f), {0, 0}, 1.0f, false},
                      HarmCase{"beside a shot's line", shots({0, 4}, {0, -4}), {0.7f, 0}, 1.0f, false},
                      HarmCase{"a shell bursting on him", blast({1, 0}, 0.6f, 0.95f), {0, 0}, 0.7f, true},
                      HarmCase{"standing there just before it bursts", blast({1, 0}, 0.6f, 0.95f), {0, 0}, 0.5f, true},
                      HarmCase{"the patch long before the shell", blast({1, 0}, 2.0f, 2.35f), {0, 0}, 0.5f, false},
                      HarmCase{"the patch after the burst", blast({1, 0}, 0.0f, 0.35f), {0, 0}, 0.5f, false},
                      HarmCase{"a mine lies for good", blast({0.5f, 0}, 0.0f, 1e9f), {0, 0}, 30.0f, true},
                      HarmCase{"on the beam's line while it burns", beam(0.0f, 0.0f), {0, 4}, 1.0f, true},
                      HarmCase{"on the line while it only aims", beam(2.0f, 0.0f), {0, 4}, 1.0f, false},
                      HarmCase{"past the end of a short beam", beam(0.0f, 0.0f), {0, 12}, 0.1f, false},
                      // 10 degrees a second for 2 s: the beam lies 20 degrees round from where it started.
                      HarmCase{
                          "where the sweep carries it", beam(0.0f, glm::radians(10.0f)), {2.05f, 5.64f}, 2.0f, true},
                      HarmCase{"where the sweep has left", beam(0.0f, glm::radians(10.0f)), {-1.0f, 6.0f}, 2.0f, false},
                      HarmCase{"a monster walking into him", chaser({0, 2}, {0, -1}, 5.0f), {0, 0}, 1.0f, true},
                      HarmCase{"a monster on its way elsewhere", chaser({0, 2}, {1, 0}, 5.0f), {0, 0}, 1.0f, false},
                      HarmCase{"a monster that turns on him", chaser({3, 0}, {0, 1}, 0.1f), {0, 0}, 2.0f, true}),
    [](const auto& info) {
        // Some names here hold an apostrophe, so more than the blanks has to be replaced.
        std::string n = info.param.name;
        for (auto& ch : n)
            if (ch == ' ' || ch == '\'' || ch == '.') ch = '_';
        return n;
    });

// Only the open floor pins the heading. The other cases have more than one good answer, such as
// either end of a wall, so they leave `roughly` at zero, and then `within` is not read.
struct WayCase {
    const char* name;
    std::vector<Footprint> solids;
    Vec2 goal; ///< Where the goal is (the way's distances lead there).
    Threats threats;
    std::vector<Vec2> keepOff;
    Vec2 roughly; ///< Expected heading, or zero for "any heading that is clear".
    float within; ///< Degrees off it.
};

class Ways : public ::testing::TestWithParam<WayCase> {};

TEST_P(Ways, HeadsForTheGoalAndOutOfHarm) {
    const WayCase& c = GetParam();
    NavGrid grid = floorWith(c.solids);
    const Distances toGoal = grid.distancesTo(c.goal, 0.2f);
    // Ground holds plain pointers to the grid and the distances, so both must outlive it and stay
    // where they are while chooseWay uses them.
    Ground g;
    g.grid = &grid;
    g.toGoal = &toGoal;
    g.floorMin = {-6, -6};
    g.floorMax = {6, 6};
    g.keepOff = c.keepOff;
    const Skill skill = *skillNamed("skilled");
    const Vec2 hero(0, -3);
    const Way way = chooseWay(hero, 4.0f, c.threats, g, skill);
    ASSERT_TRUE(way.walk) << c.name;
    EXPECT_LT(way.harm, 1.0f) << c.name << ": walks into harm";
    if (glm::length(c.roughly) > 0.0f) {
        // Rounding can bring the dot product of two unit vectors just above 1, where acos gives
        // NaN. The clamp keeps a perfect heading from failing the check.
        const float angle =
            glm::degrees(std::acos(glm::clamp(glm::dot(way.heading, glm::normalize(c.roughly)), -1.0f, 1.0f)));
        EXPECT_LE(angle, c.within) << c.name << ": went " << way.heading.x << " " << way.heading.y;
    }
    // Whatever it chose, walking it for the horizon meets no certain hit.
    Vec2 at = hero;
    // Walks the chosen heading in steps of 0.05 s, which is 0.2 units at speed 4, and asks for the
    // harm at each place and time. walkOn uses the grid, so a wall in the way counts. The threats
    // stay as given and only `t` grows, since harm() moves them on itself.
    for (float t = 0.05f; t <= skill.horizon; t += 0.05f) {
        at = walkOn(&grid, at, way.heading, 4.0f, 0.05f);
        EXPECT_LT(c.threats.harm(at, t, 0.36f, 0.0f), 1.0f) << c.name << " at " << t << " s";
    }
}

// The hero stands at (0, -3) with speed 4. The shot coming down the way is 2.5 units off at the
// same speed, so it meets him after 0.31 s if he walks straight on and after 0.63 s if he stands.
INSTANTIATE_TEST_SUITE_P(
    App, Ways,
    ::testing::Values(WayCase{"straight to the goal", {}, {0, 3}, {}, {}, {0, 1}, 1.0f},
                      // The wall from x -3 to 3 in the way: round one of its ends, never into it.
                      WayCase{"round a wall", {box({0, -1.5f}, {6, 0.4f})}, {0, 3}, {}, {}, {0, 0}, 0.0f},
                      WayCase{"a shot coming down the way", {}, {0, 3}, shots({0, -0.5f}, {0, -4}), {}, {0, 0}, 0.0f},
                      WayCase{"a shot from the side", {}, {0, 3}, shots({-2.5f, -2.0f}, {4, 0}), {}, {0, 0}, 0.0f},
                      WayCase{"a shell coming down on him", {}, {0, 3}, blast({0, -3}, 0.7f, 1.05f), {}, {0, 0}, 0.0f},
                      WayCase{"a beam about to burn through him",
                              {},
                              {0, -6},
                              [] {
                                  // The beam starts at z -5 and reaches 8 units along +z, to z 3,
                                  // so it passes over the hero at z -3. It burns after 0.3 s, time
                                  // for 1.2 units of walking at speed 4.
                                  Threats t = beam(0.3f, 0.0f);
                                  t.beams[0].origin = {0, -5};
                                  t.beams[0].length = 8.0f;
                                  return t;
                              }(),
                              {},
                              {0, 0},
                              0.0f},
                      WayCase{"a monster closing in", {}, {0, 3}, chaser({0, -1.8f}, {0, -1}, 2.0f), {}, {0, 0}, 0.0f},
                      // The exit stands on the straight way: walk beside it, not through.
                      WayCase{"the exit on the way", {}, {0, 3}, {}, {{0, -1.5f}}, {0, 0}, 0.0f}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (auto& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST(Ways, KeepsOffTheExitUntilTheGoalIsReached) {
    NavGrid grid = floorWith({});
    // Has to come before distancesTo, so that the distances are worked out on a grid that already
    // knows of the exit. `keepOff` then gives chooseWay the same spot; the two must agree.
    grid.avoid({0, -1.5f}, 1.4f);
    const Distances toGoal = grid.distancesTo({0, 3}, 0.2f);
    Ground g;
    g.grid = &grid;
    g.toGoal = &toGoal;
    g.keepOff = {{0, -1.5f}};
    Vec2 at(0, -3);
    // Forty looks of six frames make 4 s with a new choice each 0.1 s. At speed 4 that is 16 units
    // of walking for a goal 6 units away, enough for the detour.
    for (int look = 0; look < 40; ++look) {
        const Way way = chooseWay(at, 4.0f, {}, g, *skillNamed("skilled"));
        for (int f = 0; f < 6; ++f) {
            at = walkOn(&grid, at, way.walk ? way.heading : Vec2(0.0f), 4.0f, 1.0f / 60.0f);
            // Checked on every frame and not just at each look, so a short cut past the exit
            // between two choices is seen too.
            EXPECT_GT(glm::length(at - Vec2(0, -1.5f)), 0.8f) << "look " << look;
        }
    }
    EXPECT_LT(glm::length(at - Vec2(0, 3)), 0.8f) << "and gets there";
}

} // namespace
} // namespace orc::test

namespace orc::test {
namespace {

using namespace orc::autoplay;

struct GoalCase {
    const char* name;
    std::vector<Footprint> solids;
    std::vector<Pickup> pickups;
    Vec2 expected; ///< The goal chosen.
};

// `life` is how many seconds the key still lies there.
Pickup key(Vec2 at, float life = 8.0f) { return {Pickup::Kind::Key, at, life, false}; }
Pickup coin(Vec2 at) { return {Pickup::Kind::Coin, at, 6.0f, false}; }

class Goal : public ::testing::TestWithParam<GoalCase> {};

TEST_P(Goal, TakesWhatIsWorthTheWalk) {
    const GoalCase& c = GetParam();
    autoplay::Level level;
    std::vector<Footprint> solids = c.solids;
    // The same fences as in floorWith, and the grid below takes the same numbers; keep the two
    // alike, or the goal cases run on another floor than the way cases.
    for (const Footprint& f : {box({0, 6.2f}, {12.8f, 0.4f}), box({0, -6.2f}, {12.8f, 0.4f}),
                               box({6.2f, 0}, {0.4f, 12.8f}), box({-6.2f, 0}, {0.4f, 12.8f})})
        solids.push_back(f);
    level.grid = NavGrid(solids, {-6.5f, -6.5f}, {6.5f, 6.5f}, 0.25f, 0.3f, 0.45f);
    level.floorMin = {-6, -6};
    level.floorMax = {6, 6};
    Sight s;
    s.hero = {0, -3};
    s.pickups = c.pickups;
    Goals goals;
    std::mt19937 rng(1);
    // A fresh Goals is asked just once, so no earlier goal can sway the choice.
    goals.update(s, level, *skillNamed("skilled"), 0.0f, rng);
    ASSERT_TRUE(goals.goal()) << c.name;
    // The tolerance is far below the cell size of 0.25: the goal has to be the pickup's own
    // position, not the middle of its cell.
    EXPECT_LT(glm::length(*goals.goal() - c.expected), 0.01f)
        << c.name << ": went for " << goals.goal()->x << " " << goals.goal()->y;
    ASSERT_NE(goals.toGoal(), nullptr) << c.name;
    EXPECT_GE(level.grid.distanceAt(*goals.toGoal(), s.hero), 0.0f) << c.name << ": the way there is known";
}

// The hero stands at (0, -3). The key and the coin of the second case are both 2 units away, so
// only their worth decides; in the third the coin is 0.7 away and the key 8. The wall ends at x
// 4.2 and leaves a gap of 1.8 to the fence, so the key behind it is some 9 units of walking
// against 4 for the other. The key with 0.5 s left is 7 units away.
INSTANTIATE_TEST_SUITE_P(
    App, Goal,
    ::testing::Values(
        GoalCase{"the nearest key", {}, {key({0, 5}), key({0, -1})}, {0, -1}},
        GoalCase{"a key before a coin about as near", {}, {key({2, -3}), coin({0, -1})}, {2, -3}},
        GoalCase{"a coin much nearer than the key", {}, {key({0, 5}), coin({0.5f, -2.5f})}, {0.5f, -2.5f}},
        // Three away in a straight line, but round a wall that reaches both fences but one gap.
        GoalCase{"a key behind a wall is a long walk",
                 {box({-1.0f, -1.5f}, {10.4f, 0.4f})},
                 {key({0, 0}), key({4, -3})},
                 {4, -3}},
        GoalCase{"a key that is gone before he gets there", {}, {key({0, 4}, 0.5f), key({-4, -4})}, {-4, -4}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (auto& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST(Goal, WithNothingToTakeItWandersOverTheOpenFloor) {
    autoplay::Level level;
    level.grid = NavGrid({box({0, 6.2f}, {12.8f, 0.4f})}, {-6.5f, -6.5f}, {6.5f, 6.5f}, 0.25f, 0.3f, 0.45f);
    level.floorMin = {-6, -6};
    level.floorMax = {6, 6};
    Sight s;
    s.hero = {0, -3};
    Goals goals;
    std::mt19937 rng(3);
    std::vector<Vec2> spots;
    // Eight looks, from 0 to 35 s, with the hero left where he is, so a new spot comes from time
    // passing and not from his arrival. Goals and the generator keep their state from one look to
    // the next.
    for (float t = 0.0f; t < 40.0f; t += 5.0f) {
        goals.update(s, level, *skillNamed("skilled"), t, rng);
        ASSERT_TRUE(goals.goal());
        const Vec2 g = *goals.goal();
        // The floor ends at 6, so a spot within 3.5 of the middle stays at least 2.5 units from
        // its edges.
        EXPECT_TRUE(g.x >= -3.5f && g.x <= 3.5f && g.y >= -3.5f && g.y <= 3.5f)
            << "kept off the fences: " << g.x << " " << g.y;
        spots.push_back(g);
    }
    EXPECT_NE(spots.front(), spots.back()) << "a new spot from time to time";
}

} // namespace
} // namespace orc::test
