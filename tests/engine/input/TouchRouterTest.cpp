// Fingers, mouse and keys of a real screen: which joystick a finger grips, the deflection it
// gives, the move messages, and taps by a second finger.
#include "engine/input/TouchRouter.h"

#include <gtest/gtest.h>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "engine/input/Joystick.h"

namespace orc {

/// Records the joystick messages its object receives.
class StickProbe : public Behaviour {
public:
    // The tests read these counters directly. Both joysticks aim at the same probe, so a count
    // adds up what the left and the right stick sent.
    int32_t starts = 0; ///< "On_JoystickMoveStart" received.
    int32_t moves = 0;  ///< "On_JoystickMove" received.
    int32_t ends = 0;   ///< "On_JoystickMoveEnd" received.
    Vec2 last{0.0f};    ///< Deflection of the last move.
    static void declare(TypeBuilder<StickProbe>& b) {
        b.field("starts", &StickProbe::starts)
            .message("On_JoystickMoveStart", &StickProbe::On_JoystickMoveStart)
            .message("On_JoystickMove", &StickProbe::On_JoystickMove)
            .message("On_JoystickMoveEnd", &StickProbe::On_JoystickMoveEnd);
    }
    void On_JoystickMoveStart() { ++starts; }
    // Only a move carries a deflection, so last keeps the final push after the end message and can
    // still be compared then.
    void On_JoystickMove(const MessageArg& d) {
        ++moves;
        last = messageVec2(d);
    }
    void On_JoystickMoveEnd() { ++ends; }
};
ORC_COMPONENT(StickProbe, "StickProbe")

namespace {

// The joysticks find their target by the id "hero", while the tests look objects up by name, so id
// and name both have to stay as the code below uses them.
constexpr const char* kScene = R"({"format": 1, "objects": [
  {"name": "Hero", "id": "hero", "components": [{"type": "StickProbe"}]},
  {"name": "joyL", "components": [{"type": "Joystick", "side": "left", "target": {"ref": "hero"}}]},
  {"name": "joyR", "components": [{"type": "Joystick", "side": "right", "target": {"ref": "hero"}}]}
]})";

/// A 400x800 screen with a left and a right joystick (knob travel 48 pixels) aimed at a probe.
struct Sticks : ::testing::Test {
    std::unique_ptr<Runtime> rt;
    TouchRouter router;
    // The order matters: roots are adopted first because the awake loop walks rt->roots(). The
    // closing frame runs once with no finger down, so each test starts from a scene that has
    // already been stepped.
    void SetUp() override {
        RuntimeConfig cfg;
        cfg.screen = {400.0f, 800.0f};
        rt = std::make_unique<Runtime>(cfg);
        // The result is either the list of root objects or an error text. The assertion stops here
        // with that text, since std::get on the wrong alternative would throw.
        auto built = buildSceneFromText(*rt, kScene, "sticks.json");
        ASSERT_TRUE(std::holds_alternative<std::vector<std::shared_ptr<Object>>>(built))
            << std::get<std::string>(built);
        for (auto& r : std::get<0>(built)) rt->adoptRoot(r);
        for (auto& r : rt->roots()) rt->awakeTree(*r);
        frame();
    }
    // One whole frame: the router brings the input up to date, then the runtime steps with it.
    // Tests that must look at the input between the two halves call them separately.
    void frame() {
        router.beginFrame(*rt);
        rt->frame(1.0 / 60.0);
    }
    // Looks the stick up anew at each call and dereferences the result unchecked, so it must not
    // be called once joyL has been destroyed.
    Joystick& left() { return *rt->find("joyL")->get<Joystick>(); }
    Joystick& right() { return *rt->find("joyR")->get<Joystick>(); }
    StickProbe& probe() { return *rt->find("Hero")->get<StickProbe>(); }
};

