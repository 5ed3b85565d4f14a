// Template copies: names, deep field copies, references inside and outside the copied tree,
// creation steps during the copy call, and the copy's active flag and placement.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/physics/Collider.h"
#include "tests/TestKit.h"
#include "tests/engine/core/TestRecorder.h"

namespace orc::test {
namespace {

Object* anyNamed(World& w, const std::string& name) {
    for (Object* o : w.rt->allObjects())
        if (o->name == name) return o;
    return nullptr;
}

bool nearly(const Vec3& a, const Vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

class Copies : public ::testing::Test {
protected:
    void SetUp() override { w.loadFixture("rt_copy"); }
    World w;
};

TEST_F(Copies, CopyIsDeepNamedCloneAndRedirectsOnlyInnerReferences) {
    Object* tmpl = anyNamed(w, "Bullet");
    Object* target = w.find("Target");
    ASSERT_TRUE(tmpl && target);
    Object* copy = w.rt->instantiate(tmpl);
    ASSERT_NE(copy, nullptr);

    EXPECT_EQ(copy->name, "Bullet(Clone)");
    EXPECT_EQ(copy->tag, "bullet");
    EXPECT_EQ(copy->layer, 3);
    ASSERT_EQ(copy->children().size(), 1u);
    Object* tip = copy->children()[0].get();
    EXPECT_EQ(tip->name, "Tip") << "only the copied object itself gets the suffix";

    auto* rec = copy->get<TestRecorder>();
    auto* tipRec = tip->get<TestRecorder>();
    ASSERT_TRUE(rec && tipRec);
    EXPECT_EQ(rec->value, 7);
    EXPECT_EQ(rec->numbers, (std::vector<float>{1, 2, 3}));
    // Inside the tree: the copy's own child; outside: the same target as the template's.
    EXPECT_EQ(rec->other.get(), tip);
    EXPECT_EQ(rec->peer.get(), tip->get<BoxCollider>());
    EXPECT_EQ(tipRec->other.get(), target);
    EXPECT_EQ(tipRec->peer.get(), target->get<BoxCollider>());

    auto* col = copy->get<SphereCollider>();
    ASSERT_NE(col, nullptr);
    EXPECT_FALSE(col->enabled()) << "the enabled flag is copied";
    EXPECT_TRUE(col->isTrigger);
    EXPECT_FLOAT_EQ(col->radius, 0.25f);

    // Deep: changing the copy leaves the template alone, and the other way round.
    rec->numbers.push_back(4);
    rec->value = 1;
    auto* tmplRec = tmpl->get<TestRecorder>();
    EXPECT_EQ(tmplRec->numbers, (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(tmplRec->value, 7);
    EXPECT_EQ(tmplRec->other.get(), tmpl->children()[0].get());

    // A copy of a copy.
    EXPECT_EQ(w.rt->instantiate(copy)->name, "Bullet(Clone)(Clone)");
}

TEST_F(Copies, CreationStepsRunDuringTheCallSoTheCallerCanChangeTheCopyBeforeStartup) {
    w.log.clear();
    w.rt->log("before");
    Object* copy = w.rt->instantiate(anyNamed(w, "Bullet"));
    w.rt->log("after");
    EXPECT_EQ(w.log, (std::vector<std::string>{"before", "Bullet(Clone) awake", "tip awake", "after"}));
    copy->get<TestRecorder>()->value = 42;
    w.frames(1);
    EXPECT_EQ(w.count("Bullet(Clone) start value=42"), 1);
}

TEST_F(Copies, CopyIsActiveByItsOwnFlagAndHasNoParentUnlessGiven) {
    Object* bullet = anyNamed(w, "Bullet");
    ASSERT_FALSE(bullet->activeInHierarchy()) << "the template sits under an inactive holder";
    Object* copy = w.rt->instantiate(bullet);
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(w.find("Bullet(Clone)"), copy);
    // Without a parent the copy stands where the template stands in the world.
    EXPECT_TRUE(nearly(copy->transform().position(), bullet->transform().position()));
    EXPECT_TRUE(nearly(copy->children()[0]->transform().position(), bullet->children()[0]->transform().position()));
    EXPECT_TRUE(nearly(copy->transform().lossyScale(), Vec3(2.0f)));

    // An inactive template gives an inactive copy: no creation step until it is switched on.
    w.log.clear();
    Object* sleeper = w.rt->instantiate(anyNamed(w, "Sleeper"));
    EXPECT_FALSE(sleeper->activeSelf());
    EXPECT_TRUE(w.log.empty());
    sleeper->setActive(true);
    EXPECT_EQ(w.log, (std::vector<std::string>{"Sleeper(Clone) awake"}));

    // Given a parent, the copy goes below it, keeping the template's local placement.
    Object* target = w.find("Target");
    Object* child = w.rt->instantiate(bullet, target);
    EXPECT_EQ(child->parent(), target);
    EXPECT_TRUE(nearly(child->transform().localPosition(), bullet->transform().localPosition()));
}

TEST_F(Copies, PlacedCopyStandsWhereAsked) {
    Object* copy = w.rt->instantiate(w.find("coin"), Vec3(4, 0, 5), quatFromEuler({0, 90, 0}));
    EXPECT_TRUE(nearly(copy->transform().position(), Vec3(4, 0, 5)));
    EXPECT_TRUE(nearly(copy->transform().eulerAngles(), Vec3(0, 90, 0)));
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_EQ(w.rt->instantiate(nullptr), nullptr);
}

} // namespace
} // namespace orc::test
