// Replays: a run kept by the recorder plays again in orcade-sim to the same final dump, and a
// replay the game cannot play is refused with one line.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/AppSession.h"
#include "app/ReplayFile.h"
#include "app/ReplayRecorder.h"
#include "engine/core/Runtime.h"
#include "engine/input/ScreenPoint.h"
#include "engine/input/TouchRouter.h"
#include "tests/TestKit.h"

namespace orc::test {

namespace {

/// The closing note of a recorded replay: the final dump line the run ended with.
Json finalDumpNote(const std::string& replay) {
    const std::string mark = "# final dump ";
    const auto at = replay.rfind(mark);
    if (at == std::string::npos) return nullptr;
    return Json::parse(replay.substr(at + mark.size(), replay.find('\n', at) - at - mark.size()));
}

/// The replay in `text` played by orcade-sim on the game's data, with a final dump.
SimRun playReplay(const TempData& folder, const std::string& text) {
    folder.write("run.replay", text);
    TempData none; // orcade-sim's --data is the game's own
    SimRun r =
        runIn(none, {"--data", ORCADE_DATA_DIR, "--replay", (folder.path() / "run.replay").string(), "--dump-final"});
    return r;
}

} // namespace

// A window's kind of input, fed as the window feeds it (fingers through the router, a resize,
// uneven and stalled frame times, a clock), recorded, then played headless: the same world.
TEST(Replay, AWindowsInputPlaysBackToTheSameFinalDump) {
    auto prefs = makeMemoryPrefStore();
    prefs->setInt("coins", 35);
    prefs->setFloat("musicVolume", 0.1f);
    prefs->setString("note", "two words \"quoted\"");
    HeadlessPlatform platform;
    platform.lang = "ru";
    platform.now = "12/24/2026 23:59:58";

    ReplayStart start;
    start.version = replayVersion();
    start.seed = 7;
    start.scene = "1";
    start.screen = {540.0f, 960.0f};
    start.lang = platform.language();
    for (const auto& [k, v] : prefs->all()) start.prefs.emplace_back(k, v);
    ReplayRecorder recorder(start);

    RuntimeConfig cfg;
    cfg.dataDir = ORCADE_DATA_DIR;
    cfg.seed = start.seed;
    cfg.screen = start.screen;
    cfg.prefs = prefs.get();
    cfg.platform = &recorder.clock(platform);
    AppSession session(cfg, InputScript{});
    Runtime& rt = session.runtime();
    rt.onLog = [](const std::string&) {};
    ASSERT_FALSE(session.startFirstScene("1"));
    recorder.start().ads = session.startAdverts(false) ? "player" : "none";

    TouchRouter router;
    double dt = 0.0;
    session.watchInput([&](int frame) { recorder.beforeFrame(rt, frame, dt); });
    const double times[] = {1.0 / 60.0, 0.021, 0.0137, 0.0, 0.5, 1.0 / 30.0};
    const int frames = 160;
    for (int f = 1; f <= frames; ++f) {
        const Vec2 s = rt.screen();
        // What the window's events do before the frame.
        if (f == 75) rt.setScreen({600.0f, 1000.0f});
        if (f == 5) router.fingerDown(rt, 1, {0.2f * s.x, 0.85f * s.y}); // grips the joystick
        if (f > 5 && f < 60)
            router.fingerMove(rt, 1, {0.2f * s.x + float(f % 9) * 7.3f, 0.85f * s.y - float(f) * 1.7f});
        if (f == 30) router.fingerDown(rt, 2, {0.7f * s.x, 0.3f * s.y}); // a second finger taps
        if (f == 31) router.fingerUp(rt, 2);
        if (f == 60) router.fingerUp(rt, 1);
        if (f == 90) router.key(rt, true);
        if (f >= 90 && f < 110) router.setKeyStick({0.0f, 1.0f});
        if (f == 110) {
            router.setKeyStick({0.0f, 0.0f});
            router.key(rt, false);
        }
        if (f == 120 || f == 140)
            if (Object* pause = rt.find("b_pause"))
                if (auto at = screenPointOf(rt, *pause)) router.tapAt(rt, *at); // Escape
        if (f == 150) {
            router.fingerDown(rt, 3, {0.5f * s.x, 0.5f * s.y}); // down and up between two frames
            router.fingerUp(rt, 3);
        }
        router.beginFrame(rt);
        dt = times[f % 6];
        if (session.beginFrame(f, [](const std::string&) {})) router.cancelAll(rt);
        rt.frame(dt);
        recorder.afterFrame(rt);
    }
    const std::string text = recorder.text(rt);
    for (const char* said :
         {"grip ", "ungrip", "stick ", "stickend", "press ", "release", "key", "screen 600 1000", " dt 0.5"})
        EXPECT_NE(text.find(said), std::string::npos) << said << " is recorded";

    TempData folder;
    const SimRun r = playReplay(folder, text);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto dumps = linesWith(r, "dump");
    ASSERT_FALSE(dumps.empty());
    EXPECT_EQ(dumps.back(), finalDumpNote(text)) << "the replay ends where the run did";
    EXPECT_EQ(dumps.back()["frame"], frames);
    EXPECT_EQ(r.err, "");
}

TEST(Replay, StartUpOptionsReadBackAsWritten) {
    ReplayStart s;
    s.version = replayVersion();
    s.seed = 4294967295u;
    s.scene = "2_laberint";
    s.screen = {360.0f, 640.0f};
    s.lang = "ru";
    s.ads = "self";
    s.autoplay = "novice";
    s.canQuit = false;
    s.prefs = {{"coins", int32_t{-5}}, {"vol", 0.1f}, {"odd key", std::string("a \"b\"\\n")}, {"tiny", 1e-38f}};
    Replay r;
    ASSERT_FALSE(parseReplay(replayHeader(s) + "1 dt 0.25\n3 press 0.5 0.5\n", replayVersion(), r));
    EXPECT_EQ(r.start.seed, s.seed);
    EXPECT_EQ(r.start.scene, s.scene);
    EXPECT_EQ(r.start.screen, s.screen);
    EXPECT_EQ(r.start.lang, s.lang);
    EXPECT_EQ(r.start.ads, s.ads);
    EXPECT_EQ(r.start.autoplay, s.autoplay);
    EXPECT_EQ(r.start.canQuit, s.canQuit);
    EXPECT_EQ(r.start.prefs, s.prefs);
    EXPECT_EQ(r.frames, 3);
    EXPECT_EQ(r.frameTimes.at(1), 0.25);
}

TEST(Replay, ScreenFractionsScaleBackToTheSamePixel) {
    // Windows report whole pixels, touches fractions of them. Where no fraction is exact the
    // recorder writes pixels instead.
    for (float size : {540.0f, 600.0f, 720.0f, 961.0f, 1280.0f, 333.0f})
        for (int quarter = 0; quarter <= 4 * static_cast<int>(size); ++quarter) {
            const float px = static_cast<float>(quarter) / 4.0f;
            if (auto f = screenFraction(px, size)) {
                ASSERT_EQ(std::stof(*f) * size, px) << px << " of " << size;
            }
        }
}

TEST(Replay, OneLineRefusesWhatCannotBePlayed) {
    const std::string v = replayVersion();
    struct Case {
        std::string text, says;
    } cases[] = {
        {"orcade-replay 1 orcade 0.1\nseed 1\n1 dt 0.02\n", "a replay of orcade 0.1"},
        {"orcade-replay 2 orcade " + v + "\n1 dt 0.02\n", "another format"},
        {"1 tap 0.5 0.5\n", "not a replay"},
        {"orcade-replay 1 orcade " + v + "\nseed lots\n", "line 2"},
        {"orcade-replay 1 orcade " + v + "\nscene ../../etc\n", "scene name"},
        {"orcade-replay 1 orcade " + v + "\nscene 1\n2 dt -1\n", "dt takes"},
    };
    TempData folder;
    for (const Case& c : cases) {
        const SimRun r = playReplay(folder, c.text);
        EXPECT_EQ(r.status, 2) << c.text;
        EXPECT_TRUE(r.out.empty()) << c.text;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    // The run's own options are the replay's.
    const SimRun mixed = runIn(folder, {"--replay", (folder.path() / "run.replay").string(), "--seed", "3"});
    EXPECT_EQ(mixed.status, 2);
    EXPECT_NE(mixed.err.find("--seed cannot go with it"), std::string::npos) << mixed.err;
}

} // namespace orc::test
