#include "app/GameOptions.h"

#include "app/autoplay/Skill.h"

#include "app/CommandLine.h"

#include <regex>

namespace orc {

namespace {

/// The flags of `orcade`.
void declareGameFlags(CommandLine& cl) {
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
    cl.flag("--help", "this text");
    cl.flag("--version", "the version");
}

/// The values of the flags read into `o`; the message when one is wrong.
std::optional<std::string> readGameOptions(const CommandLine& cl, GameOptions& o) {
    long long n = 0;
    double d = 0;
    if (auto v = cl.last("--data")) o.dataDir = *v;
    if (auto v = cl.last("--prefs")) o.prefsFile = *v;
    if (auto v = cl.last("--scene")) {
        static const std::regex plain("[A-Za-z0-9_]+");
        if (!std::regex_match(*v, plain)) return "--scene needs a scene name (letters, digits, _), got " + *v;
        o.scene = *v;
    }
    if (auto v = cl.last("--size")) {
        static const std::regex re("([0-9]{1,5})x([0-9]{1,5})");
        std::smatch m;
        if (!std::regex_match(*v, m, re) || std::stoi(m[1]) < 16 || std::stoi(m[2]) < 16 || std::stoi(m[1]) > 16384 ||
            std::stoi(m[2]) > 16384)
            return "--size needs WIDTHxHEIGHT (16 to 16384 each), got " + *v;
        o.width = std::stoi(m[1]);
        o.height = std::stoi(m[2]);
    }
    o.fullscreen = cl.has("--fullscreen");
    if (auto v = cl.last("--lang")) {
        if (*v != "en" && *v != "ru") return "--lang needs en or ru, got " + *v;
        o.lang = *v;
    }
    o.mute = cl.has("--mute");
    if (auto v = cl.last("--autoplay")) {
        o.autoplay = v->empty() ? "skilled" : *v;
        if (!autoplay::skillNamed(o.autoplay)) return "--autoplay takes novice or skilled, got " + o.autoplay;
    }
    if (auto v = cl.last("--seed")) {
        if (!parseWholeNumber(*v, n) || n < 0 || n > 0xffffffffLL) return "--seed needs a whole number 0..4294967295, got " + *v;
        o.seed = static_cast<uint32_t>(n);
    }
    if (auto v = cl.last("--input")) o.inputFile = *v;
    if (auto v = cl.last("--frames")) {
        if (!parseWholeNumber(*v, n) || n < 1 || n > 100000000) return "--frames needs a whole number 1 or more, got " + *v;
        o.frames = static_cast<int>(n);
    }
    if (auto v = cl.last("--dt")) {
        if (!parseNumber(*v, d) || !(d >= 0.0) || d > 10.0) return "--dt needs seconds (0 to 10), got " + *v;
        o.dt = d;
    }
    if (auto v = cl.last("--screenshot")) {
        if (v->empty()) return "--screenshot needs a file name";
        o.screenshot = *v;
    }
    if (!o.screenshot.empty()) {
        // A screenshot is of a repeatable run: fixed frames and frame time.
        if (o.frames < 0) o.frames = 60;
        if (o.dt < 0) o.dt = 1.0 / 60.0;
    }
    return std::nullopt;
}

} // namespace

std::string gameUsage() {
    CommandLine cl("orcade");
    declareGameFlags(cl);
    return "usage: orcade [--data DIR] [--prefs FILE] [--scene NAME] [--size WxH] [--fullscreen] [--lang en|ru] "
           "[--mute] [--seed N] [--autoplay [novice|skilled]] [--input FILE --frames N --dt S --screenshot FILE.png]\n" +
           cl.flagHelp();
}

std::string gameVersion() { return std::string("orcade ") + ORCADE_VERSION; }

CommandLineVerdict parseGameOptions(const std::vector<std::string>& args, GameOptions& o, std::string& message) {
    CommandLine cl("orcade");
    declareGameFlags(cl);
    bool unknown = false;
    auto bad = cl.parse(args, unknown);
    // Asking for help is answered whatever else the line holds.
    if (cl.has("--help")) return CommandLineVerdict::Help;
    if (cl.has("--version")) return CommandLineVerdict::Version;
    if (!bad) bad = readGameOptions(cl, o);
    if (!bad) return CommandLineVerdict::Run;
    message = *bad;
    return unknown ? CommandLineVerdict::Unknown : CommandLineVerdict::Bad;
}

} // namespace orc
