// The angle convention (degrees, z then x then y, reported in [0, 360)), turning to face a
// point, moving along the own axes, and re-parenting that keeps the world placement.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <glm/gtc/epsilon.hpp>

#include "tests/TestKit.h"

namespace orc::test {
namespace {

// Compares component by component; NaN fails, since no comparison with it holds.
bool near(const Vec3& a, const Vec3& b, float eps = 1e-4f) { return glm::all(glm::epsilonEqual(a, b, eps)); }
bool finite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
/// The same rotation (q and -q are one rotation).
bool sameRotation(const Quat& a, const Quat& b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f; }
// Zero is in range and 360 is not. The condition is negated so that NaN, for which both
// comparisons are false, counts as out of range.
bool inRange(const Vec3& e) {
    for (int i = 0; i < 3; ++i)
        if (!(e[i] >= 0.0f && e[i] < 360.0f)) return false;
    return true;
}

struct EulerCase {
    Vec3 given;    ///< Degrees set.
    Vec3 reported; ///< Degrees read back.
};

class EulerAngles : public ::testing::TestWithParam<EulerCase> {};

// The range is checked apart from the values because the tolerance would let a reading just below
// 0 pass as 0. A y of -0.00001 shows another trap: adding 360 rounds to exactly 360 in a float,
// which is out of range.
TEST_P(EulerAngles, ReadBackInZeroTo360) {
    const EulerCase& c = GetParam();
    const Vec3 back = eulerFromQuat(quatFromEuler(c.given));
    EXPECT_TRUE(inRange(back)) << back.x << " " << back.y << " " << back.z;
    EXPECT_TRUE(near(back, c.reported, 2e-3f)) << back.x << " " << back.y << " " << back.z;
    // Different angles can name one rotation, so the rebuilt rotation is compared as well.
    EXPECT_TRUE(sameRotation(quatFromEuler(back), quatFromEuler(c.given)));
}

// Negative angles gain 360 (-30 becomes 330) and full turns drop out (735 - 720 = 15).
INSTANTIATE_TEST_SUITE_P(Math, EulerAngles,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{10, 20, 30}, {10, 20, 30}},
                                           EulerCase{{-30, -45, -10}, {330, 315, 350}},
                                           EulerCase{{0, 360, 0}, {0, 0, 0}}, EulerCase{{0, 735, 0}, {0, 15, 0}},
                                           EulerCase{{0, -0.00001f, 0}, {0, 0, 0}}, EulerCase{{0, 180, 0}, {0, 180, 0}},
                                           EulerCase{{0, 270, 0}, {0, 270, 0}},
                                           // Beyond 90 the x angle folds back, turning y and z half way round.
                                           EulerCase{{120, 0, 0}, {60, 180, 180}}, EulerCase{{58, 0, 0}, {58, 0, 0}},
                                           EulerCase{{-89, 10, 0}, {271, 10, 0}}));

// At these x angles y and z turn about the same axis, so many pairs describe one rotation: at x =
// 90 only y - z counts, and (90, 30, 0) equals (90, 75, 45). The angles read back may therefore
// differ from those set, and just their range and the rotation are checked.
TEST(EulerAngles, StraightUpOrDownStaysInRangeAndKeepsTheRotation) {
    for (float x : {90.0f, -90.0f, 270.0f})
        for (float y : {0.0f, 30.0f, 200.0f})
            for (float z : {0.0f, 45.0f, 300.0f}) {
                const Quat q = quatFromEuler({x, y, z});
                const Vec3 back = eulerFromQuat(q);
                EXPECT_TRUE(inRange(back)) << x << " " << y << " " << z;
                EXPECT_TRUE(sameRotation(quatFromEuler(back), q)) << x << " " << y << " " << z;
            }
}

struct AxisCase {
    Vec3 euler; ///< Degrees.
    Vec3 axis;  ///< A local axis.
    Vec3 world; ///< Where it points in the world.
};

class EulerOrder : public ::testing::TestWithParam<AxisCase> {};

// Each pair of angles tells the z-x-y order from the other orders.
TEST_P(EulerOrder, AppliesZThenXThenY) {
    const AxisCase& c = GetParam();
    // For (90, 90, 0) and the local y axis, x turns it to (0, 0, 1) and y then turns that to (1,
    // 0, 0). With y first the axis would not move, and x would leave it at (0, 0, 1).
    EXPECT_TRUE(near(quatFromEuler(c.euler) * c.axis, c.world));
}

