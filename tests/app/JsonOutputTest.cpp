// orcade-sim's output stays one valid JSON object a line whatever bytes it echoes: script lines,
// object names, stored texts and paths may hold bytes that are not UTF-8.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/SimRunner.h"
#include "engine/core/Registry.h"
#include "tests/TestKit.h"

namespace orc::test {
namespace {

namespace fs = std::filesystem;

/// A bad byte in the middle of a name: 0xff never starts or continues a UTF-8 sequence.
const std::string kBad = "a\xff"
                         "b";
/// What the bad byte reads as in the output.
const std::string kReplacement = "\xef\xbf\xbd";

struct EchoCase {
    const char* name;
    /// Arguments after --data; "DATA" stands for the data folder, "FILE" for a file inside it.
    std::vector<std::string> args;
    /// Text of FILE, written before the run (none when empty).
    std::string file;
    /// Output key whose line must carry the replaced byte.
    std::string key;
};

class EchoedBytes : public ::testing::TestWithParam<EchoCase> {};

TEST_P(EchoedBytes, BecomeTheReplacementCharacterInValidJsonLines) {
    const EchoCase& c = GetParam();
    TempData data;
    data.scene("main", R"({"objects": [{"name": "Box", "components": [{"type": "BoxCollider"}]},
        {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -5], "components": [{"type": "Camera"}]}]})");
    // The data folder itself carries a bad byte in its name for the advert line.
    const fs::path dir = fs::path(data.str()) / ("data" + kBad);
    fs::create_directories(dir / "scenes");
    fs::copy_file(fs::path(data.str()) / "scenes/main.json", dir / "scenes/main.json");
    const fs::path file = dir / ("file" + kBad);
    if (!c.file.empty()) std::ofstream(file) << c.file;

    std::vector<std::string> args = {"--data", dir.string(), "--scene", "main", "--frames", "3"};
    for (const std::string& a : c.args) args.push_back(a == "FILE" ? file.string() : a);
    std::ostringstream out, err;
    ASSERT_EQ(runSim(args, out, err), 0) << err.str();

    std::istringstream lines(out.str());
    std::string line;
    bool found = false;
    while (std::getline(lines, line)) {
        Json j = Json::parse(line, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << "not a JSON line: " << line;
        if (j.contains(c.key) && j.dump().find(kReplacement) != std::string::npos) found = true;
    }
    EXPECT_TRUE(found) << "no \"" << c.key << "\" line with the replaced byte in:\n" << out.str();
}

INSTANTIATE_TEST_SUITE_P(
    App, EchoedBytes,
    ::testing::Values(EchoCase{"BadScriptLine", {"--input", "FILE"}, "2 fly " + kBad + "\n", "error"},
                      EchoCase{"TapobjName", {"--input", "FILE"}, "2 tapobj " + kBad + "\n", "error"},
                      EchoCase{"StoredTextInADump", {"--pref-text", "k=" + kBad, "--dump-final"}, "", "dump"},
                      EchoCase{"StorePathMovedAside", {"--prefs", "FILE"}, "not a database at all, just text", "log"},
                      EchoCase{"DataPathWithoutAdverts", {}, "", "log"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orc::test
