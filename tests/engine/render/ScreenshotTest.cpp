// The game's picture, end to end: `orcade --screenshot` draws a small scene off screen and
// writes it. Needs a display server (Xvfb) for the window; skipped without one.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/engine/render/ScreenshotKit.h"

namespace {

namespace fs = std::filesystem;
using orc::test::exitCode;
using orc::test::gameBinary;
using orc::test::onPath;

/// A data folder holding one fixture scene.
struct Data {
    fs::path dir = fs::temp_directory_path() / ("orcade_shot_" + std::to_string(::getpid()));
    explicit Data(const std::string& fixture) {
        fs::create_directories(dir / "scenes");
        fs::copy_file(fs::path(ORCADE_FIXTURES) / (fixture + ".json"), dir / "scenes" / (fixture + ".json"),
                      fs::copy_options::overwrite_existing);
    }
    ~Data() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

struct Pixel {
    int r, g, b;
};

TEST(Screenshot, DrawsTheSceneWithItsCullingMaskTextAndJoystick) {
    const std::string bin = gameBinary();
    if (bin.empty()) GTEST_SKIP() << "orcade is not built";
    std::string prefix;
    if (onPath("xvfb-run"))
        prefix = "xvfb-run -a -s '-screen 0 640x1024x24' ";
    else if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display server (no xvfb-run, no DISPLAY)";
    Data data("window_view");
    const fs::path out = data.dir / "shot.png";
    // Mesa and D-Bus keep a few allocations to the end of the process; they are not ours.
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 LIBGL_ALWAYS_SOFTWARE=1 " + prefix + bin + " --data " +
                            data.dir.string() + " --prefs " + (data.dir / "p.sqlite").string() +
                            " --scene window_view --frames 3 --dt 0.02 --screenshot " + out.string() + " 2>&1";
    ASSERT_EQ(exitCode(std::system(cmd.c_str())), 0) << cmd;

    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(out.string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr) << "no PNG at " << out;
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    auto at = [&](int x, int y) {
        const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 3;
        return Pixel{p[0], p[1], p[2]};
    };
    const Pixel corner = at(5, 5);
    EXPECT_NEAR(corner.r, 51, 3);
    EXPECT_NEAR(corner.g, 102, 3);
    EXPECT_NEAR(corner.b, 153, 3);
    const Pixel centre = at(270, 480);
    EXPECT_GT(centre.r, 120) << "the red cube shows";
    EXPECT_LT(centre.b, 90) << "the blue cube of a culled layer is not drawn in front of it";
    // The text sits about 230 pixels from the top: some of its letters are near white.
    int bright = 0;
    for (int y = 180; y < 290; ++y)
        for (int x = 150; x < 390; ++x) {
            const Pixel p = at(x, y);
            if (p.r > 200 && p.g > 200 && p.b > 200) ++bright;
        }
    EXPECT_GT(bright, 300) << "the text is drawn";
    // The joystick rests in the lower left: its knob is light.
    const Pixel knob = at(119, 806);
    EXPECT_GT(knob.r, corner.r + 60) << "the joystick is drawn";
    stbi_image_free(px);
}

TEST(Screenshot, WithoutADisplayTheGameSaysSoInOneLine) {
    const std::string bin = gameBinary();
    if (bin.empty()) GTEST_SKIP() << "orcade is not built";
    Data data("window_view");
    const fs::path errFile = data.dir / "err.txt";
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 " + bin +
                            " --data " + data.dir.string() + " --scene window_view --mute 2>" + errFile.string();
    EXPECT_NE(exitCode(std::system(cmd.c_str())), 0);
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find("no display"), std::string::npos) << text;
}

} // namespace