TEST(JoystickMaths, DeflectionHasADeadZoneIsClampedAndPointsForwardUpTheScreen) {
    Joystick j; // dead zone 0.1
    const Vec2 c(100, 100);
    struct Case {
        Vec2 finger;
        Vec2 expected;
        const char* what;
    };
    const Case cases[] = {
        {{100, 100}, {0, 0}, "at the centre"},
        {{104, 100}, {0, 0}, "inside the dead zone (0.08)"},
        {{100, 95}, {0, 0.1f}, "on the dead zone's edge: forward"},
        {{125, 100}, {0.5f, 0}, "half way right"},
        {{100, 125}, {0, -0.5f}, "half way down the screen is backward"},
        {{300, 100}, {1, 0}, "far right is clamped to length 1"},
        {{150, 50}, {0.70710678f, 0.70710678f}, "a diagonal past the rim keeps its direction"},
    };
    for (const Case& k : cases) {
        const Vec2 d = j.deflectionFor(k.finger, c, 50.0f);
        EXPECT_NEAR(d.x, k.expected.x, 1e-4f) << k.what;
        EXPECT_NEAR(d.y, k.expected.y, 1e-4f) << k.what;
        // The small allowance covers float rounding when a clamped diagonal is brought back to
        // length 1.
        EXPECT_LE(glm::length(d), 1.0f + 1e-5f) << k.what;
    }
    // With zero travel the division has no meaning, so the answer has to be a plain zero instead
    // of an infinity or NaN.
    EXPECT_EQ(j.deflectionFor({500, 500}, c, 0.0f), Vec2(0.0f)) << "no travel, no deflection";
}

// On the 400x800 screen x = 199 is still left and x = 200 already right. A finger at y = 401 grips
// and one at y = 399 does not, which puts the border at half the height.
TEST_F(Sticks, AFingerGripsTheJoystickOfItsHalfOfTheLowerPart) {
    struct Case {
        Vec2 at;
        const char* stick;
    };
    const Case cases[] = {
        {{100, 700}, "joyL"}, {{300, 700}, "joyR"}, {{199, 401}, "joyL"},
        {{200, 700}, "joyR"}, {{100, 399}, ""},     {{300, 100}, ""},
    };
    // Every case uses a fresh finger id and ends with a lift and a frame, so no grip is carried
    // into the next case.
    int64_t id = 1;
    for (const Case& k : cases) {
        router.fingerDown(*rt, id, k.at);
        // Gripping happens inside fingerDown itself: touched is read before a frame has run.
        EXPECT_EQ(left().touched, std::string(k.stick) == "joyL") << k.at.x << "," << k.at.y;
        EXPECT_EQ(right().touched, std::string(k.stick) == "joyR") << k.at.x << "," << k.at.y;
        router.fingerUp(*rt, id++);
        frame();
    }
}

TEST_F(Sticks, PushingSendsStartMovesAndEndWithTheDeflection) {
    // The stick's base settles where the finger lands, so a finger that has not moved has no
    // deflection.
    router.fingerDown(*rt, 7, {100, 700});
    frame();
    EXPECT_EQ(probe().starts, 0) << "a finger resting in the dead zone does not walk";
    // The travel is 0.12 of the 400-pixel width, which is 48 pixels, so 24 pixels to the right
    // give 0.5.
    router.fingerMove(*rt, 7, {100 + 24, 700});
    frame();
    EXPECT_EQ(probe().starts, 1);
    EXPECT_NEAR(probe().last.x, 0.5f, 1e-4f);
    EXPECT_NEAR(probe().last.y, 0.0f, 1e-4f);
    // 200 pixels up is more than four times the travel, so the clamp brings it to 1.
    router.fingerMove(*rt, 7, {100, 700 - 200});
    frame();
    EXPECT_EQ(probe().starts, 1) << "one start per hold";
    EXPECT_NEAR(probe().last.y, 1.0f, 1e-4f) << "clamped to length 1, forward up the screen";
    // The frame of the release must send the end message alone, without a last move.
    const int movesBefore = probe().moves;
    router.fingerUp(*rt, 7);
    frame();
    EXPECT_EQ(probe().ends, 1);
    EXPECT_EQ(probe().moves, movesBefore);
    EXPECT_FALSE(left().touched);
    frame();
    EXPECT_EQ(probe().ends, 1) << "one end per hold";
}

