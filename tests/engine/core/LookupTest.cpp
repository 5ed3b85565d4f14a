// Lookups by name and tag come from an index kept as objects enter, leave, move and are renamed:
// after any mix of such changes they answer exactly what a walk of the world in scene order does.
#include <gtest/gtest.h>

#include <random>

#include "tests/TestKit.h"

namespace orc::test {
namespace {

/// What a lookup must answer: the active objects, not being removed, in scene order.
std::vector<Object*> walkFor(Runtime& rt, const std::string& text, bool byTag) {
    std::vector<Object*> out;
    for (Object* o : rt.tree().activeObjects())
        if ((byTag ? o->tag.str() : o->name.str()) == text && !o->removing()) out.push_back(o);
    return out;
}

void expectSameAsWalk(Runtime& rt, const std::vector<std::string>& labels, int step) {
    for (const std::string& l : labels) {
        const auto names = walkFor(rt, l, false);
        EXPECT_EQ(rt.find(l), names.empty() ? nullptr : names.front()) << "find " << l << " at step " << step;
        EXPECT_EQ(rt.findAll(l), names) << "findAll " << l << " at step " << step;
        const auto tags = walkFor(rt, l, true);
        EXPECT_EQ(rt.findWithTag(l), tags.empty() ? nullptr : tags.front()) << "tag " << l << " at step " << step;
    }
}

TEST(Lookup, RenamedObjectIsFoundUnderItsNewNameOnly) {
    World w;
    w.loadText(R"({"format": 1, "objects": [{"name": "A"}, {"name": "panel2", "tag": "x"}]})");
    Object* panel = w.find("panel2");
    ASSERT_NE(panel, nullptr);
    panel->name = "panel";
    panel->tag = "button";
    EXPECT_EQ(w.find("panel"), panel);
    EXPECT_EQ(w.find("panel2"), nullptr);
    EXPECT_EQ(w.rt->findWithTag("button"), panel);
    EXPECT_EQ(w.rt->findWithTag("x"), nullptr);
    // A copy is named after its template before it enters; a rename before entering counts too.
    Object* copy = w.rt->instantiate(panel, nullptr);
    EXPECT_EQ(w.find("panel(Clone)"), copy);
    w.rt->destroy(copy);
    EXPECT_EQ(w.find("panel(Clone)"), nullptr) << "on its way out";
}

// Random changes of every kind to a small world, checked against the walk after each one.
TEST(Lookup, AnswersAsAWalkAfterEveryKindOfChange) {
    const std::vector<std::string> labels = {"a", "b", "c", "Untagged"};
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        World w(seed);
        w.loadText(R"({"format": 1, "objects": [{"name": "a", "children": [{"name": "b"}, {"name": "a"}]},
                       {"name": "c", "active": false, "children": [{"name": "a"}]}, {"name": "b"}]})");
        std::mt19937 rng(seed);
        auto pick = [&]() -> Object* {
            auto all = w.rt->allObjects();
            return all.empty() ? nullptr : all[rng() % all.size()];
        };
        auto label = [&] { return labels[rng() % 3]; };
        for (int step = 0; step < 300; ++step) {
            Object* o = pick();
            if (!o) break;
            switch (rng() % 9) {
            case 0: w.rt->createObject(label(), rng() % 2 ? o : nullptr); break;
            case 1: w.rt->instantiate(o, rng() % 2 ? pick() : nullptr); break;
            case 2: o->name = label(); break;
            case 3: o->tag = label(); break;
            case 4: o->setActive(!o->activeSelf()); break;
            case 5: o->setParent(rng() % 3 ? pick() : nullptr); break;
            case 6: w.rt->destroy(o); break;
            case 7: w.rt->destroy(o, 0.05f); break;
            default: w.rt->frame(0.02); break;
            }
            expectSameAsWalk(*w.rt, labels, step);
            if (::testing::Test::HasFailure()) return;
        }
        w.rt->loadSceneNow("main");
        expectSameAsWalk(*w.rt, labels, -1);
    }
}

} // namespace
} // namespace orc::test
