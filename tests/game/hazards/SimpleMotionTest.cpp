// Small motions: the slide and tilt bounds, the two spins, and the two shrinks.
#include <gtest/gtest.h>

#include "engine/render/Renderers.h"
#include "game/hazards/MoveZet.h"
#include "game/hazards/RotateX.h"
#include "tests/TestKit.h"

namespace orc {
namespace {

using test::Sandbox;

TEST(MoveZet, SlidesBetweenTheBounds) {
    Sandbox s("hz_motion");
    Object* o = s.find("Slide");
    float lo = 0.0f, hi = 0.0f;
    // Ten seconds at speed 1: half a second to the first bound, then one second per crossing, so
    // both bounds are reached several times.
    for (int i = 0; i < 600; ++i) {
        s.frame();
        lo = std::min(lo, o->transform().localPosition().z);
        hi = std::max(hi, o->transform().localPosition().z);
    }
    EXPECT_GT(hi, 0.5f);
    // The turn comes only after the bound has been passed, so the slide overshoots by up to one
    // step of 1/60. The half step on top is for rounding.
    EXPECT_LT(hi, 0.5f + 1.5f / 60.0f);
    EXPECT_LT(lo, -0.5f);
    EXPECT_GT(lo, -0.5f - 1.5f / 60.0f);
}

TEST(MoveZet, StartsTowardPlusZFromAnywhere) {
    struct Case {
        const char* edit;
        float after1s; ///< Local z after one second.
    };
    // Above 0.5 it turns at once and slides down; a negative speed never passes +0.5.
    for (Case c : {Case{"\"position\": [0, 0, 3], \"components\": [{\"type\": \"MoveZet\", \"spd\": 1}]", 3.0f - 1.0f},
                   Case{"\"position\": [0, 0, 0], \"components\": [{\"type\": \"MoveZet\", \"spd\": -1}]", -1.0f},
                   Case{"\"position\": [0, 0, 0], \"components\": [{\"type\": \"MoveZet\", \"spd\": 0}]", 0.0f}}) {
        // Sandbox replaces only the first match of the text, and the test relies on that being the
        // entry of Slide.
        Sandbox s("hz_motion", {{"\"components\": [{\"type\": \"MoveZet\", \"spd\": 1}]", c.edit}});
        s.until(1.0f);
        // 0.05 is three steps at speed 1, which leaves room for the step lost in turning round.
        EXPECT_NEAR(s.find("Slide")->transform().localPosition().z, c.after1s, 0.05f) << c.edit;
    }
}

TEST(RotateX, SeeSawsBetweenSixtyAndSeventy) {
    Sandbox s("hz_motion");
    Object* o = s.find("Tilt");
    s.until(4.0f); // 0 -> past 70 takes 3.5 s at 20 degrees per second
    // Each limit starts at the far end of the range, so the first sample sets both. The 300 frames
    // hold about five full swings of 1 s each.
    float lo = 360.0f, hi = 0.0f;
    for (int i = 0; i < 300; ++i) {
        s.frame();
        lo = std::min(lo, o->transform().localEulerAngles().x);
        hi = std::max(hi, o->transform().localEulerAngles().x);
    }
    EXPECT_NEAR(hi, 70.0f, 0.5f);
    EXPECT_NEAR(lo, 60.0f, 0.5f);
}

TEST(RotateY, SpinsAboutTheWorldVertical) {
    Sandbox s("hz_motion");
    s.until(1.0f);
    const Vec3 e = s.find("SpinY")->transform().eulerAngles();
    EXPECT_NEAR(e.y, 85.0f, 1.5f);
    // The tilt of 10 stays as it was only because the turn is about the world's vertical; turning
    // about the object's own tilted axis would change it.
    EXPECT_NEAR(e.x, 10.0f, 1e-3);
}

TEST(RotateZ, SpinsInPhysicsSteps) {
    Sandbox s("hz_motion");
    s.rt->frame(0.1); // five physics steps in one frame
    // Five steps of 0.02 s turn it 1.6 degrees each. Turning by the frame instead would not show
    // in the total, but the stopped clock below must add no steps.
    EXPECT_NEAR(s.find("SpinZ")->transform().localEulerAngles().z, 8.0f, 1e-3);
    s.rt->setTimeScale(0.0f);
    s.frames(30);
    EXPECT_NEAR(s.find("SpinZ")->transform().localEulerAngles().z, 8.0f, 1e-3);
}

TEST(ScaleMinimize, ShrinksAndGoesAfterHalfASecond) {
    Sandbox s("hz_motion");
    s.until(0.25f);
    EXPECT_NEAR(s.find("Shrink")->transform().localScale().x, 0.5f, 0.04f);
    s.until(0.49f);
    EXPECT_NE(s.find("Shrink"), nullptr);
    s.until(0.52f);
    EXPECT_EQ(s.find("Shrink"), nullptr);
}

TEST(LightEffect, ShrinksAndGoesBelowWidthOne) {
    Sandbox s("hz_motion");
    s.until(0.5f);
    const Vec3 sc = s.find("Light")->transform().localScale();
    EXPECT_NEAR(sc.x, 2.0f, 0.05f);
    EXPECT_NEAR(sc.z, 2.0f, 0.05f);
    // Height shrinks more slowly than width: 0.66 in half a second against 1. The width falls from
    // 3 at 2 per second, so it reaches 1 at 1.0 s, which the two checks below enclose.
    EXPECT_NEAR(sc.y, 3.0f - 0.66f, 0.05f);
    s.until(0.98f);
    EXPECT_NE(s.find("Light"), nullptr);
    s.until(1.03f);
    EXPECT_EQ(s.find("Light"), nullptr);
}

TEST(LightEffect, NarrowObjectGoesAtOnceAndSpeedZeroNever) {
    {
        // A width of 0.5 is under the limit from the start, so the first frame already removes the
        // object.
        Sandbox s("hz_motion", {{"\"scale\": [3, 3, 3]", "\"scale\": [0.5, 3, 3]"}});
        s.frame();
        EXPECT_EQ(s.find("Light"), nullptr);
    }
    {
        Sandbox s("hz_motion", {{"\"LightEffect\", \"speed\": 2", "\"LightEffect\", \"speed\": 0"}});
        s.until(5.0f);
        EXPECT_NE(s.find("Light"), nullptr);
    }
}

TEST(FadeAway, CopiesSwellThinAndGoWhileTheTemplateStays) {
    Sandbox s("hz_motion");
    Object* copy = s.rt->instantiate(s.find("Puff"), {0, 0.5f, 0}, Quat(1, 0, 0, 0));
    s.until(0.5f);
    EXPECT_NEAR(copy->transform().localScale().x, 1.5f, 0.05f);
    // The template's alpha of 0.8 has lost 0.5 in half a second, while the scale has grown from 1
    // to 1.5.
    EXPECT_NEAR(copy->child("cloud")->get<MeshRenderer>()->color.a, 0.3f, 0.05f);
    s.until(1.05f);
    EXPECT_EQ(s.count("Puff(Clone)"), 0u);
    // The name matches the template alone, as the copy was called "Puff(Clone)". Its scale and
    // alpha show that fading the copy left the template's own values alone.
    Object* templ = s.find("Puff");
    ASSERT_NE(templ, nullptr);
    EXPECT_EQ(templ->transform().localScale(), Vec3(1.0f));
    EXPECT_FLOAT_EQ(templ->child("cloud")->get<MeshRenderer>()->color.a, 0.8f);
}

} // namespace
} // namespace orc
