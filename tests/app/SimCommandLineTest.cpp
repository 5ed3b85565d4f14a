// orcade-sim's command line: flags, exit statuses, output lines and dumps.
#include <gtest/gtest.h>

#include <sstream>

#include "app/SimOptions.h"
#include "app/SimRunner.h"
#include "engine/core/Registry.h"
#include "tests/TestKit.h"

namespace orc::test {
namespace {

// Runs orcade-sim's command line against a data folder built anew for each test and checks its
// exit status, its message on stderr and its JSON output lines. SetUp fills the folder with a good
// scene, a scene that cannot load and an input script. A test passes the folder and its arguments
// to runIn and reads the SimRun it gets back, where linesWith picks the output lines that carry a
// given key. The table of SimBadArgs covers runs that end with status 2 or 3, and the later tests
// cover runs that end with 0.
class Sim : public ::testing::Test {
protected:
    void SetUp() override {
        // The value 4 comes back in the start log line and in the dump of R, and the position of
        // Other differs on each axis so a mixed-up dump would show. Change these numbers together
        // with the tests that read them.
        data.scene("main", R"({"objects": [
            {"name": "R", "components": [{"type": "TestRecorder", "value": 4}]},
            {"name": "Other", "position": [1, 2, 3]}]})");
        // No component type is called Contrl, so this scene fails at objects[0].components[0], the
        // place the "broken scene" case looks for.
        data.scene("broken", R"({"objects": [{"name": "R", "components": [{"type": "Contrl"}]}]})");
        data.write("walk.txt", "# a comment line\n3 tap 0.5 0.5\n4 fly away\nfive tap 0 0\n6 tap 0.5\n8 stick 0 1\n");
    }
    TempData data;
};

struct BadArgsCase {
    const char* name;
    std::vector<std::string> args;
    // 2 for a bad argument or input file, 3 for a scene that does not load.
    int status;
    std::string says;   ///< A piece of the message on stderr.
    bool usage = false; ///< The usage follows the message (a word that is no flag).
};

// The parameter comes in through WithParamInterface because Sim is already a testing::Test;
// TestWithParam would bring in a second Test base.
class SimBadArgs : public Sim, public ::testing::WithParamInterface<BadArgsCase> {};

TEST_P(SimBadArgs, ExitWithTheirStatusAndOneClearLine) {
    const BadArgsCase& c = GetParam();
    std::vector<std::string> args = c.args;
    // The table is built before there is a temporary folder, so a case writes the word DATA where
    // it needs that folder's path. The arguments are copied first because the parameter is const.
    for (auto& a : args)
        if (a == "DATA") a = data.str();
    SimRun r = runIn(data, args);
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
    std::string message = r.err;
    const std::string usage = simUsage();
    if (c.usage) {
        // Sizes are unsigned, so a message shorter than the usage would make the subtraction below
        // wrap round. Being strictly longer also proves that something stands before the usage.
        ASSERT_GT(message.size(), usage.size()) << r.err;
        EXPECT_EQ(message.substr(message.size() - usage.size()), usage) << "the usage follows: " << r.err;
        // With the usage cut off, the newline count below sees just the message itself.
        message.resize(message.size() - usage.size());
    }
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << r.err;
    // This matters for "--dump-at 1,x": frame 1 is a good entry, yet the bad one after it must
    // stop the run before a dump is written.
    EXPECT_TRUE(linesWith(r, "dump").empty());
}

