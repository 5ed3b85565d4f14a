/*
 * Turns the command line of `orcade` into a GameOptions and supplies its usage and version text.
 * The parser and the usage text both build a CommandLine and declare the same flags on it, so the
 * two draw on one list. The parser then passes CommandLine a callback that copies the values into
 * the options and stops at the first wrong one with a message.
 */
#include "app/GameOptions.h"

#include "app/autoplay/Skill.h"

#include "app/CommandLine.h"

#include <regex>

namespace orc {

namespace {

/// The flags of `orcade`.
void declareGameFlags(CommandLine& cl) {
    // A flag added here also needs its reading in readGameOptions and its place in the synopsis,
    // which gameUsage spells out by hand.
    cl.value("--data", "DIR", "data folder (scenes/, prefabs/, ...); default: the build's");
    cl.value("--prefs", "FILE", "preference store file; default: the player's store");
    cl.value("--scene", "NAME", "first scene (default start)");
    cl.value("--size", "WxH", "view size in pixels (default 540x960)");
    cl.flag("--fullscreen", "a desktop-sized window");
    cl.value("--lang", "en|ru", "language; default: the system's");
    cl.flag("--mute", "no sound");
    cl.optionalValue("--autoplay", "novice|skilled", "a bot plays, to watch it (default skilled)");
    cl.value("--seed", "N", "random seed (default 1)");
    cl.value("--input", "FILE", "scripted input, one command a line");
    cl.value("--frames", "N", "frames to run, then exit");
    cl.value("--dt", "S", "fixed frame time in seconds");
    cl.value("--screenshot", "FILE.png", "run the frames, write the last one as a PNG, exit");
    cl.value("--record", "FILE", "write the run as a replay for orcade-sim --replay");
    cl.flag("--help", "this text");
    cl.flag("--version", "the version");
}

/// The values of the flags read into `o`; the message when one is wrong.
std::optional<std::string> readGameOptions(const CommandLine& cl, GameOptions& o) {
    // Each check returns at the first bad value, so the options read before it stay in `o`; use
    // `o` only after a good verdict.
    if (auto bad = cl.readDataAndPrefs(o.dataDir, o.prefsFile)) return bad;
    if (auto v = cl.last("--scene")) {
        // The whole name must match, so an empty name, a path or a name with a dot is refused.
        // Static, so the pattern is built once.
        static const std::regex plain("[A-Za-z0-9_]+");
        if (!std::regex_match(*v, plain)) return "--scene needs a scene name (letters, digits, _), got " + *v;
        o.scene = *v;
    }
    if (auto v = cl.last("--size")) {
        // Parsed into locals first, so that a refused size leaves the width and height of `o` as
        // they were.
        int w = 0, h = 0;
        if (!parseSize(*v, w, h) || w < 16 || h < 16 || w > 16384 || h > 16384)
            return "--size needs WIDTHxHEIGHT (16 to 16384 each), got " + *v;
        o.width = w;
        o.height = h;
    }
    // Assigned outright: without the flag the field becomes false, whereas an absent --scene or
    // --size leaves its field alone.
    o.fullscreen = cl.has("--fullscreen");
    if (auto bad = cl.readLanguage(o.lang)) return bad;
    o.mute = cl.has("--mute");
    if (auto v = cl.last("--autoplay")) {
        // An empty value stands for skilled, which lets the flag be given without a name.
        o.autoplay = v->empty() ? "skilled" : *v;
        if (!autoplay::skillNamed(o.autoplay)) return "--autoplay takes novice or skilled, got " + o.autoplay;
    }
    if (auto bad = cl.readSeed(o.seed)) return bad;
    if (auto v = cl.last("--input")) o.inputFile = *v;
    if (auto bad = cl.readFrames(1, o.frames)) return bad;
    if (auto bad = cl.readFrameTime(o.dt)) return bad;
    if (auto v = cl.last("--screenshot")) {
        if (v->empty()) return "--screenshot needs a file name";
        o.screenshot = *v;
    }
    if (auto v = cl.last("--record")) {
        if (v->empty()) return "--record needs a file name";
        o.recordFile = *v;
    }
    if (!o.screenshot.empty()) {
        // A screenshot is of a repeatable run: fixed frames and frame time.
        if (o.frames < 0) o.frames = 60;
        // Negative means not given, so explicit values win. With --screenshot alone the run is 60
        // frames of 1/60 s, one second of game time.
        if (o.dt < 0) o.dt = 1.0 / 60.0;
    }
    return std::nullopt;
}

} // namespace

std::string gameUsage() {
    CommandLine cl("orcade");
    declareGameFlags(cl);
    return "usage: orcade [--data DIR] [--prefs FILE] [--scene NAME] [--size WxH] [--fullscreen] [--lang en|ru] "
           "[--mute] [--seed N] [--autoplay [novice|skilled]] [--record FILE] [--input FILE --frames N --dt S "
           "--screenshot FILE.png]\n" +
           cl.flagHelp();
}

std::string gameVersion() { return std::string("orcade ") + ORCADE_VERSION; }

CommandLineVerdict parseGameOptions(const std::vector<std::string>& args, GameOptions& o, std::string& message) {
    CommandLine cl("orcade");
    declareGameFlags(cl);
    // The callback holds references to the local `cl` and to `o`, so it must not be kept beyond
    // this call.
    return cl.judge(
        args, [&] { return readGameOptions(cl, o); }, message);
}

} // namespace orc
