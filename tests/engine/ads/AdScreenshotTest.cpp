// House adverts in the game's picture: `orcade --screenshot` with a banner up, then with an
// interstitial card over the game. Needs a display server (Xvfb); skipped without one.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/engine/render/ScreenshotKit.h"

namespace {

namespace fs = std::filesystem;
using orc::test::exitCode;
using orc::test::gameBinary;
using orc::test::onPath;

/// A data folder with the advert window scene and a deployment that allows adverts.
struct Data {
    fs::path dir = fs::temp_directory_path() / ("orcade_adshot_" + std::to_string(::getpid()));
    Data() {
        fs::create_directories(dir / "scenes");
        const fs::path fixtures(ORCADE_FIXTURES);
        fs::copy_file(fixtures / "ads_window.json", dir / "scenes" / "ads_window.json",
                      fs::copy_options::overwrite_existing);
        fs::copy_file(fixtures / "ads_deployment.json", dir / "deployment.json", fs::copy_options::overwrite_existing);
    }
    ~Data() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

struct Pixel {
    int r, g, b;
};

/// Runs a screenshot of `frames` frames of 0.02 s with `input` and hands the picture to `check`.
void shoot(int frames, const std::string& input,
           const std::function<void(const std::function<Pixel(int, int)>&)>& check) {
    const std::string bin = gameBinary();
    if (bin.empty()) GTEST_SKIP() << "orcade is not built";
    std::string prefix;
    if (onPath("xvfb-run"))
        prefix = "xvfb-run -a -s '-screen 0 640x1024x24' ";
    else if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display server (no xvfb-run, no DISPLAY)";
    Data data;
    const fs::path out = data.dir / "shot.png";
    const fs::path script = data.dir / "input.txt";
    std::ofstream(script) << input;
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 LIBGL_ALWAYS_SOFTWARE=1 " + prefix + bin + " --data " +
                            data.dir.string() + " --prefs " + (data.dir / "p.sqlite").string() +
                            " --scene ads_window --input " + script.string() + " --frames " + std::to_string(frames) +
                            " --dt 0.02 --screenshot " + out.string() + " 2>&1";
    ASSERT_EQ(exitCode(std::system(cmd.c_str())), 0) << cmd;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(out.string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr) << "no PNG at " << out;
    ASSERT_EQ(w, 540);
    ASSERT_EQ(h, 960);
    check([&](int x, int y) {
        const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 3;
        return Pixel{p[0], p[1], p[2]};
    });
    stbi_image_free(px);
}

bool gold(const Pixel& p) { return p.r > 200 && p.g > 160 && p.b < 120; }

TEST(AdScreenshot, TheBannerIsAGoldStripAcrossTheTop) {
    shoot(65, "", [](const auto& at) {
        EXPECT_TRUE(gold(at(5, 10))) << "the strip's left end";
        EXPECT_TRUE(gold(at(534, 60))) << "the strip's right end";
        const Pixel below = at(5, 120);
        EXPECT_NEAR(below.b, 153, 4) << "the game shows below the strip";
    });
}

TEST(AdScreenshot, AnInterstitialCoversTheGameWithTheHouseCard) {
    // ads_go shows its interstitial on the first tap once it has loaded (after one second).
    shoot(70, "60 tap 0.5 0.5\n", [](const auto& at) {
        const Pixel side = at(5, 480);
        EXPECT_LT(side.r, 40) << "the card's panel, not the game's blue";
        EXPECT_LT(side.b, 60);
        int titleInk = 0;
        for (int y = 280; y < 370; ++y)
            for (int x = 100; x < 440; ++x) titleInk += gold(at(x, y)) ? 1 : 0;
        EXPECT_GT(titleInk, 400) << "the title is written in gold";
        EXPECT_FALSE(gold(at(5, 10))) << "the banner is under the card";
    });
}

} // namespace