// Several values sit just past a limit. The largest float is about 3.4028e38, so 3.5e38 is just
// beyond it, while 1e400 does not even fit a double. 4294967297 is 2^32 + 1 and would become frame
// 1 if cut to 32 bits; 2147483648 is one more than the largest 32-bit int. The usage is expected
// just for a word the parser does not know, not for a known flag with a bad value.
INSTANTIATE_TEST_SUITE_P(
    App, SimBadArgs,
    ::testing::Values(
        BadArgsCase{"unknown flag", {"--scene", "main", "--bogus"}, 2, "--bogus", true},
        BadArgsCase{"a word without a flag", {"--scene", "main", "extra"}, 2, "extra", true},
        BadArgsCase{"a value flag followed by a flag", {"--scene", "--frames", "3"}, 2, "--scene needs a value"},
        BadArgsCase{"float pref beyond a float", {"--scene", "main", "--pref-float", "k=1e300"}, 2, "--pref-float"},
        BadArgsCase{"float pref just beyond a float", {"--scene", "main", "--pref-float", "k=3.5e38"}, 2, "3.5e38"},
        BadArgsCase{"float pref far beyond a float", {"--scene", "main", "--pref-float", "k=1e39"}, 2, "1e39"},
        BadArgsCase{"float pref beyond a float below", {"--scene", "main", "--pref-float", "k=-1e300"}, 2, "-1e300"},
        BadArgsCase{"float pref beyond a double", {"--scene", "main", "--pref-float", "k=1e400"}, 2, "1e400"},
        BadArgsCase{"float pref infinite", {"--scene", "main", "--pref-float", "k=inf"}, 2, "--pref-float"},
        BadArgsCase{"float pref not a number at all", {"--scene", "main", "--pref-float", "k=nan"}, 2, "--pref-float"},
        BadArgsCase{"no scene", {"--frames", "3"}, 2, "--scene"},
        BadArgsCase{"flag without its value", {"--scene", "main", "--frames"}, 2, "--frames"},
        BadArgsCase{"frames not a number", {"--scene", "main", "--frames", "ten"}, 2, "--frames"},
        BadArgsCase{"negative frames", {"--scene", "main", "--frames", "-1"}, 2, "--frames"},
        BadArgsCase{"dt not a number", {"--scene", "main", "--dt", "fast"}, 2, "--dt"},
        BadArgsCase{"bad screen", {"--scene", "main", "--screen", "720by1280"}, 2, "--screen"},
        BadArgsCase{"bad language", {"--scene", "main", "--lang", "de"}, 2, "--lang"},
        BadArgsCase{"bad date", {"--scene", "main", "--now", "2026-12-22"}, 2, "--now"},
        BadArgsCase{"bad seed", {"--scene", "main", "--seed", "x"}, 2, "--seed"},
        BadArgsCase{"pref without a key", {"--scene", "main", "--pref-int", "=3"}, 2, "--pref-int"},
        BadArgsCase{"int pref not whole", {"--scene", "main", "--pref-int", "coins=1.5"}, 2, "--pref-int"},
        BadArgsCase{"float pref not a number", {"--scene", "main", "--pref-float", "v=loud"}, 2, "--pref-float"},
        BadArgsCase{"bad dump frame", {"--scene", "main", "--dump-at", "1,x"}, 2, "--dump-at"},
        BadArgsCase{"dump frame that wraps to 1", {"--scene", "main", "--dump-at", "4294967297"}, 2, "--dump-at"},
        BadArgsCase{"dump frame past the last", {"--scene", "main", "--dump-at", "2147483648"}, 2, "--dump-at"},
        BadArgsCase{"empty data folder", {"--scene", "main", "--data", ""}, 2, "--data needs a folder"},
        BadArgsCase{"empty store name", {"--scene", "main", "--prefs", ""}, 2, "--prefs needs a file"},
        BadArgsCase{"missing input file", {"--scene", "main", "--input", "/nonexistent/walk.txt"}, 2, "walk.txt"},
        BadArgsCase{"input file is a folder", {"--scene", "main", "--input", "DATA"}, 2, "input file"},
        BadArgsCase{"missing scene", {"--scene", "nowhere"}, 3, "scenes/nowhere.json"},
        BadArgsCase{"scene a path", {"--scene", "../main"}, 3, "not a plain name"},
        BadArgsCase{"broken scene", {"--scene", "broken"}, 3, "scenes/broken.json: objects[0].components[0]"}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in a test name, so a case name
        // may hold spaces but no hyphens or other signs. The results must also be unique within
        // the table.
        std::string n = info.param.name;
        for (auto& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(Sim, RunsItsFramesAndReportsTheSceneAndTheLog) {
    SimRun r = runIn(data, {"--scene", "main", "--frames", "3"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(linesWith(r, "scene").size(), 1u);
    EXPECT_EQ(linesWith(r, "scene")[0], Json::parse(R"({"frame":1,"scene":"main"})"));
    std::vector<Json> logs;
    // rfind with position 0 matches at the very start only, so this keeps the lines of the
    // recorder R and drops other log lines.
    for (auto& l : linesWith(r, "log"))
        if (l["log"].get<std::string>().rfind("R ", 0) == 0) logs.push_back(l);
    // Frame 1 is the first frame of the first scene: its creation, start-up and frame steps.
    ASSERT_GE(logs.size(), 3u);
    EXPECT_EQ(logs[0], Json::parse(R"({"frame":1,"log":"R awake"})"));
    EXPECT_EQ(logs[1], Json::parse(R"({"frame":1,"log":"R start value=4"})"));
    EXPECT_EQ(logs.back(), Json::parse(R"({"frame":3,"log":"R update"})"));
}

TEST_F(Sim, BadInputLinesGetAnErrorLineAndTheRunGoesOn) {
    SimRun r = runIn(data, {"--scene", "main", "--frames", "10", "--input", data.str() + "/walk.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<Json> errors = linesWith(r, "error");
    // "fly away", "five", a tap with one number, and a stick without a joystick in the scene.
    ASSERT_EQ(errors.size(), 4u) << r.out;
    for (auto& e : errors) EXPECT_TRUE(e["error"].is_string());
    EXPECT_NE(errors[0]["error"].get<std::string>().find("line 3"), std::string::npos) << errors[0];
    // The stick line can be read, so its error carries frame 8, the frame it is due at. The run
    // therefore has to be longer than 8 frames.
    EXPECT_EQ(errors[3]["frame"], 8);
    EXPECT_EQ(linesWith(r, "log").back()["frame"], 10) << "the run went on to its last frame";
}

TEST_F(Sim, DumpsAtTheListedFramesAndAfterTheLast) {
    // Frames 2 and 4 plus the final one at 6 give three dumps. The three prefs cover one whole
    // number, one fraction and one text.
    SimRun r = runIn(data, {"--scene", "main", "--frames", "6", "--dump-at", "2,4", "--dump-final", "--only", "Other",
                            "--pref-int", "coins=5", "--pref-float", "speed=1.5", "--pref-text", "name=orc"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<Json> dumps = linesWith(r, "dump");
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[0]["frame"], 2);
    EXPECT_EQ(dumps[1]["frame"], 4);
    EXPECT_EQ(dumps[2]["frame"], 6);
    EXPECT_EQ(r.lines.back(), dumps[2]) << "the final dump is the last line";
    const Json& d = dumps[0]["dump"];
    for (const char* key : {"scene", "time", "timeScale", "volume", "objects", "prefs"})
        EXPECT_TRUE(d.contains(key)) << key;
    EXPECT_EQ(d["scene"], "main");
    // No --dt is given, so this also pins the default step: two frames of 1/60 s make about 0.0333
    // s.
    EXPECT_NEAR(d["time"].get<double>(), 2.0 / 60.0, 1e-6);
    // Both sides are plain nlohmann::json, which sorts its keys, so the order of the prefs in the
    // dump does not matter here.
    EXPECT_EQ(nlohmann::json(d["prefs"]), nlohmann::json::parse(R"({"coins": 5, "speed": 1.5, "name": "orc"})"));
    ASSERT_EQ(d["objects"].size(), 1u) << "--only keeps the named objects";
    const Json& o = d["objects"][0];
    EXPECT_EQ(o["path"], "Other");
    EXPECT_EQ(o["position"], Json::parse("[1, 2, 3]"));
    for (const char* key : {"path", "name", "active", "activeInHierarchy", "tag", "layer", "position", "rotation",
                            "localPosition", "localRotation", "localScale", "components"})
        EXPECT_TRUE(o.contains(key)) << key;
}

TEST_F(Sim, DumpsListEveryDeclaredFieldInDeclarationOrder) {
    SimRun r = runIn(data, {"--scene", "main", "--frames", "1", "--dump-final", "--only", "R"});
    ASSERT_EQ(r.status, 0) << r.err;
    // at(0) throws when there is no dump, where an index into an empty list would be undefined.
    // The component is copied so that it does not depend on how long the returned list lives.
    const Json c = linesWith(r, "dump").at(0)["dump"]["objects"][0]["components"][0];
    std::vector<std::string> keys;
    for (auto& [k, v] : c.items()) keys.push_back(k);
    // The comparison includes the order, so Json has to keep keys as they were written; a sorted
    // object would put "enabled" before "type". A field added to the recorder must be added here
    // in its place.
    EXPECT_EQ(keys, (std::vector<std::string>{"type", "enabled", "label", "value", "numbers", "other", "peer"}));
    EXPECT_EQ(c["value"], 4);
    // The scene sets no "other", and an unset reference is still listed, as null.
    EXPECT_TRUE(c["other"].is_null());
}

TEST_F(Sim, NoFramesStillGivesTheFinalDump) {
    // Zero is a valid count, unlike the -1 in the table above, and the final dump does not depend
    // on a frame having run.
    SimRun r = runIn(data, {"--scene", "main", "--frames", "0", "--dump-final"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(linesWith(r, "dump").size(), 1u);
}

} // namespace
} // namespace orc::test
