// Where the programs look for their data with no --data: an installation's share/orcade beside
// the program's folder when it holds scenes, else the build's data folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/DataDir.h"
#include "tests/TestKit.h"

namespace orc::test {

namespace fs = std::filesystem;

TEST(DataDir, AnInstallationsDataBesideTheProgramWinsOverTheBuilds) {
    TempData root; // stands for /usr: games/orcade, share/orcade/scenes
    const fs::path program = root.path() / "games" / "orcade";
    EXPECT_EQ(dataDirBeside(program.string()), ORCADE_DATA_DIR) << "no share/orcade yet";
    fs::create_directories(root.path() / "share" / "orcade");
    EXPECT_EQ(dataDirBeside(program.string()), ORCADE_DATA_DIR) << "a share/orcade without scenes is not the game's";
    fs::create_directories(root.path() / "share" / "orcade" / "scenes");
    EXPECT_EQ(dataDirBeside(program.string()), (root.path() / "share" / "orcade").string());
    EXPECT_EQ(dataDirBeside(""), ORCADE_DATA_DIR);
}

} // namespace orc::test
