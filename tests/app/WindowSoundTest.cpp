// What the game in a window really plays: OpenAL Soft's file writer, chosen by a settings file
// in a temporary folder, records the sound card's output while `orcade` opens on the start-up
// scene and goes on to the menu. Needs a display server (Xvfb) for the window; skipped without.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/prefs/PrefStore.h"
#include "tests/engine/render/ScreenshotKit.h"

namespace orc {
namespace {

namespace fs = std::filesystem;

/// A throw-away folder with the sound settings pointing the output at a WAV file in it.
struct Recording {
    fs::path dir = fs::temp_directory_path() / ("orcade_sound_" + std::to_string(::getpid()));
    fs::path wav = dir / "out.wav";
    fs::path conf = dir / "alsoft.conf";
    Recording() {
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(conf) << "[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\nfrequency=22050\n"
                            << "[wave]\nfile=" << wav.string() << "\n";
    }
    ~Recording() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

/// The 16-bit samples of the WAV's data chunk; empty when there is no such file.
std::vector<int16_t> samplesOf(const fs::path& wav) {
    std::ifstream in(wav, std::ios::binary);
    const std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
               static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
               static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
               static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
    };
    std::vector<int16_t> out;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + static_cast<std::ptrdiff_t>(at),
                             b.begin() + static_cast<std::ptrdiff_t>(at + 4));
        // The writer may leave the size open while it writes: then the rest of the file is data.
        size_t size = u32(at + 4);
        if (id == "data") {
            size = std::min(size, b.size() - at - 8);
            for (size_t i = 0; i + 1 < size; i += 2)
                out.push_back(static_cast<int16_t>(static_cast<uint8_t>(b[at + 8 + i]) |
                                                   static_cast<uint8_t>(b[at + 9 + i]) << 8));
            break;
        }
        at += 8 + size + (size & 1);
    }
    return out;
}

int peakOf(const std::vector<int16_t>& s) {
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

/// Runs the game for a second of frames, the sound switch on or off, and returns what the
/// sound card played.
std::vector<int16_t> playTheStart(bool soundOn, std::string& skip) {
    skip.clear();
    const std::string bin = test::gameBinary();
    if (bin.empty()) {
        skip = "orcade is not built";
        return {};
    }
    std::string prefix;
    if (test::onPath("xvfb-run"))
        prefix = "xvfb-run -a -s '-screen 0 640x1024x24' ";
    else if (!std::getenv("DISPLAY")) {
        skip = "no display server (no xvfb-run, no DISPLAY)";
        return {};
    }
    Recording r;
    const fs::path store = r.dir / "p.sqlite";
    {
        auto s = openFilePrefStore(store.string(), [](const std::string&) {});
        if (!soundOn) {
            s->setInt("sounds", 0);
            s->setFloat("timer", 30.0f); // with no record yet the menu would switch it on
        }
    }
    const fs::path input = r.dir / "none.txt";
    std::ofstream(input) << "# no input\n";
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_CONF=" + r.conf.string() + " " +
                            prefix + bin + " --prefs " + store.string() + " --input " + input.string() +
                            " --frames 60 --dt 0.0166 > " + (r.dir / "out.txt").string() + " 2>&1";
    EXPECT_EQ(test::exitCode(std::system(cmd.c_str())), 0) << cmd;
    return samplesOf(r.wav);
}

TEST(WindowSound, TheMenuTuneReachesTheSoundCardAndTheSwitchSilencesIt) {
    std::string skip;
    // A first start (no record yet) switches the sound on for the menu.
    const auto on = playTheStart(true, skip);
    if (!skip.empty()) GTEST_SKIP() << skip;
    ASSERT_GT(on.size(), 2000u) << "the sound card was opened and written";
    EXPECT_GT(peakOf(on), 1500) << "the menu tune is heard";

    const auto off = playTheStart(false, skip);
    ASSERT_GT(off.size(), 2000u);
    EXPECT_LT(peakOf(off), 50) << "the sound switch is off: nothing is heard";
}

} // namespace
} // namespace orc
