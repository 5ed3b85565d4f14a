// Lookups by name and tag come from an index kept as objects enter, leave, move and are renamed,
// and the step lists grow in place as top objects enter: after any mix of changes they answer
// exactly what a walk of the world in scene order does.
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "engine/core/Behaviour.h"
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

std::vector<Behaviour*> items(const ComponentList<Behaviour>& list) {
    std::vector<Behaviour*> out;
    for (Behaviour* b : list) out.push_back(b);
    return out;
}

/// The step lists and a list by class, as a fresh walk of the whole tree makes them.
void expectListsAsWalk(Runtime& rt, int step) {
    std::vector<Object*> active;
    std::vector<Behaviour*> behaviours, updaters;
    for (Object* o : rt.allObjects()) {
        if (!o->activeInHierarchy()) continue;
        active.push_back(o);
        for (auto& c : o->components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                behaviours.push_back(b);
                if (b->type().steps & kHasUpdate) updaters.push_back(b);
            }
    }
    EXPECT_EQ(rt.tree().activeObjects(), active) << "at step " << step;
    EXPECT_EQ(rt.tree().updaters(), updaters) << "at step " << step;
    EXPECT_EQ(items(rt.componentsOf<Behaviour>()), behaviours) << "at step " << step;
}

void expectSameAsWalk(Runtime& rt, const std::vector<std::string>& labels, int step) {
    expectListsAsWalk(rt, step);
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

TEST(Lookup, ListHeldOutsideStaysAsItWasWhenATopObjectEnters) {
    World w;
    w.loadText(R"({"format": 1, "objects": [{"name": "r", "components": [{"type": "TestRecorder"}]}]})");
    const auto held = w.rt->componentsOf<Behaviour>();
    ASSERT_EQ(held.size(), 1u);
    w.rt->instantiate(w.find("r"), nullptr);
    EXPECT_EQ(held.size(), 1u);
    EXPECT_EQ(w.rt->componentsOf<Behaviour>().size(), 2u);
    EXPECT_EQ(w.rt->tree().updaters().size(), 2u);
}

// Random changes of every kind to a small world, checked against the walk after each one.
TEST(Lookup, AnswersAsAWalkAfterEveryKindOfChange) {
    const std::vector<std::string> labels = {"a", "b", "c", "Untagged"};
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        World w(seed);
        w.loadText(R"({"format": 1, "objects": [
            {"name": "a", "components": [{"type": "TestRecorder"}],
             "children": [{"name": "b"}, {"name": "a", "components": [{"type": "TestRecorder"}]}]},
            {"name": "c", "active": false, "children": [{"name": "a", "components": [{"type": "TestRecorder"}]}]},
            {"name": "b"}]})");
        std::mt19937 rng(seed);
        auto pick = [&]() -> Object* {
            auto all = w.rt->allObjects();
            return all.empty() ? nullptr : all[rng() % all.size()];
        };
        auto label = [&] { return labels[rng() % 3]; };
        for (int step = 0; step < 300; ++step) {
            Object* o = pick();
            if (!o) break;
            // Hold a list of one class now and then: a list held outside must stay as it was.
            const auto held = rng() % 4 ? std::nullopt : std::optional(w.rt->componentsOf<Behaviour>());
            const size_t before = held ? held->size() : 0;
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
            // (Its size only: what it points to may be gone by now.)
            if (held) {
                EXPECT_EQ(held->size(), before) << "held at " << step;
            }
            if (::testing::Test::HasFailure()) return;
        }
        w.rt->loadSceneNow("main");
        expectSameAsWalk(*w.rt, labels, -1);
    }
}

} // namespace
} // namespace orc::test
