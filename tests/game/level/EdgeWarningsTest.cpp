// Arrows at the screen's edge for what comes from outside the view: a tower that rose there,
// and shots and monsters heading for the hero; nothing for what is in view, going elsewhere, or
// once the run is over.
#include "game/level/EdgeWarnings.h"

#include <gtest/gtest.h>

#include "engine/render/Renderers.h"
#include "game/level/Control.h"
#include "tests/TestKit.h"

namespace orc {
namespace {

using test::Level;

/// The arrows standing on screen: their local positions (on the plane 3 in front of the camera).
std::vector<Object*> shownArrows(Level& l) {
    std::vector<Object*> out;
    for (Object* o : l.rt->allObjects())
        if (o->name == "EdgeArrow" && o->parent() && o->parent()->name == "Main Camera" &&
            o->transform().localPosition().y < 100.0f)
            out.push_back(o);
    return out;
}

Color colourOf(Object* arrow) { return arrow->get<SpriteRenderer>()->color; }

/// A copy of template `name` at `at`, facing `heading` (Euler y, degrees).
Object* place(Level& l, const char* name, Vec3 at, float heading) {
    Object* t = nullptr;
    for (Object* o : l.rt->allObjects())
        if (o->name == name) t = o;
    return l.rt->instantiate(t, at, quatFromEuler({0.0f, heading, 0.0f}));
}

TEST(EdgeWarnings, AShotFromOutsideTheViewIsPointedAtFromItsSideUntilItIsInView) {
    struct Case {
        const char* what;
        Vec3 at;
        float heading; ///< 90 is +x, 270 is -x, 0 is +z, 180 is -z.
        int side;      ///< Expected arrow: -1 left edge, 1 right edge, -2 bottom edge, 0 none.
    };
    const Case cases[] = {
        {"from the left, at the hero", {-15, 0.9f, 0}, 90, -1},
        {"from the right, at the hero", {15, 0.9f, 0}, 270, 1},
        {"from behind the camera, at the hero", {0, 0.9f, -25}, 0, -2},
        {"from the left, going away", {-15, 0.9f, 0}, 270, 0},
        {"from the left, passing far ahead", {-15, 0.9f, 10}, 90, 0},
        {"in view, at the hero", {-2, 0.9f, 0}, 90, 0},
        {"out of play below the ground", {-15, -900, 0}, 90, 0},
    };
    for (const Case& c : cases) {
        Level l({{"5", "level_edge"}}, "5");
        l.frames(1);
        place(l, "StandartBullet", c.at, c.heading);
        l.frames(2);
        const auto arrows = shownArrows(l);
        if (c.side == 0) {
            EXPECT_TRUE(arrows.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(arrows.size(), 1u) << c.what;
        const Vec3 p = arrows[0]->transform().localPosition();
        const float turn = arrows[0]->transform().localEulerAngles().z;
        if (c.side == -1) {
            EXPECT_LT(p.x, -0.8f) << c.what;
            EXPECT_NEAR(turn, 180.0f, 30.0f) << c.what << ": points left";
        } else if (c.side == 1) {
            EXPECT_GT(p.x, 0.8f) << c.what;
            EXPECT_TRUE(turn < 30.0f || turn > 330.0f) << c.what << ": points right, " << turn;
        } else {
            EXPECT_LT(p.y, -1.5f) << c.what;
            EXPECT_NEAR(turn, 270.0f, 30.0f) << c.what << ": points down";
        }
        EXPECT_EQ(colourOf(arrows[0]), Color(1, 0, 0, 1)) << c.what;
        EXPECT_NEAR(p.z, 3.0f, 1e-4f);
    }
}

TEST(EdgeWarnings, ATowerRisingOutOfViewKeepsItsArrowUntilSeenOnce) {
    Level l({{"5", "level_edge"}}, "5");
    l.frames(2);
    EXPECT_TRUE(shownArrows(l).empty()) << "a tower in the ground is no warning";
    l.rt->send(l.find("Tower"), "Activate");
    l.frames(1);
    auto arrows = shownArrows(l);
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(colourOf(arrows[0]), Color(1, 0.5f, 0, 1));
    const Vec3 p = arrows[0]->transform().localPosition();
    EXPECT_LT(p.x, 0.0f);
    EXPECT_GT(p.y, 0.0f) << "up and to the left";
    l.frames(120); // up and standing: still out of view
    EXPECT_EQ(shownArrows(l).size(), 1u);
    Object* cam = l.find("Main Camera");
    cam->transform().setPosition({-12, 11, 2}); // the tower comes into view
    l.frames(1);
    EXPECT_TRUE(shownArrows(l).empty());
    cam->transform().setPosition({0, 11, -7}); // and out again: it has been seen
    l.frames(1);
    EXPECT_TRUE(shownArrows(l).empty());
}

TEST(EdgeWarnings, AMonsterHasItsOwnColourAndThingsFromOneWayShareAnArrow) {
    Level l({{"5", "level_edge"}}, "5");
    l.frames(1);
    place(l, "Monster", {18, 0, 0}, 270);
    place(l, "StandartBullet", {16, 0.9f, 0.3f}, 270); // nearer, the same way
    place(l, "StandartBullet", {-15, 0.9f, 0}, 90);
    place(l, "StandartBullet", {0, 0.9f, -25}, 0); // a third way: over the most of 2
    l.frames(2);
    const auto arrows = shownArrows(l);
    ASSERT_EQ(arrows.size(), 2u);
    int right = 0;
    for (Object* a : arrows)
        if (a->transform().localPosition().x > 0.5f) ++right;
    EXPECT_EQ(right, 1) << "the monster and the shot beside it: one arrow";

    Level m({{"5", "level_edge"}}, "5");
    m.frames(1);
    place(m, "Monster", {18, 0, 0}, 270);
    m.frames(2);
    ASSERT_EQ(shownArrows(m).size(), 1u);
    EXPECT_EQ(colourOf(shownArrows(m)[0]), Color(0.5f, 0, 1, 1));
}

TEST(EdgeWarnings, NoArrowsInAPauseOrOnceTheRunIsOver) {
    Level l({{"5", "level_edge"}}, "5");
    l.frames(1);
    place(l, "StandartBullet", {-15, 0.9f, 0}, 90);
    l.frames(2);
    ASSERT_EQ(shownArrows(l).size(), 1u);
    l.rt->setTimeScale(0.0f);
    l.frames(1);
    EXPECT_TRUE(shownArrows(l).empty());
    l.rt->setTimeScale(1.0f);
    l.frames(1);
    ASSERT_EQ(shownArrows(l).size(), 1u);
    l.find("Hero")->get<Control>()->setEnabled(false); // the win walk
    l.frames(1);
    EXPECT_TRUE(shownArrows(l).empty());
}

} // namespace
} // namespace orc