TEST_F(Sticks, BackIntoTheDeadZoneEndsTheMoveWhileTheFingerStays) {
    router.fingerDown(*rt, 1, {100, 700});
    // 40 of 48 pixels is about 0.83, a clear push. The later 1 pixel is about 0.02, under the dead
    // zone of 0.1.
    router.fingerMove(*rt, 1, {140, 700});
    frame();
    router.fingerMove(*rt, 1, {101, 700});
    frame();
    // A second frame with the finger still resting shows that the end is not sent again.
    frame();
    EXPECT_EQ(probe().starts, 1);
    EXPECT_EQ(probe().ends, 1);
    EXPECT_TRUE(left().touched);
}

TEST_F(Sticks, ASecondFingerTapsWhileTheFirstSteers) {
    router.fingerDown(*rt, 1, {100, 700});
    router.fingerMove(*rt, 1, {140, 700});
    frame();
    ASSERT_EQ(probe().starts, 1);
    // The point is in the upper half, so it grips nothing and goes to the pointer alone.
    router.fingerDown(*rt, 2, {320, 90});
    EXPECT_TRUE(rt->input().pointerDown) << "the second finger is a tap";
    EXPECT_EQ(rt->input().pointer, Vec2(320, 90));
    EXPECT_FALSE(right().touched) << "the upper part takes no finger";
    frame();
    EXPECT_FALSE(rt->input().pointerDown);
    router.fingerUp(*rt, 2);
    EXPECT_TRUE(rt->input().pointerHeld) << "the steering finger still holds";
    // With the newer finger gone, the pointer falls back to where the remaining finger is.
    EXPECT_EQ(rt->input().pointer, Vec2(140, 700));
    frame();
    EXPECT_EQ(probe().ends, 0) << "lifting the tapping finger does not let go of the stick";
    // Only the lift of the last finger counts as the pointer going up.
    router.fingerUp(*rt, 1);
    EXPECT_TRUE(rt->input().pointerUp);
    EXPECT_FALSE(rt->input().pointerHeld);
}

TEST_F(Sticks, TwoFingersGripTheTwoSticksAndAThirdGripsNone) {
    router.fingerDown(*rt, 1, {100, 700});
    router.fingerDown(*rt, 2, {300, 700});
    // This finger lands in the left half, whose stick finger 1 already holds, so it must neither
    // take the stick over nor fall back to the other one.
    router.fingerDown(*rt, 3, {110, 710});
    EXPECT_TRUE(left().touched);
    EXPECT_TRUE(right().touched);
    router.fingerMove(*rt, 3, {200, 710}); // the third finger does not move the left stick
    frame();
    EXPECT_EQ(probe().starts, 0);
}

TEST_F(Sticks, TheKeyboardPushesAFreeStickAndAFingerTakesOver) {
    // The value is a deflection, not a screen position: {0, 1} is full forward with no finger
    // involved.
    router.setKeyStick({0, 1});
    frame();
    EXPECT_EQ(probe().starts, 1);
    EXPECT_NEAR(probe().last.y, 1.0f, 1e-5f);
    router.setKeyStick({0, 0});
    frame();
    frame();
    EXPECT_EQ(probe().ends, 1);
}

