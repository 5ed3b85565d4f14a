// The code the guides show is the code the tests build: each ```cpp block of docs/engine.md and
// CONTRIBUTING.md whose first line names a file ("// tests/samples/Spinner.h") is that file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace orc {
namespace {

const std::filesystem::path kSourceRoot = std::filesystem::path(ORCADE_FIXTURES).parent_path().parent_path();

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// The ```cpp blocks of a guide that name their file on the first line: file to block text.
std::map<std::string, std::string> namedBlocks(const std::string& guide) {
    std::map<std::string, std::string> out;
    std::istringstream in(guide);
    std::string line, name, block;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!inside && line == "```cpp") {
            inside = true;
            name.clear();
            block.clear();
        } else if (inside && line == "```") {
            inside = false;
            if (!name.empty()) out[name] = block;
        } else if (inside) {
            if (block.empty() && line.rfind("// tests/", 0) == 0) name = line.substr(3);
            block += line + "\n";
        }
    }
    return out;
}

TEST(Guides, ShowTheSampleFilesAsTheTestsBuildThem) {
    const std::pair<const char*, std::vector<std::string>> guides[] = {
        {"docs/engine.md", {"tests/samples/Spinner.h", "tests/samples/Spinner.cpp"}},
        {"CONTRIBUTING.md", {"tests/samples/SpinnerTest.cpp"}},
    };
    for (const auto& [guide, mustShow] : guides) {
        SCOPED_TRACE(guide);
        const std::string text = readFile(kSourceRoot / guide);
        ASSERT_FALSE(text.empty());
        const auto blocks = namedBlocks(text);
        for (const std::string& file : mustShow) EXPECT_TRUE(blocks.count(file)) << file << " is not shown";
        for (const auto& [file, block] : blocks) {
            SCOPED_TRACE(file);
            EXPECT_EQ(block, readFile(kSourceRoot / file)) << "the guide's copy differs from the file";
        }
    }
}

} // namespace
} // namespace orc
