/*
 * Declares the flags of `orcade-sim`, reads their values into a SimOptions and builds the usage
 * and version texts. parseSimOptions declares the flags on a CommandLine and hands its judge a
 * callback to readSimOptions, which checks each value and stops at the first wrong one with a
 * one-line message. simUsage declares the same flags again for its help lines, so the help and the
 * parser share one list. Rules that span several flags, such as what may go with --replay, are
 * checked last.
 */
#include "app/SimOptions.h"

#include "app/autoplay/Skill.h"

#include <climits>
#include <limits>
#include <regex>
#include <sstream>

namespace orc {

namespace {

// Empty parts inside the list are kept and one after a final comma is not: "a,,b" gives "a", ""
// and "b", "a," gives just "a", and an empty text gives an empty list.
std::vector<std::string> splitList(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    std::string p;
    while (std::getline(ss, p, ',')) out.push_back(p);
    return out;
}

/// The flags of `orcade-sim`.
void declareSimFlags(CommandLine& cl) {
    // A new flag also needs reading in readSimOptions, a place in the synopsis of simUsage and, if
    // it changes how a run goes, an entry in the list that --replay refuses.
    cl.value("--scene", "NAME", "the scene to run");
    cl.value("--data", "DIR", "data folder (scenes/, prefabs/, ...); default: the build's");
    cl.value("--prefs", "FILE", "preference store file; default: an empty store in memory");
    cl.value("--seed", "N", "random seed (default 1)");
    cl.value("--frames", "N", "frames to run (default 600)");
    cl.value("--dt", "SECONDS", "real time of a frame (default 1/60)");
    cl.value("--screen", "WxH", "screen size (default 720x1280)");
    cl.value("--lang", "en|ru", "system language (default en)");
    cl.value("--now", "\"MM/DD/YYYY HH:MM:SS\"", "local date and time; default: the clock");
    cl.value("--input", "FILE", "scripted input, one command a line");
    cl.value("--pref-int", "KEY=V", "store a 32-bit whole number before the first frame");
    cl.value("--pref-float", "KEY=V",
             "store a 32-bit float before the first frame (within ±3.4e38; tinier numbers round)");
    cl.value("--pref-text", "KEY=V", "store a text before the first frame");
    cl.value("--dump-at", "F,F,...", "dump the world after these frames");
    cl.flag("--dump-final", "dump the world after the last frame");
    cl.value("--only", "NAME,NAME,...", "dumps keep only objects of these names");
    cl.optionalValue("--autoplay", "novice|skilled",
                     "a bot plays, as a first-time or a practised player (default skilled)");
    cl.value("--replay", "FILE", "play a replay recorded by orcade --record (its own options and frames)");
    cl.flag("--validate", "check every scene and prefab, one line per problem");
    cl.flag("--help", "this text");
    cl.flag("--version", "the version");
}

/// The values of the flags read into `o`; the message when one is wrong.
std::optional<std::string> readSimOptions(const CommandLine& cl, SimOptions& o) {
    // Wide enough to hold values beyond 32 bits, so the range checks below come before the
    // narrowing casts.
    long long n = 0;
    if (auto v = cl.last("--scene")) o.scene = *v;
    if (auto bad = cl.readDataAndPrefs(o.dataDir, o.prefsFile)) return bad;
    if (auto bad = cl.readSeed(o.seed)) return bad;
    if (auto bad = cl.readFrames(0, o.frames)) return bad;
    if (auto bad = cl.readFrameTime(o.dt)) return bad;
    if (auto v = cl.last("--screen")) {
        int w = 0, h = 0;
        if (!parseSize(*v, w, h) || w == 0 || h == 0) return "--screen needs WIDTHxHEIGHT, got " + *v;
        o.screen = {static_cast<float>(w), static_cast<float>(h)};
    }
    if (auto bad = cl.readLanguage(o.lang)) return bad;
    if (auto v = cl.last("--now")) {
        // The whole text must match, but only its shape counts: two digits pass as a month
        // whatever their value.
        static const std::regex re("[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}");
        if (!std::regex_match(*v, re)) return "--now needs \"MM/DD/YYYY HH:MM:SS\", got " + *v;
        o.now = *v;
    }
    if (auto v = cl.last("--input")) o.inputFile = *v;
    // The writes keep the order given, so that a key given twice ends with its last value.
    for (const auto& [flag, v] : cl.inOrder({"--pref-int", "--pref-float", "--pref-text"})) {
        // The first '=' splits, so "title=a=b" stores "a=b" under "title". An empty key is refused
        // here; an empty value is left to the flag's own type.
        const auto eq = v.find('=');
        if (eq == std::string::npos || eq == 0) return flag + " needs KEY=VALUE, got " + v;
        const std::string key = v.substr(0, eq), val = v.substr(eq + 1);
        float f = 0.0f;
        if (flag == "--pref-int") {
            if (!parseWholeNumber(val, n) || n < INT32_MIN || n > INT32_MAX)
                return flag + " needs a 32-bit whole number, got " + val;
            // The cast picks the int32_t alternative of PrefValue, the one writePrefs in the
            // runner looks for to call setInt.
            o.prefWrites.emplace_back(key, static_cast<int32_t>(n));
        } else if (flag == "--pref-float") {
            if (!parseFloat(val, f))
                return flag + " needs a number within a 32-bit float's range (about -3.4e38 to 3.4e38), got " + val;
            o.prefWrites.emplace_back(key, f);
        } else {
            o.prefWrites.emplace_back(key, val);
        }
    }
    if (auto v = cl.last("--dump-at")) {
        for (auto& f : splitList(*v)) {
            if (!parseWholeNumber(f, n) || n < 1 || n > std::numeric_limits<int>::max())
                return "--dump-at needs frame numbers (1 to " + std::to_string(std::numeric_limits<int>::max()) +
                       "), got " + *v;
            // A set, so order and repeats don't matter: "5,2,5" dumps after frames 2 and 5, once
            // each. Frames count from 1, hence the lower bound.
            o.dumpAt.insert(static_cast<int>(n));
        }
    }
    if (auto v = cl.last("--only")) o.only = splitList(*v);
    o.dumpFinal = cl.has("--dump-final");
    o.validate = cl.has("--validate");
    if (auto v = cl.last("--autoplay")) {
        // The flag may come without a value, which arrives here as an empty text. The name is
        // checked now because the runner dereferences skillNamed's result without testing it.
        o.autoplay = v->empty() ? "skilled" : *v;
        if (!autoplay::skillNamed(o.autoplay)) return "--autoplay takes novice or skilled, got " + o.autoplay;
    }
    if (auto v = cl.last("--replay")) {
        if (v->empty()) return "--replay needs a file name";
        // The run's own options come from the replay: another value would make it another run.
        for (const char* flag : {"--scene", "--prefs", "--seed", "--frames", "--dt", "--screen", "--lang", "--now",
                                 "--input", "--pref-int", "--pref-float", "--pref-text", "--autoplay", "--validate"})
            if (cl.has(flag))
                return std::string("--replay takes the run's options from the replay; ") + flag + " cannot go with it";
        // Returns before the --scene check, since the scene name comes from the replay later. What
        // may still go with it is --data, --dump-at, --dump-final and --only.
        o.replayFile = *v;
        return std::nullopt;
    }
    if (!o.validate && o.scene.empty()) return "--scene NAME is needed (or --validate or --replay)";
    return std::nullopt;
}

} // namespace

std::string simUsage() {
    CommandLine cl("orcade-sim");
    declareSimFlags(cl);
    // The synopsis is written by hand and only the flag lines after it come from the declarations,
    // so a changed flag has to be changed here too.
    return "usage: orcade-sim --scene NAME [--data DIR] [--prefs FILE] [--seed N] [--frames N] [--dt SECONDS]\n"
           "                  [--screen WxH] [--lang en|ru] [--now \"MM/DD/YYYY HH:MM:SS\"] [--input FILE]\n"
           "                  [--pref-int KEY=V] [--pref-float KEY=V] [--pref-text KEY=V]\n"
           "                  [--dump-at F,F,...] [--dump-final] [--only NAME,NAME,...] [--autoplay [novice|skilled]]\n"
           "       orcade-sim --replay FILE [--data DIR] [--dump-at F,F,...] [--dump-final] [--only NAME,NAME,...]\n"
           "       orcade-sim --validate [--data DIR]\n" +
           cl.flagHelp();
}

std::string simVersion() { return std::string("orcade-sim ") + ORCADE_VERSION; }

// Pass a fresh `o`: flags not given mostly leave its defaults standing, while --dump-at and the
// --pref flags add to what it already holds. After a wrong value it may be partly filled.
CommandLineVerdict parseSimOptions(const std::vector<std::string>& args, SimOptions& o, std::string& message) {
    CommandLine cl("orcade-sim");
    declareSimFlags(cl);
    return cl.judge(
        args, [&] { return readSimOptions(cl, o); }, message);
}

} // namespace orc