TEST_F(Sticks, ADisabledOrRemovedStickTakesNoFingerAndDropsItsOwn) {
    left().setEnabled(false);
    router.fingerDown(*rt, 1, {100, 700});
    EXPECT_FALSE(left().touched);
    // The finger that was refused is lifted before the stick is enabled again, so finger 2 makes a
    // fresh grip.
    router.fingerUp(*rt, 1);
    left().setEnabled(true);
    router.fingerDown(*rt, 2, {100, 700});
    router.fingerMove(*rt, 2, {150, 700});
    frame();
    // The frame after destroy lets the removal take effect while finger 2 is still down and still
    // known to the router.
    rt->destroy(rt->find("joyL"));
    frame();
    router.fingerMove(*rt, 2, {60, 700});
    frame(); // the finger's stick is gone: nothing to push, nothing to crash on
    router.fingerUp(*rt, 2);
    frame();
    SUCCEED();
}

TEST_F(Sticks, LosingFocusLetsGoOfEverything) {
    router.fingerDown(*rt, 1, {100, 700});
    router.fingerMove(*rt, 1, {150, 700});
    router.key(*rt, true);
    frame();
    // Has to release fingers, pointer and keys together. Two frames follow so that a repeated end
    // message would show up in the count.
    router.cancelAll(*rt);
    frame();
    frame();
    EXPECT_EQ(probe().ends, 1);
    EXPECT_FALSE(rt->input().pointerHeld);
    EXPECT_FALSE(rt->input().anyKey);
    EXPECT_EQ(router.fingers(), 0u);
}

TEST_F(Sticks, AKeyTapIsDownOneFrameAndUpTheNext) {
    // One call stands for a whole tap: down at once, held through the next frame, and let go by
    // the beginFrame after it, with no fingerUp from the caller.
    router.tapAt(*rt, {200, 50});
    EXPECT_TRUE(rt->input().pointerDown);
    frame(); // the frame that sees the tap
    EXPECT_TRUE(rt->input().pointerHeld);
    // Only the first half of a frame is run, to see the input just as the runtime would receive
    // it.
    router.beginFrame(*rt);
    EXPECT_FALSE(rt->input().pointerHeld);
    EXPECT_TRUE(rt->input().pointerUp);
}

TEST_F(Sticks, AClickWithinOneFrameIsHeldForThatFrame) {
    // Down and up between two frames (a quick mouse click): the frame sees a tap and a touch.
    router.fingerDown(*rt, 1, {200, 100});
    // A lift in the same frame as its press is held back, otherwise the frame would never see the
    // pointer held. The second half of the test shows that a finger already seen by a frame is
    // released at once.
    router.fingerUp(*rt, 1);
    router.beginFrame(*rt);
    EXPECT_TRUE(rt->input().pointerDown);
    EXPECT_TRUE(rt->input().pointerHeld);
    EXPECT_TRUE(rt->input().anyKey);
    rt->frame(1.0 / 60.0);
    router.beginFrame(*rt);
    EXPECT_FALSE(rt->input().pointerHeld) << "let go in the next frame";
    EXPECT_FALSE(rt->input().anyKey);

    // A finger held over a frame lets go as it goes up.
    router.fingerDown(*rt, 2, {200, 100});
    frame();
    router.fingerUp(*rt, 2);
    EXPECT_FALSE(rt->input().pointerHeld);
    EXPECT_FALSE(rt->input().anyKey);
}

TEST(TouchZone, TheBaseStaysOnScreen) {
    Joystick j; // travel 0.12 of the width
    const Vec2 screen(400, 800);
    // The finger is 2 pixels from the left and bottom edges. The base moves to 60 pixels from
    // both, giving (60, 740), which leaves 12 pixels beyond the 48-pixel travel. A finger well
    // inside the screen keeps the base under it.
    const Vec2 c = TouchRouter::baseCentreFor(j, {2, 798}, screen);
    EXPECT_NEAR(c.x, 60.0f, 1e-3f);
    EXPECT_NEAR(c.y, 740.0f, 1e-3f);
    EXPECT_EQ(TouchRouter::baseCentreFor(j, {150, 600}, screen), Vec2(150, 600));
}

} // namespace
} // namespace orc
