// A run of the game in a real window (under Xvfb), at the frame times the machine gave it,
// recorded with --record and played by orcade-sim --replay to the very same final dump.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/TestKit.h"
#include "tests/engine/render/ScreenshotKit.h"

namespace orc::test {

namespace {

std::string fileText(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(ReplayWindow, ARecordedWindowRunReplaysHeadlessToTheSameFinalDump) {
    const std::string bin = gameBinary();
    if (bin.empty()) GTEST_SKIP() << "orcade is not built";
    if (!onPath("xvfb-run")) GTEST_SKIP() << "no xvfb-run";
    TempData folder;
    // The player starts the level, walks, taps pause and plays on.
    folder.write("walk.txt", "20 tap 0.5 0.5\n30 stick 0.6 0.8\n70 stick -1 0\n90 tapobj b_pause\n100 stickend\n");
    const auto replay = folder.path() / "run.replay";
    const std::string cmd =
        "ASAN_OPTIONS=detect_leaks=0 LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 540x960x24' " + bin +
        " --mute --scene 1 --frames 120 --seed 5 --prefs " + (folder.path() / "p.sqlite").string() + " --input " +
        (folder.path() / "walk.txt").string() + " --record " + replay.string() + " >" +
        (folder.path() / "out.txt").string() + " 2>" + (folder.path() / "err.txt").string();
    ASSERT_EQ(exitCode(std::system(cmd.c_str())), 0) << fileText(folder.path() / "err.txt");

    const std::string recorded = fileText(replay);
    ASSERT_EQ(recorded.rfind("orcade-replay 1 orcade ", 0), 0u) << recorded.substr(0, 200);
    EXPECT_NE(recorded.find("\nscene 1\n"), std::string::npos);
    EXPECT_NE(recorded.find(" stick 0.6"), std::string::npos) << "the walk is recorded";
    // The level's run is kept beside the store as well.
    EXPECT_EQ(fileText(folder.path() / "last-run.replay"), recorded);

    const std::string mark = "# final dump ";
    const auto at = recorded.rfind(mark);
    ASSERT_NE(at, std::string::npos);
    const Json expected = Json::parse(recorded.substr(at + mark.size(), recorded.find('\n', at) - at - mark.size()));

    TempData none;
    const SimRun r = runIn(none, {"--data", ORCADE_DATA_DIR, "--replay", replay.string(), "--dump-final"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto dumps = linesWith(r, "dump");
    ASSERT_FALSE(dumps.empty());
    EXPECT_EQ(dumps.back()["frame"], 120);
    EXPECT_EQ(dumps.back(), expected);
    EXPECT_NE(r.out.find("{\"frame\":1,\"scene\":\"1\"}"), std::string::npos);
}

} // namespace orc::test
