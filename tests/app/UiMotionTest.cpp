// The interface answers the player with motion drawn on top: a panel that comes into view
// scales in, a pressed button dips and springs back, both in real time (so in a pause too),
// while the objects' own transforms stay exactly where the game put them.
#include "app/UiMotion.h"

#include <gtest/gtest.h>

#include "engine/input/Picking.h"
#include "engine/render/RenderListBuilder.h"
#include "game/common/Placement.h"
#include "tests/TestKit.h"

namespace orc::test {
namespace ui_motion {
namespace {

// Plays the ui_motion fixture with UiMotion beside it and compares the scale it asks for, the
// width that is really drawn and the object's own transform. MotionScene::frame keeps the order
// the motion needs: beforeFrame, the world's step, then update. UiMotion writes its matrices into
// extras(), which the render list builder reads through a pointer, so scaleOf looks at the request
// and drawnWidth at the result. The last test checks the scale curves alone, without a scene.
const Vec2 kView{540.0f, 960.0f};

struct MotionScene {
    World w;
    // Members are built in the order they are declared: text and builder need the data path of w,
    // and builder also needs text, so this order must stay.
    TextKit text{w.data.str(), ""};
    RenderListBuilder builder{w.data.str(), text};
    RenderList list;
    UiMotion motion;
    MotionScene() {
        w.rt->setScreen(kView);
        w.loadFixture("ui_motion");
        // The builder is given the address of the map, so later changes by the motion reach it
        // without another call. It also ties the builder to this very object, which must stay
        // where it is.
        builder.setDrawExtras(&motion.extras());
        // One frame runs before a test touches anything, so the motion has seen the scene in its
        // starting place.
        frame();
    }
    void frame(double dt = 0.02) {
        motion.beforeFrame(*w.rt);
        w.frames(1, dt);
        motion.update(*w.rt);
    }
    /// The drawn width of the sprite of `name`'s object, in world units.
    float drawnWidth(const std::string& name) {
        builder.build(*w.rt, kView, list);
        const Vec3 at = w.find(name)->transform().position();
        // The second camera pass is optional; a null entry stands for it when the list has just
        // one.
        for (const CameraPass* pass : {&list.passes[0], list.passCount > 1 ? &list.passes[1] : nullptr}) {
            if (!pass) continue;
            // A sprite is recognised by place: column 3 of its matrix is its position, and the
            // first one within 0.2 units wins. The length of column 0 is the horizontal scale, so
            // a plate 1.6 wide at scale 0.5 gives 0.8.
            for (const SpriteDraw& s : pass->blended.sprites)
                if (glm::length(Vec3(s.model[3]) - at) < 0.2f) return glm::length(Vec3(s.model[0])) * s.size.x;
        }
        ADD_FAILURE() << "no sprite drawn at " << name;
        return 0.0f;
    }
    float scaleOf(const std::string& name) {
        // An object without an entry is drawn as it is, which counts as scale 1.
        auto e = motion.extras().find(w.find(name));
        return e == motion.extras().end() ? 1.0f : e->second[0][0];
    }
};

TEST(UiMotion, APanelScalesInOverAFifthOfASecondEvenInAPause) {
    MotionScene s;
    // Game time stands still from here on, so progress can come only from the real frame time.
    s.w.rt->setTimeScale(0.0f);
    Object* menu = s.w.find("Menu");
    setLocalY(menu, 0.0f);
    s.frame();
    const float first = s.scaleOf("Menu");
    EXPECT_GE(first, UiMotion::kPanelFrom);
    EXPECT_LT(first, 0.95f) << "it starts small";
    EXPECT_NEAR(s.drawnWidth("panel_back"), 1.6f * first, 1e-3f) << "its plate is drawn at that scale";
    EXPECT_NEAR(s.w.find("panel_back")->transform().position().y, 0.0f, 1e-5f) << "where the game put it";
    EXPECT_NEAR(glm::length(Vec3(s.w.find("panel_back")->transform().localToWorld()[0])), 1.0f, 1e-5f);
    for (int i = 0; i < 12; ++i) s.frame();
    EXPECT_FLOAT_EQ(s.scaleOf("Menu"), 1.0f) << "settled after 0.26 s of real time in a pause";
    EXPECT_NEAR(s.drawnWidth("panel_back"), 1.6f, 1e-4f);

    // Sent away and back, it scales in again; standing still, it does not.
    setLocalY(menu, 100.0f);
    // This frame lets the motion see the panel away. Without it the two moves would cancel out and
    // nothing would have come into view.
    s.frame();
    setLocalY(menu, 0.0f);
    s.frame();
    EXPECT_LT(s.scaleOf("Menu"), 0.95f);
}

TEST(UiMotion, APressedButtonDipsWhileHeldAndSpringsBack) {
    MotionScene s;
    Object* ok = s.w.find("b_ok");
    const auto at = mainCamera(*s.w.rt)->worldToScreen(ok->transform().position(), kView);
    ASSERT_TRUE(at.has_value());
    s.w.rt->input().press(*at);
    for (int i = 0; i < 5; ++i) s.frame();
    EXPECT_NEAR(s.scaleOf("b_ok"), UiMotion::kDip, 1e-4f) << "down while held";
    EXPECT_NEAR(s.drawnWidth("b_ok"), 0.8f * UiMotion::kDip, 1e-3f);
    EXPECT_NEAR(glm::length(Vec3(ok->transform().localToWorld()[0])), 1.0f, 1e-5f) << "its own transform stays";
    s.w.rt->input().release();
    s.frame();
    float highest = 0.0f;
    // With the frame above this is 0.32 s after the release. The highest value catches the
    // overshoot, and the last one must be back at 1.
    for (int i = 0; i < 15; ++i) {
        s.frame();
        highest = std::max(highest, s.scaleOf("b_ok"));
    }
    EXPECT_GT(highest, 1.0f) << "it springs a little past its size";
    EXPECT_FLOAT_EQ(s.scaleOf("b_ok"), 1.0f) << "and rests at it";
}

TEST(UiMotion, TheCurvesStartWhereTheySayAndEndAtRest) {
    EXPECT_NEAR(UiMotion::panelScale(0.0f), UiMotion::kPanelFrom, 1e-5f);
    EXPECT_FLOAT_EQ(UiMotion::panelScale(UiMotion::kPanelIn), 1.0f);
    for (float t = 0.0f; t < UiMotion::kPanelIn; t += 0.01f) EXPECT_LT(UiMotion::panelScale(t), 1.1f) << t;
    // A negative second argument means the button is still held: at 0 s the scale is 1, and after
    // 2 s it is kDip.
    EXPECT_FLOAT_EQ(UiMotion::dipScale(0.0f, -1.0f), 1.0f);
    EXPECT_FLOAT_EQ(UiMotion::dipScale(2.0f, -1.0f), UiMotion::kDip) << "held, it stays down";
    EXPECT_FLOAT_EQ(UiMotion::dipScale(1.0f, 0.02f), 1.0f) << "a tap long past is at rest";
}

} // namespace
} // namespace ui_motion
} // namespace orc::test
