// The command lines of both programs: help and version, values that do not fit, the order of
// store writes, and where the reason for a refusal goes.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cfloat>
#include <cmath>
#include <sstream>

#include "app/GameOptions.h"
#include "app/SimOptions.h"
#include "app/SimRunner.h"
#include "engine/core/Registry.h"
#include "engine/prefs/PrefStore.h"
#include "tests/TestKit.h"

namespace orc::test {
namespace {

/// The last dump's store values.
Json finalPrefs(const SimRun& r) {
    // Each dump replaces the one before, so the last wins. The parse is told not to throw: a line
    // that is not JSON comes back discarded and is skipped. Without any dump the result is a null
    // value, in which `contains` finds nothing.
    std::istringstream in(r.out);
    std::string line;
    Json prefs;
    while (std::getline(in, line)) {
        Json j = Json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.contains("dump")) prefs = j["dump"]["prefs"];
    }
    return prefs;
}

// Googletest makes a new object of this class for each test, so every test has a TempData of its
// own and no store or scene carries over.
class Flags : public ::testing::Test {
protected:
    void SetUp() override { data.scene("main", R"({"objects": [{"name": "A"}]})"); }
    TempData data;
};

/// A run whose output is text, not JSON lines (--help, --version).
SimRun textRun(const std::vector<std::string>& args) {
    // Hands over the arguments exactly as given and leaves the output unparsed. Only the status
    // and the two texts of the SimRun are filled in.
    std::ostringstream out, err;
    SimRun r;
    r.status = runSim(args, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

TEST_F(Flags, HelpAndVersionPrintOnStdoutAndExitZeroWhateverElseIsGiven) {
    // Help has to win over mistakes on either side of it: an unknown flag before it, or a flag
    // without its value after it.
    const std::vector<std::vector<std::string>> helps = {
        {"--help"}, {"--scene", "main", "--help"}, {"--bogus", "--help"}, {"--help", "--frames"}};
    for (const auto& args : helps) {
        SCOPED_TRACE(args.back());
        SimRun r = textRun(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, simUsage());
        // `rfind` with position 0 can match only at the very start, so this asks whether the text
        // begins so. The same form is used for the prefixes below.
        EXPECT_EQ(r.out.rfind("usage: orcade-sim --scene NAME", 0), 0u) << r.out;
        EXPECT_NE(r.out.find("orcade-sim --validate"), std::string::npos) << r.out;
        EXPECT_TRUE(r.err.empty()) << r.err;
        GameOptions o;
        std::string message;
        // The game's parser gets the same arguments, so both programs are held to the same rule.
        EXPECT_EQ(parseGameOptions(args, o, message), CommandLineVerdict::Help);
    }
    SimRun v = textRun({"--version"});
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out, simVersion() + "\n");
    EXPECT_EQ(v.out.rfind("orcade-sim ", 0), 0u);
    EXPECT_TRUE(v.err.empty()) << v.err;
    GameOptions o;
    std::string message;
    EXPECT_EQ(parseGameOptions({"--version"}, o, message), CommandLineVerdict::Version);
    EXPECT_EQ(gameVersion().rfind("orcade ", 0), 0u);
    EXPECT_EQ(gameUsage().rfind("usage: orcade [--data DIR]", 0), 0u);
    // Every flag has its line in the help.
    for (const char* flag : {"--data", "--prefs", "--scene", "--size", "--fullscreen", "--lang", "--mute", "--seed",
                             "--input", "--frames", "--dt", "--screenshot"})
        EXPECT_NE(gameUsage().find(std::string("\n  ") + flag), std::string::npos) << flag;
    // The line break and the two blanks in front match only where a help line begins with the
    // flag, not where another line mentions it.
    for (const char* flag : {"--scene", "--data", "--prefs", "--seed", "--frames", "--dt", "--screen", "--lang",
                             "--now", "--input", "--pref-int", "--pref-float", "--pref-text", "--dump-at",
                             "--dump-final", "--only", "--autoplay", "--validate"})
        EXPECT_NE(simUsage().find(std::string("\n  ") + flag), std::string::npos) << flag;
}

TEST_F(Flags, FloatPrefsThatFitAreStoredRoundedToTheNearestFloat) {
    struct Fit {
        const char* text;
        float stored;
    };
    const Fit fits[] = {
        {"3.4028235e38", FLT_MAX}, // the largest float as printed, a hair above it in decimal
        {"-3.4028235e38", -FLT_MAX},
        {"1e-40", 1e-40f}, // a subnormal float
        {"1e-300", 0.0f},  // too small for a float: rounds to zero
        {"-1e-300", -0.0f},
        {"1e-400", 0.0f}, // too small even for a double
        {"2.5", 2.5f},
    };
    for (const Fit& f : fits) {
        SCOPED_TRACE(f.text);
        SimRun r = runIn(
            data, {"--scene", "main", "--frames", "1", "--dump-final", "--pref-float", std::string("v=") + f.text});
        ASSERT_EQ(r.status, 0) << r.err;
        const Json prefs = finalPrefs(r);
        ASSERT_TRUE(prefs.contains("v")) << r.out;
        // The dump gives the number as JSON, read back as a double. Every float fits in a double
        // exactly, so the cast returns the stored float without a second rounding.
        const float got = static_cast<float>(prefs["v"].get<double>());
        EXPECT_EQ(got, f.stored);
        // 0.0f and -0.0f compare equal, so the line above cannot tell them apart; the sign bit
        // shows that "-1e-300" kept its sign.
        EXPECT_EQ(std::signbit(got), std::signbit(f.stored));
    }
}

TEST_F(Flags, FrameTimesFromZeroToTenSecondsRunTooSmallOnesIncluded) {
    // 1e-320 is a valid but subnormal double, which C's number conversions may report as out of
    // range. It still has to be taken as a frame time.
    for (const char* dt : {"0", "1e-320", "0.02", "10"}) {
        SCOPED_TRACE(dt);
        SimRun r = runIn(data, {"--scene", "main", "--frames", "2", "--dt", dt});
        EXPECT_EQ(r.status, 0) << r.err;
    }
}

TEST_F(Flags, StoreWritesKeepTheOrderGivenAcrossKindsAndFlagsGivenTwiceTakeTheLast) {
    SimRun r = runIn(data, {"--scene", "main", "--frames", "2", "--frames", "3", "--dump-final", "--pref-int", "k=1",
                            "--pref-text", "k=x", "--pref-float", "j=1.5", "--pref-int", "j=7"});
    ASSERT_EQ(r.status, 0) << r.err;
    // In the order given, `j` becomes 1.5 and then 7, and `k` becomes 1 and then "x". Writing all
    // whole numbers first, then floats, then texts would leave `j` at 1.5.
    EXPECT_EQ(finalPrefs(r), Json::parse(R"({"j": 7, "k": "x"})"));
    // The final dump carries the number of the last frame, so a 3 here shows that the second
    // `--frames` was the one used.
    EXPECT_NE(r.out.find(R"({"frame":3,"dump")"), std::string::npos) << r.out;
    // The "--flag=value" spelling reads the same.
    SimRun eq = runIn(data, {"--scene=main", "--frames=1", "--dump-final", "--pref-int=k=4"});
    ASSERT_EQ(eq.status, 0) << eq.err;
    // Only the first equals sign parts the flag from its value: `--pref-int=k=4` is the flag
    // `--pref-int` with the value `k=4`.
    EXPECT_EQ(finalPrefs(eq), Json::parse(R"({"k": 4})"));
}

TEST_F(Flags, AStoreThatCannotBeOpenedSaysWhyOnStderr) {
    // A folder is no store file.
    SimRun r = runIn(data, {"--scene", "main", "--prefs", data.str() + "/scenes"});
    EXPECT_EQ(r.status, 2);
    // Exactly one line break: the reason is one line, with no usage text after it.
    ASSERT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(data.str() + "/scenes"), std::string::npos) << r.err;
    // The same reason as the run's own log line.
    const Json logLine = Json::parse(r.out.substr(0, r.out.find('\n')), nullptr, false);
    ASSERT_TRUE(logLine.contains("log")) << r.out;
    EXPECT_NE(r.err.find(logLine["log"].get<std::string>()), std::string::npos) << r.err;
}

TEST_F(Flags, AStoreThatFailsDuringTheRunSaysSoInOneLineAndTheRunEndsNormally) {
    // Another program holds the store's write lock: each write waits, then fails. The line that
    // says so is written by the store long after it was opened.
    const std::string file = data.str() + "/prefs.sqlite";
    { ASSERT_NE(openFilePrefStore(file, {}), nullptr); }
    // The store opened above is closed again at its brace, so it leaves the file behind but no
    // connection that could get in the way of this one.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
    // write. Others can still read the file, so the run can open its store and fails only when it
    // writes.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    SimRun r = runIn(data, {"--scene", "main", "--frames", "2", "--prefs", file, "--pref-int", "coins=5"});
    // Let go only after the run has ended, so no write of the run can get through late.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<Json> logs;
    // Other log lines may come too, so only those that begin with "prefs:" are counted. One write
    // fails, and it must be told once.
    for (const Json& l : linesWith(r, "log"))
        if (l["log"].get<std::string>().rfind("prefs:", 0) == 0) logs.push_back(l);
    ASSERT_EQ(logs.size(), 1u) << r.out;
    EXPECT_NE(logs[0]["log"].get<std::string>().find("cannot write \"coins\""), std::string::npos) << r.out;
}

struct GameArgs {
    std::vector<std::string> args;
    CommandLineVerdict verdict;
    std::string says; ///< A piece of the message.
};

TEST(GameCommandLine, RefusesWhatItCannotUseWithOneLineNamingTheFlag) {
    // Several cases sit right at a limit: 4294967296 is 2^32, one more than a 32-bit seed can
    // hold, and -1e-320 is tiny but still below zero. "../start" is a path, where a plain scene
    // name is wanted.
    const GameArgs cases[] = {
        {{"--bogus"}, CommandLineVerdict::Unknown, "unknown argument --bogus"},
        {{"level1"}, CommandLineVerdict::Unknown, "unknown argument level1"},
        {{"--scene"}, CommandLineVerdict::Bad, "--scene needs a value"},
        {{"--scene", "../start"}, CommandLineVerdict::Bad, "--scene needs a scene name"},
        {{"--size", "8x8"}, CommandLineVerdict::Bad, "--size needs WIDTHxHEIGHT"},
        {{"--size", "540x99999"}, CommandLineVerdict::Bad, "--size"},
        {{"--frames", "0"}, CommandLineVerdict::Bad, "--frames needs a whole number 1 or more"},
        {{"--seed", "-1"}, CommandLineVerdict::Bad, "--seed needs a whole number"},
        {{"--seed", "4294967296"}, CommandLineVerdict::Bad, "--seed"},
        {{"--dt", "nan"}, CommandLineVerdict::Bad, "--dt needs seconds"},
        {{"--dt", "-1e-320"}, CommandLineVerdict::Bad, "--dt needs seconds"},
        {{"--data", ""}, CommandLineVerdict::Bad, "--data needs a folder"},
        {{"--prefs", ""}, CommandLineVerdict::Bad, "--prefs needs a file"},
        {{"--lang", "de"}, CommandLineVerdict::Bad, "--lang needs en or ru"},
    };
    for (const GameArgs& c : cases) {
        SCOPED_TRACE(c.args.front());
        GameOptions o;
        std::string message;
        EXPECT_EQ(parseGameOptions(c.args, o, message), c.verdict);
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

TEST(GameCommandLine, AScreenshotRunIsRepeatable) {
    GameOptions o;
    std::string message;
    ASSERT_EQ(
        parseGameOptions({"--screenshot", "a.png", "--size", "270x480", "--mute", "--seed", "4294967295"}, o, message),
        CommandLineVerdict::Run)
        << message;
    // Neither `--frames` nor `--dt` was given: `--screenshot` alone brings 60 frames of a fixed
    // 1/60 s, one second of play that does not hang on the speed of the machine.
    EXPECT_EQ(o.frames, 60);
    EXPECT_DOUBLE_EQ(o.dt, 1.0 / 60.0);
    EXPECT_EQ(o.width, 270);
    EXPECT_EQ(o.height, 480);
    EXPECT_TRUE(o.mute);
    EXPECT_FALSE(o.fullscreen);
    // 2^32 - 1, the largest seed allowed, has to come through unsigned and whole.
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.scene, "start");

    // The same parser without arguments, to show that the fixed frames and step come from
    // `--screenshot` and are not the usual defaults. Negative values stand for "no limit" and "no
    // fixed step".
    GameOptions plain;
    ASSERT_EQ(parseGameOptions({}, plain, message), CommandLineVerdict::Run);
    EXPECT_EQ(plain.frames, -1) << "a window plays until it is closed";
    EXPECT_LT(plain.dt, 0.0) << "on real time";
}

} // namespace
} // namespace orc::test
