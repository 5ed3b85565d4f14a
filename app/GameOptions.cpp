#include "app/GameOptions.h"

#include "app/CommandLine.h"

#include <regex>
#include <set>

namespace orc {


const char* gameUsage() {
    return "usage: orcade [--data DIR] [--prefs FILE] [--scene NAME] [--size WxH] [--fullscreen] [--lang en|ru] "
           "[--mute] [--seed N] [--input FILE --frames N --dt S --screenshot FILE.png]";
}

std::optional<std::string> parseGameOptions(const std::vector<std::string>& args, GameOptions& o) {
    static const std::set<std::string> withValue = {"--data", "--prefs",  "--scene", "--size",      "--lang",
                                                    "--seed", "--input", "--frames", "--dt", "--screenshot"};
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--fullscreen") { o.fullscreen = true; continue; }
        if (a == "--mute") { o.mute = true; continue; }
        if (!withValue.count(a)) return "unknown argument " + a;
        if (i + 1 >= args.size()) return a + " needs a value";
        const std::string v = args[++i];
        long long n = 0;
        double d = 0;
        if (a == "--data") o.dataDir = v;
        else if (a == "--prefs") o.prefsFile = v;
        else if (a == "--scene") {
            static const std::regex plain("[A-Za-z0-9_]+");
            if (!std::regex_match(v, plain)) return "--scene needs a scene name (letters, digits, _), got " + v;
            o.scene = v;
        } else if (a == "--size") {
            static const std::regex re("([0-9]{1,5})x([0-9]{1,5})");
            std::smatch m;
            if (!std::regex_match(v, m, re) || std::stoi(m[1]) < 16 || std::stoi(m[2]) < 16 ||
                std::stoi(m[1]) > 16384 || std::stoi(m[2]) > 16384)
                return "--size needs WIDTHxHEIGHT (16 to 16384 each), got " + v;
            o.width = std::stoi(m[1]);
            o.height = std::stoi(m[2]);
        } else if (a == "--lang") {
            if (v != "en" && v != "ru") return "--lang needs en or ru, got " + v;
            o.lang = v;
        } else if (a == "--seed") {
            if (!parseWholeNumber(v, n) || n < 0 || n > 0xffffffffLL) return "--seed needs a whole number 0..4294967295, got " + v;
            o.seed = static_cast<uint32_t>(n);
        } else if (a == "--input") o.inputFile = v;
        else if (a == "--frames") {
            if (!parseWholeNumber(v, n) || n < 1 || n > 100000000) return "--frames needs a whole number 1 or more, got " + v;
            o.frames = static_cast<int>(n);
        } else if (a == "--dt") {
            if (!parseNumber(v, d) || !(d >= 0.0) || d > 10.0) return "--dt needs seconds (0 to 10), got " + v;
            o.dt = d;
        } else if (a == "--screenshot") {
            if (v.empty()) return "--screenshot needs a file name";
            o.screenshot = v;
        }
    }
    if (!o.screenshot.empty()) {
        // A screenshot is of a repeatable run: fixed frames and frame time.
        if (o.frames < 0) o.frames = 60;
        if (o.dt < 0) o.dt = 1.0 / 60.0;
    }
    return std::nullopt;
}

} // namespace orc
