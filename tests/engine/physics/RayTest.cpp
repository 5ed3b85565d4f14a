// Ray casts: the nearest collider met, triggers included, on the layers of the mask (layer 2
// out of the default one), within the length.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "tests/TestKit.h"

namespace orc::test {
namespace {

struct RayCase {
    const char* name;
    Vec3 origin;
    Vec3 direction;
    float length;
    uint32_t mask;
    std::string hit; ///< Name of the object met; "" for none.
    float distance;  ///< From the origin, in world units.
};

class Rays : public ::testing::TestWithParam<RayCase> {};

TEST_P(Rays, MeetTheNearestCollider) {
    const RayCase& c = GetParam();
    World w;
    w.loadFixture("rt_rays");
    auto hit = w.rt->raycast(c.origin, c.direction, c.length, c.mask);
    if (c.hit.empty()) {
        EXPECT_FALSE(hit.has_value()) << c.name << ": met " << hit->collider->object()->name;
        return;
    }
    ASSERT_TRUE(hit.has_value()) << c.name;
    EXPECT_EQ(hit->collider->object()->name, c.hit) << c.name;
    EXPECT_NEAR(hit->distance, c.distance, 1e-3) << c.name;
    EXPECT_NEAR(glm::length(hit->point - (c.origin + glm::normalize(c.direction) * c.distance)), 0.0f, 1e-3) << c.name;
}

constexpr uint32_t kAll = ~0u;
const Vec3 kForward{0, 0, 1};

INSTANTIATE_TEST_SUITE_P(
    Physics, Rays,
    ::testing::Values(
        // The layer-2 box comes first but the default mask passes through it; the disabled and
        // inactive boxes in front take no part.
        RayCase{"default mask meets the trigger", {0, 0, 0}, kForward, 100, kDefaultRayMask, "trigger", 4.5f},
        RayCase{"every layer meets layer 2", {0, 0, 0}, kForward, 100, kAll, "layer2", 2.5f},
        RayCase{"only layer 2", {0, 0, 0}, kForward, 100, 1u << 2, "layer2", 2.5f},
        RayCase{"no layer", {0, 0, 0}, kForward, 100, 0, "", 0},
        RayCase{"too short", {0, 0, 0}, kForward, 4.4f, kDefaultRayMask, "", 0},
        RayCase{"exactly long enough", {0, 0, 0}, kForward, 4.5f, kDefaultRayMask, "trigger", 4.5f},
        RayCase{"length is in world units", {0, 0, 0}, {0, 0, 10}, 4.6f, kDefaultRayMask, "trigger", 4.5f},
        RayCase{"scaled box", {0, 0, 6}, kForward, 100, kDefaultRayMask, "solid", 0.5f},
        RayCase{
            "starting inside a collider passes out of it", {0, 0, 5}, kForward, 100, kDefaultRayMask, "solid", 1.5f},
        RayCase{"turned box", {0, 0, 8}, kForward, 100, kDefaultRayMask, "turned", 0.29289f},
        RayCase{"behind the origin is not met", {0, 0, -1}, kForward, 100, kAll, "layer2", 3.5f},
        RayCase{"backward", {0, 0, 0}, {0, 0, -1}, 100, kDefaultRayMask, "behind", 2.5f},
        RayCase{"sideways misses", {0, 0, 0}, {1, 0, 0}, 100, kAll, "", 0},
        RayCase{"no direction", {0, 0, 0}, {0, 0, 0}, 100, kAll, "", 0},
        RayCase{"no length", {0, 0, 0}, kForward, 0, kAll, "", 0}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (auto& ch : n)
            if (ch == ' ' || ch == '-') ch = '_';
        return n;
    });

TEST(Rays, SeeCollidersSwitchedOnOrMovedSinceTheLastStep) {
    World w;
    w.loadFixture("rt_rays");
    w.find("layer2")->layer = 0;
    auto hit = w.rt->raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object()->name, "layer2");
    Object* disabled = nullptr;
    for (Object* o : w.rt->allObjects())
        if (o->name == "disabled") disabled = o;
    disabled->get<BoxCollider>()->setEnabled(true);
    hit = w.rt->raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object()->name, "disabled");
    disabled->transform().setPosition({0, 0, 50});
    hit = w.rt->raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object()->name, "layer2");
}

// A collider keeps its world box between questions; whatever moves it from above (the parent
// moved or scaled, the object moved to another parent, its own fields changed by code) is seen
// by the very next ray, with no step in between.
TEST(Rays, SeeCollidersCarriedOrChangedFromAbove) {
    World w;
    w.loadFixture("rt_carried");
    Object* cart = w.find("Cart");
    Object* crate = w.find("Crate");
    Object* shelf = w.find("Shelf");
    auto downAt = [&](float x, float z) -> std::string {
        auto hit = w.rt->raycast({x, 5, z}, {0, -1, 0}, 20);
        if (!hit) return "nothing";
        return hit->collider->object()->name + " at " + std::to_string(hit->distance);
    };
    const std::string crateAt = "Crate at " + std::to_string(4.5f);
    EXPECT_EQ(downAt(0, 10), crateAt);

    cart->transform().setPosition({30, 0, 0});
    EXPECT_EQ(downAt(0, 10), "nothing") << "the cart moved away with the crate";
    EXPECT_EQ(downAt(30, 0), crateAt);

    crate->setParent(shelf, false);
    EXPECT_EQ(downAt(30, 0), "nothing") << "put on the shelf";
    EXPECT_EQ(downAt(-20, 0), crateAt);

    shelf->transform().setLocalScale({3, 3, 3});
    EXPECT_EQ(downAt(-20, 0), "Crate at " + std::to_string(3.5f)) << "scaled with the shelf";
    EXPECT_EQ(downAt(-18.8f, 0), "Crate at " + std::to_string(3.5f)) << "three times as wide";

    crate->get<BoxCollider>()->center = {0, 1, 0};
    EXPECT_EQ(downAt(-20, 0), "Crate at " + std::to_string(0.5f)) << "its centre raised by code";
}

} // namespace
} // namespace orc::test
