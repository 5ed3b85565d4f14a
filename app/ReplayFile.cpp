/*
 * Writes a run's start-up options as text lines and reads a whole replay back. replayHeader and
 * readOption are the two sides of one format, so an option added to one needs its match in the
 * other. parseReplay checks the format and version first, reads options up to the first line that
 * starts with a digit, and gives the rest to parseInputScript, whose commands it then sorts into
 * tables by frame. exactFloat and screenFraction keep numbers exact on the way through text.
 */
#include "app/ReplayFile.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/core/Registry.h"

namespace orc {

std::string replayVersion() { return ORCADE_VERSION; }

// Nine significant digits are enough to tell any two floats apart, so 0.1f becomes 0.100000001 and
// reads back as the same bits. Fewer digits could merge neighbouring values.
std::string exactFloat(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

std::optional<std::string> screenFraction(float pixels, float size) {
    // Written as a negation so that a NaN size is refused along with zero and negative ones,
    // before the division.
    if (!(size > 0.0f)) return std::nullopt;
    // The input script scales a float fraction by the float size: find the fraction whose product
    // lands on the very pixel, among the neighbours of the plain quotient.
    const float quotient = pixels / size;
    // For 270 pixels of 540 the quotient 0.5 already multiplies back to 270 and is returned at
    // step 0. Where rounding misses, the search moves one representable float up and one down per
    // step, at most 16 each way.
    float up = quotient, down = quotient;
    for (int step = 0; step <= 16; ++step) {
        if (up * size == pixels) return exactFloat(up);
        if (down * size == pixels) return exactFloat(down);
        up = std::nextafter(up, 2.0f);
        down = std::nextafter(down, -1.0f);
    }
    return std::nullopt; // it falls between two products
}

// The format line has to come first, as parseReplay looks for it there. "quit" and "autoplay" are
// left out when they hold the defaults of ReplayStart, which the reader starts from, so changing a
// default changes what an older header means. The order of prefs is kept.
std::string replayHeader(const ReplayStart& s) {
    std::ostringstream out;
    out << kReplayFormat << " orcade " << s.version << "\n";
    out << "seed " << s.seed << "\n";
    out << "scene " << s.scene << "\n";
    out << "screen " << exactFloat(s.screen.x) << " " << exactFloat(s.screen.y) << "\n";
    out << "lang " << s.lang << "\n";
    out << "ads " << s.ads << "\n";
    if (!s.canQuit) out << "quit no\n";
    if (!s.autoplay.empty()) out << "autoplay " << s.autoplay << "\n";
    for (const auto& [key, value] : s.prefs) {
        // Keys and texts as JSON strings: they may hold spaces or anything else.
        // A float is written by hand: JSON's own form of it may not read back the same float.
        if (auto i = std::get_if<int32_t>(&value))
            out << "pref " << Json{{"key", key}, {"int", *i}}.dump() << "\n";
        else if (auto f = std::get_if<float>(&value))
            out << "pref {\"key\":" << Json(key).dump() << ",\"float\":" << exactFloat(*f) << "}\n";
        else
            out << "pref "
                << Json{{"key", key}, {"text", std::get<std::string>(value)}}.dump(-1, ' ', false,
                                                                                   Json::error_handler_t::replace)
                << "\n";
    }
    return out.str();
}

namespace {

/// Reads one start-up option line into `s`; the reason when it cannot be read.
std::optional<std::string> readOption(const std::string& line, ReplayStart& s) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    // The rest of the line loses its leading spaces only. Spaces inside a value stay, and trailing
    // ones do too, so "ads none " does not match "none".
    std::string rest;
    std::getline(in, rest);
    if (const auto b = rest.find_first_not_of(' '); b != std::string::npos)
        rest = rest.substr(b);
    else
        rest.clear();
    std::istringstream args(rest);
    if (word == "seed") {
        // Read wider than the 32-bit seed so that -1 or 4294967296 can be seen as out of range and
        // refused, not wrapped into another seed.
        long long v = -1;
        if (!(args >> v) || v < 0 || v > 0xffffffffLL) return "a seed 0 to 4294967295";
        s.seed = static_cast<uint32_t>(v);
    } else if (word == "scene") {
        if (rest.empty() || rest.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") !=
                                std::string::npos)
            return "a scene name (letters, digits, _)";
        s.scene = rest;
    } else if (word == "screen") {
        float w = 0, h = 0;
        // Both sides must lie in 1 to 16384, ends included. The negated test also refuses NaN,
        // which would pass a check for "too small" or "too large".
        if (!(args >> w >> h) || !(w >= 1.0f && h >= 1.0f && w <= 16384.0f && h <= 16384.0f))
            return "a screen WIDTH HEIGHT";
        s.screen = {w, h};
    } else if (word == "lang") {
        if (rest.empty()) return "a language";
        s.lang = rest;
    } else if (word == "ads") {
        if (rest != "self" && rest != "player" && rest != "none") return "ads player, self or none";
        s.ads = rest;
    } else if (word == "quit") {
        if (rest != "yes" && rest != "no") return "quit yes or quit no";
        s.canQuit = rest == "yes";
    } else if (word == "autoplay") {
        s.autoplay = rest;
    } else if (word == "pref") {
        // One stored value as a JSON object: {"key": KEY, "int"|"float"|"text": VALUE}.
        const Json j = Json::parse(rest, nullptr, false);
        const char* bad = "pref {\"key\": KEY, \"int\"|\"float\"|\"text\": VALUE}";
        // Exactly two members are allowed, the key and one value, so a pref can't carry two types
        // at once. A parse failure gives a discarded value, which is no object and ends here as
        // well, without an exception.
        if (!j.is_object() || j.size() != 2 || !j.contains("key") || !j["key"].is_string()) return bad;
        const std::string key = j["key"].get<std::string>();
        // The range is tested before narrowing: 3000000000 fits no int32 and, with no float or
        // text member beside it, ends as a refusal.
        if (j.contains("int") && j["int"].is_number_integer() && j["int"].get<int64_t>() >= INT32_MIN &&
            j["int"].get<int64_t>() <= INT32_MAX)
            s.prefs.emplace_back(key, j["int"].get<int32_t>());
        else if (j.contains("float") && j["float"].is_number())
            s.prefs.emplace_back(key, j["float"].get<float>());
        else if (j.contains("text") && j["text"].is_string())
            s.prefs.emplace_back(key, j["text"].get<std::string>());
        else
            return bad;
    } else {
        return "a start-up option (seed, scene, screen, lang, ads, quit, autoplay, pref)";
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> parseReplay(const std::string& text, const std::string& version, Replay& out) {
    // Emptied first, so nothing of an earlier replay survives. After a refusal it may hold the
    // options read up to that point, so use it only when no reason is returned.
    out = {};
    std::istringstream in(text);
    std::string first;
    std::getline(in, first);
    if (!first.empty() && first.back() == '\r') first.pop_back();
    const std::string wanted = std::string(kReplayFormat) + " orcade ";
    if (first.rfind("orcade-replay ", 0) != 0) return "not a replay (its first line is not \"" + wanted + "VERSION\")";
    if (first.rfind(wanted, 0) != 0)
        return "a replay of another format (" + first + "); this game reads " + kReplayFormat;
    out.start.version = first.substr(wanted.size());
    // The version must match exactly, as plain text; there is no ordering of versions and no
    // accepting of nearby ones.
    if (out.start.version != version)
        return "a replay of orcade " + out.start.version + ", which this orcade " + version + " cannot play";

    // Start-up options until the first line that starts with a frame number.
    std::string line, frames;
    // The first line has already been taken, so the loop's first line counts as 2, and a reason
    // names the line as an editor shows it.
    int lineNo = 1;
    bool inFrames = false;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!inFrames) {
            const auto b = line.find_first_not_of(" \t");
            if (b == std::string::npos || line[b] == '#') {
                frames += "\n";
                continue;
            }
            // A leading digit ends the options for good. This line itself goes on to the script
            // below, and so does each line after it, even one that looks like an option.
            if (std::isdigit(static_cast<unsigned char>(line[b]))) {
                inFrames = true;
            } else {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (auto bad = readOption(line.substr(b), out.start))
                    return "line " + std::to_string(lineNo) + ": " + *bad + ": " + line;
                // An empty line stands in for the option, so the script parser's own line counts
                // still match the file.
                frames += "\n";
                continue;
            }
        }
        frames += line + "\n";
    }
    // The frame lines keep their line numbers: the first line stands for the header's first.
    out.script = parseInputScript("\n" + frames);
    // A single problem refuses the whole replay, and just the first one is reported.
    if (!out.script.problems.empty()) return out.script.problems.front();
    for (const InputCommand& c : out.script.commands) {
        // A later command of the same kind for the same frame replaces the earlier one in these
        // tables.
        if (c.name == "dt") out.frameTimes[c.frame] = c.seconds;
        if (c.name == "now") out.clock[c.frame] = c.text;
        if (c.name == "screen") {
            if (!(c.numbers[0] >= 1.0f && c.numbers[1] >= 1.0f))
                return "input line " + std::to_string(c.line) + ": a screen WIDTH HEIGHT";
            out.screens[c.frame] = {c.numbers[0], c.numbers[1]};
        }
        // The length is the highest frame number among all commands, so the order of the lines
        // does not affect it.
        out.frames = std::max(out.frames, c.frame);
    }
    return std::nullopt;
}

} // namespace orc
