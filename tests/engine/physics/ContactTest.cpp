// Trigger contacts in a physics step: which pairs, in which order, and pairs skipped once a
// collider of theirs was switched off or removed earlier in the same step.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "tests/TestKit.h"
#include "tests/engine/core/TestRecorder.h"

namespace orc::test {
namespace {

std::vector<std::string> contacts(const World& w) {
    std::vector<std::string> out;
    for (auto& l : w.log)
        if (l.find(" contact ") != std::string::npos) out.push_back(l);
    return out;
}

TEST(Contacts, EveryOverlappingPairWithATriggerInSceneOrder) {
    World w;
    w.loadFixture("rt_contacts");
    w.frames(1);
    // Two solid boxes touching make no contact; the far trigger touches nothing.
    EXPECT_EQ(contacts(w), (std::vector<std::string>{"Hero contact bullet1", "bullet1 contact Hero",
                                                     "Hero contact bullet2", "bullet2 contact Hero"}));
    w.log.clear();
    w.frames(2);
    EXPECT_EQ(contacts(w).size(), 8u) << "once per physics step while they overlap";
}

struct MidStepCase {
    const char* name;
    /// Done by the hero's handler at its first contact (with bullet1).
    std::function<void(World&, TestRecorder& hero)> act;
    std::vector<std::string> expected;
};

class ContactsAfterAChange : public ::testing::TestWithParam<MidStepCase> {};

TEST_P(ContactsAfterAChange, SkipThePairsItTouches) {
    const MidStepCase& c = GetParam();
    World w;
    w.loadFixture("rt_contacts");
    auto* hero = w.find("Hero")->get<TestRecorder>();
    bool done = false;
    hero->onContact = [&](TestRecorder& self, Collider&) {
        if (done) return;
        done = true;
        c.act(w, self);
    };
    w.frames(1);
    EXPECT_EQ(contacts(w), c.expected) << c.name;
}

const std::vector<std::string> kFirstPairOnly{"Hero contact bullet1", "bullet1 contact Hero"};

INSTANTIATE_TEST_SUITE_P(
    Physics, ContactsAfterAChange,
    ::testing::Values(
        MidStepCase{"own collider disabled",
                    [](World&, TestRecorder& hero) { hero.object()->get<BoxCollider>()->setEnabled(false); },
                    kFirstPairOnly},
        MidStepCase{"own collider removed",
                    [](World& w, TestRecorder& hero) { w.rt->destroy(hero.object()->get<BoxCollider>()); },
                    kFirstPairOnly},
        MidStepCase{"own object removed", [](World& w, TestRecorder& hero) { w.rt->destroy(hero.object()); },
                    kFirstPairOnly},
        MidStepCase{"other bullet switched off", [](World& w, TestRecorder&) { w.find("bullet2")->setActive(false); },
                    kFirstPairOnly},
        // The hero's behaviour is off but his collider is not: bullet2 still hears of him.
        MidStepCase{"own behaviour disabled",
                    [](World&, TestRecorder& hero) { hero.setEnabled(false); },
                    {"Hero contact bullet1", "bullet1 contact Hero", "bullet2 contact Hero"}},
        // A removal later than the end of the frame changes nothing in this step.
        MidStepCase{"other bullet removed later",
                    [](World& w, TestRecorder&) { w.rt->destroy(w.find("bullet2"), 5.0f); },
                    {"Hero contact bullet1", "bullet1 contact Hero", "Hero contact bullet2", "bullet2 contact Hero"}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (auto& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST(Contacts, NeedEnabledCollidersOnActiveObjects) {
    World w;
    w.loadFixture("rt_contacts");
    w.find("bullet1")->get<SphereCollider>()->setEnabled(false);
    w.find("bullet2")->setActive(false);
    w.frames(1);
    EXPECT_TRUE(contacts(w).empty());
}

TEST(Contacts, ReachOnlyEnabledBehaviours) {
    World w;
    w.loadFixture("rt_contacts");
    w.find("bullet1")->get<TestRecorder>()->setEnabled(false);
    w.frames(1);
    EXPECT_EQ(contacts(w),
              (std::vector<std::string>{"Hero contact bullet1", "Hero contact bullet2", "bullet2 contact Hero"}));
}

} // namespace
} // namespace orc::test

namespace orc::test {
namespace {

// Pairs of which neither object has a contact handler call nothing and are left out of the
// search; when a handler gives one of them a handler in the same step, its pair is heard in
// that step all the same, as the pairs are found before any handler runs.
TEST(Contacts, APairGivenAHandlerMidStepIsHeardInThatStep) {
    World w;
    w.loadText(R"({"format": 1, "objects": [
        {"name": "Hero", "components": [{"type": "TestRecorder"}, {"type": "BoxCollider"}]},
        {"name": "bullet", "position": [0.3, 0, 0], "components": [{"type": "SphereCollider", "radius": 0.3, "isTrigger": true}]},
        {"name": "silent1", "position": [10, 0, 0], "components": [{"type": "SphereCollider", "radius": 0.3, "isTrigger": true}]},
        {"name": "silent2", "position": [10.2, 0, 0], "components": [{"type": "SphereCollider", "radius": 0.3, "isTrigger": true}]}
    ]})");
    bool given = false;
    w.find("Hero")->get<TestRecorder>()->onContact = [&](TestRecorder&, Collider&) {
        if (given) return;
        given = true;
        w.find("silent1")->add<TestRecorder>();
    };
    w.frames(1);
    EXPECT_EQ(contacts(w), (std::vector<std::string>{"Hero contact bullet", "silent1 contact silent2"}));
}

// Coordinates far beyond any arena (a billion units, 1e30, a box from -1e30 to 1e30) once made
// the grid cast them to cell numbers that overflow and list a box in a cell per unit of its
// width. They are met like any other collider, and near ones stay found.
TEST(Contacts, FarAndHugeCoordinatesAreMetWithoutACellPerUnit) {
    World w;
    w.loadFixture("rt_far");
    w.frames(1);
    EXPECT_EQ(contacts(w), (std::vector<std::string>{"Hero contact bullet", "bullet contact Hero", "far1 contact far2",
                                                     "far2 contact far1"}));

    struct RayCase {
        const char* name;
        Vec3 origin, direction;
        float length;
        std::string hit;
        float distance;
    };
    const RayCase rays[] = {
        {"a ray of any length over the arena", {-5, 0, 0}, {1, 0, 0}, 3e38f, "Hero", 4.5f},
        {"down onto the pair a billion units out", {1e9f, 5, 1e9f}, {0, -1, 0}, 20, "far1", 4.7f},
        {"down onto the box as wide as 2e30", {12345, 5, 50}, {0, -1, 0}, 20, "wide", 4.5f},
        {"over nothing", {0, 5, 20}, {0, -1, 0}, 20, "", 0},
    };
    for (const RayCase& r : rays) {
        auto hit = w.rt->raycast(r.origin, r.direction, r.length);
        ASSERT_EQ(hit.has_value(), !r.hit.empty()) << r.name;
        if (!hit) continue;
        EXPECT_EQ(hit->collider->object()->name, r.hit) << r.name;
        EXPECT_NEAR(hit->distance, r.distance, 1e-3) << r.name;
    }

    // Brought back from 1e30 next to the hero, and the bullet sent out there: the grid follows.
    w.find("lost")->transform().setPosition({-0.35f, 0, 0});
    w.find("bullet")->transform().setPosition({1e30f, 0, 1e30f});
    w.log.clear();
    w.frames(1);
    EXPECT_EQ(contacts(w), (std::vector<std::string>{"Hero contact lost", "lost contact Hero", "far1 contact far2",
                                                     "far2 contact far1"}));
}

} // namespace
} // namespace orc::test
