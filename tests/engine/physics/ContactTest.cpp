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
        MidStepCase{"own behaviour disabled", [](World&, TestRecorder& hero) { hero.setEnabled(false); },
                    {"Hero contact bullet1", "bullet1 contact Hero", "bullet2 contact Hero"}},
        // A removal later than the end of the frame changes nothing in this step.
        MidStepCase{"other bullet removed later", [](World& w, TestRecorder&) { w.rt->destroy(w.find("bullet2"), 5.0f); },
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
    EXPECT_EQ(contacts(w), (std::vector<std::string>{"Hero contact bullet1", "Hero contact bullet2",
                                                     "bullet2 contact Hero"}));
}

} // namespace
} // namespace orc::test