INSTANTIATE_TEST_SUITE_P(Math, EulerOrder,
                         ::testing::Values(AxisCase{{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},    // turning right
                                           AxisCase{{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // nose down
                                           AxisCase{{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},    // roll
                                           AxisCase{{90, 90, 0}, {0, 1, 0}, {1, 0, 0}},   // x before y
                                           AxisCase{{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},   // z before x
                                           AxisCase{{0, 90, 90}, {1, 0, 0}, {0, 1, 0}})); // z before y

struct LookCase {
    const char* name;
    Vec3 target;
    bool keepsRotation; ///< Expect the rotation unchanged.
};

class LookAt : public ::testing::TestWithParam<LookCase> {};

TEST_P(LookAt, FacesThePointOrKeepsTheRotationAndStaysFinite) {
    const LookCase& c = GetParam();
    World w;
    Object* o = w.rt->createObject("o");
    o->transform().setPosition({1, 0, 2});
    // A 40 degree turn faces none of the targets, so a lookAt that did nothing would fail every
    // case that expects a new direction.
    const Quat before = quatFromEuler({0, 40, 0});
    o->transform().setRotation(before);
    o->transform().lookAt(c.target);
    const Quat after = o->transform().rotation();
    ASSERT_TRUE(finite(after)) << c.name;
    EXPECT_TRUE(inRange(o->transform().eulerAngles())) << c.name;
    if (c.keepsRotation) {
        EXPECT_TRUE(sameRotation(after, before)) << c.name;
    } else {
        // Only the facing direction is checked, which leaves the roll open when looking straight
        // up or down. From (1, 0, 2), the left target (-3, 0, 2) gives (-4, 0, 0), normalized to
        // (-1, 0, 0).
        EXPECT_TRUE(near(o->transform().forward(), glm::normalize(c.target - Vec3(1, 0, 2)))) << c.name;
    }
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Transform, LookAt,
    ::testing::Values(LookCase{"ahead", {1, 0, 5}, false}, LookCase{"behind", {1, 0, -5}, false},
                      LookCase{"left", {-3, 0, 2}, false}, LookCase{"above and ahead", {1, 3, 5}, false},
                      LookCase{"straight up", {1, 5, 2}, false}, LookCase{"straight down", {1, -5, 2}, false},
                      LookCase{"its own position", {1, 0, 2}, true},
                      LookCase{"a hair from its position", {1, 0, 2.0000001f}, true},
                      LookCase{"not a number", {kNaN, 0, 0}, true}, LookCase{"infinitely far", {kInf, 0, 0}, true}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (auto& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST(Transform, MovingAlongTheOwnForwardAxisAddsDistanceTimesForward) {
    World w;
    Object* parent = w.rt->createObject("p");
    parent->transform().setEulerAngles({0, 30, 0});
    // With a parent scale of 3, a move of 2.5 taken in the parent's units would cover 7.5 in the
    // world; the test expects 2.5.
    parent->transform().setLocalScale(Vec3(3.0f));
    Object* o = w.rt->createObject("o", parent);
    o->transform().setLocalEulerAngles({20, 50, 0});
    const Vec3 start = o->transform().position();
    const Vec3 fwd = o->transform().forward();
    o->transform().translate({0, 0, 2.5f});
    EXPECT_TRUE(near(o->transform().position(), start + 2.5f * fwd, 1e-3f))
        << "world units, whatever the parent's scale";
    // Space::World moves along the world axes, whatever the rotation of the object or its parent,
    // and adds to the first move.
    o->transform().translate({1, 0, 0}, Space::World);
    EXPECT_TRUE(near(o->transform().position(), start + 2.5f * fwd + Vec3(1, 0, 0), 1e-3f));
}

TEST(Transform, ReparentingKeepsTheWorldPlacementUnlessToldOtherwise) {
    World w;
    Object* a = w.rt->createObject("a");
    a->transform().setPosition({5, 1, -2});
    a->transform().setEulerAngles({0, 90, 0});
    a->transform().setLocalScale({2, 2, 2});
    Object* b = w.rt->createObject("b");
    b->transform().setPosition({-3, 0, 4});
    b->transform().setEulerAngles({10, 200, 5});
    Object* o = w.rt->createObject("o");
    o->transform().setPosition({1, 2, 3});
    o->transform().setEulerAngles({0, 45, 0});
    o->transform().setLocalScale({1, 1, 1});

    // Covers root to parent, parent to parent, back to root and under a parent again. The cast
    // gives the list one element type, which a bare nullptr would prevent.
    for (Object* to : {a, b, static_cast<Object*>(nullptr), a}) {
        const Vec3 pos = o->transform().position();
        const Quat rot = o->transform().rotation();
        ASSERT_TRUE(o->setParent(to));
        EXPECT_EQ(o->parent(), to);
        EXPECT_TRUE(near(o->transform().position(), pos, 1e-3f));
        EXPECT_TRUE(sameRotation(o->transform().rotation(), rot));
        // Under a, whose scale is 2, the local scale has to become 0.5 for the world scale to stay
        // 1.
        EXPECT_TRUE(near(o->transform().lossyScale(), Vec3(1.0f), 1e-3f));
    }
    // Told otherwise: the local placement stays, so the world one moves with the new parent.
    const Vec3 local = o->transform().localPosition();
    // The loop leaves o below a, at about (-2.5, 0.5, -2) in a's space; the same numbers must then
    // hold below b.
    ASSERT_TRUE(o->setParent(b, false));
    EXPECT_TRUE(near(o->transform().localPosition(), local));
    // No object goes below itself.
    EXPECT_FALSE(a->setParent(a));
    Object* inner = w.rt->createObject("inner", o);
    // inner is already below o, so this would close a loop; the refused call returns false and
    // leaves the parent as it was.
    EXPECT_FALSE(o->setParent(inner));
    EXPECT_EQ(o->parent(), b);
}

} // namespace
} // namespace orc::test
