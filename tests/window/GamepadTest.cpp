// Game controllers through SDL's game-controller API, with SDL's virtual joystick standing in
// for a pad: it is opened and read, and it walks the hero, pauses the level and picks a menu
// button in the game.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>

#include "app/AppSession.h"
#include "app/PadControl.h"
#include "engine/core/Runtime.h"
#include "engine/input/ScreenPoint.h"
#include "engine/input/TouchRouter.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SdlGamepads.h"
#include "engine/prefs/PrefStore.h"

namespace orc::test {

namespace {

/// A virtual pad with the standard layout, plugged in for one test.
struct VirtualPad {
    SdlGamepads pads; // starts SDL's game-controller subsystem
    SDL_Joystick* joy = nullptr;
    VirtualPad() {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        if (index >= 0) joy = SDL_JoystickOpen(index);
    }
    ~VirtualPad() {
        if (!joy) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(joy);
        SDL_JoystickClose(joy);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joy, b, down ? 1 : 0); }
    void axis(SDL_GameControllerAxis a, float v) {
        SDL_JoystickSetVirtualAxis(joy, a, static_cast<Sint16>(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    }
    GamepadState read() {
        SDL_PumpEvents(); // as the window's event loop does before each frame
        return pads.read();
    }
};

/// The game on its own data with a pad: a window's frame without the window.
struct PadGame {
    std::unique_ptr<PrefStore> prefs = makeMemoryPrefStore();
    HeadlessPlatform platform;
    std::unique_ptr<AppSession> session;
    Runtime* rt = nullptr;
    TouchRouter router;
    PadControl pad;
    std::vector<std::string> log;
    explicit PadGame(const std::string& scene) {
        RuntimeConfig cfg;
        cfg.dataDir = ORCADE_DATA_DIR;
        cfg.screen = {540.0f, 960.0f};
        cfg.prefs = prefs.get();
        cfg.platform = &platform;
        session = std::make_unique<AppSession>(cfg, InputScript{});
        rt = &session->runtime();
        rt->onLog = [this](const std::string& l) { log.push_back(l); };
        EXPECT_FALSE(session->startFirstScene(scene));
    }
    void tapPause() {
        if (Object* pause = rt->find("b_pause"))
            if (auto at = screenPointOf(*rt, *pause)) router.tapAt(*rt, *at);
    }
    void frames(VirtualPad& v, int n) {
        for (int i = 0; i < n; ++i) {
            pad.apply(*rt, router, v.read(), [this] { tapPause(); });
            router.beginFrame(*rt);
            session->beginFrame(rt->frameCount() + 1, [](const std::string&) {});
            rt->frame(1.0 / 60.0);
        }
    }
};

} // namespace

TEST(Gamepad, AVirtualPadIsOpenedAndRead) {
    VirtualPad v;
    ASSERT_NE(v.joy, nullptr) << SDL_GetError();
    v.axis(SDL_CONTROLLER_AXIS_LEFTX, 0.5f);
    v.axis(SDL_CONTROLLER_AXIS_LEFTY, -1.0f); // pushed away from the player: forward
    v.button(SDL_CONTROLLER_BUTTON_A, true);
    v.button(SDL_CONTROLLER_BUTTON_START, true);
    v.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    const GamepadState s = v.read();
    EXPECT_TRUE(s.connected);
    EXPECT_NEAR(s.stick.x, 0.5f, 0.01f);
    EXPECT_NEAR(s.stick.y, 1.0f, 0.01f);
    EXPECT_TRUE(s.south && s.start && s.left);
    EXPECT_FALSE(s.right || s.up || s.down || s.next || s.previous);
    ASSERT_EQ(v.pads.opened().size(), 1u);
}

TEST(Gamepad, TheStickWalksTheHeroAndStartPauses) {
    VirtualPad v;
    ASSERT_NE(v.joy, nullptr) << SDL_GetError();
    PadGame g("1");
    g.frames(v, 70); // the level takes a start from its first second on
    const Vec3 before = g.rt->find("Hero")->transform().position();
    v.axis(SDL_CONTROLLER_AXIS_LEFTX, 1.0f);
    g.frames(v, 60);
    const Vec3 after = g.rt->find("Hero")->transform().position();
    EXPECT_GT(glm::length(after - before), 1.0f) << "the hero walked";
    v.axis(SDL_CONTROLLER_AXIS_LEFTX, 0.0f);
    g.frames(v, 10);
    EXPECT_GT(g.rt->timeScale(), 0.0f);
    v.button(SDL_CONTROLLER_BUTTON_START, true);
    g.frames(v, 3);
    v.button(SDL_CONTROLLER_BUTTON_START, false);
    g.frames(v, 3);
    EXPECT_EQ(g.rt->timeScale(), 0.0f) << "start tapped the pause button";
    // Paused, the arrows move the focus over the pause panel's buttons.
    v.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    g.frames(v, 2);
    v.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    g.frames(v, 2);
    EXPECT_NE(g.pad.focused(*g.rt), nullptr);
}

TEST(Gamepad, TheArrowsMoveAFocusOverTheMenuAndSouthTapsIt) {
    VirtualPad v;
    ASSERT_NE(v.joy, nullptr) << SDL_GetError();
    PadGame g("NewMenu");
    g.frames(v, 10);
    EXPECT_EQ(g.pad.focused(*g.rt), nullptr) << "no focus before the pad is used";
    auto press = [&](SDL_GameControllerButton b) {
        v.button(b, true);
        g.frames(v, 2);
        v.button(b, false);
        g.frames(v, 2);
    };
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    Object* first = g.pad.focused(*g.rt);
    ASSERT_NE(first, nullptr) << "the first push puts the focus on a button";
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    Object* second = g.pad.focused(*g.rt);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first) << "the next push moves it";
    EXPECT_GT(screenPointOf(*g.rt, *second)->y, screenPointOf(*g.rt, *first)->y) << "down the screen";
    press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(g.pad.focused(*g.rt), first) << "and back up";

    const std::string name = first->name.str();
    g.log.clear();
    press(SDL_CONTROLLER_BUTTON_A);
    g.frames(v, 30);
    std::string said;
    for (const auto& l : g.log) said += l + "\n";
    // The menu writes the parent of each button it was tapped on to the log.
    EXPECT_FALSE(g.log.empty()) << "the menu took the tap on " << name << ": " << said;
}

} // namespace orc::test
