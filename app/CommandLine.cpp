#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <regex>
#include <stdexcept>

namespace orc {

namespace {

/// What the library records for a value flag given without its value. No word of a command
/// line holds a NUL, so this can be no value given.
const std::string kNoValue("\0no value", 9);

} // namespace

bool parseWholeNumber(const std::string& text, long long& out) {
    try {
        size_t used = 0;
        out = std::stoll(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

bool parseNumber(const std::string& text, double& out) {
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

bool parseFloat(const std::string& text, float& out) {
    // strtod, not stof: stof throws for a number beyond the float's range and for one too small
    // for it alike, and only the first is wrong. A number too small for a double underflows to
    // zero or a subnormal here too, and a float holds that.
    if (text.empty()) return false;
    char* end = nullptr;
    const double d = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(d)) return false;
    // Half a step above the largest float: from here on a double rounds to infinity as a float.
    static const double roundsToInfinity = std::ldexp(2.0 - std::ldexp(1.0, -24), 127);
    if (std::fabs(d) >= roundsToInfinity) return false;
    out = static_cast<float>(d);
    return true;
}

bool parseSize(const std::string& text, int& width, int& height) {
    static const std::regex re("([0-9]{1,5})x([0-9]{1,5})");
    std::smatch m;
    if (!std::regex_match(text, m, re)) return false;
    width = std::stoi(m[1]);
    height = std::stoi(m[2]);
    return true;
}

CommandLine::CommandLine(const std::string& program) : app_(std::make_unique<CLI::App>("", program)) {
    // The programs write their own --help, and say themselves what is unknown.
    app_->set_help_flag();
    app_->allow_extras();
    // A flag given twice takes its last value, as before; the --pref-* writes keep every use.
    app_->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

CommandLine::~CommandLine() = default;

void CommandLine::value(const std::string& flag, const std::string& word, const std::string& help) {
    // A value may be missing: the check below then names the flag, where the library would
    // take the next flag for the value or throw.
    options_[flag] = app_->add_option(flag, help)->expected(0, 1)->allow_extra_args(false)->default_str(kNoValue);
    valueFlags_.insert(flag);
    help_.emplace_back(flag + " " + word, help);
}

void CommandLine::flag(const std::string& flag, const std::string& help) {
    options_[flag] = app_->add_flag(flag, help);
    help_.emplace_back(flag, help);
}

void CommandLine::optionalValue(const std::string& flag, const std::string& word, const std::string& help) {
    options_[flag] = app_->add_option(flag, help)->expected(0, 1)->allow_extra_args(false)->default_str(kNoValue);
    help_.emplace_back(flag + " [" + word + "]", help);
}

std::optional<std::string> CommandLine::parse(const std::vector<std::string>& args, bool& unknown) {
    unknown = false;
    // The library reads its list from the back.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app_->parse(reversed);
    } catch (const CLI::ParseError& e) {
        return std::string(e.what());
    }
    const std::vector<std::string> rest = app_->remaining();
    if (!rest.empty()) {
        unknown = true;
        return "unknown argument " + rest.front();
    }
    for (const std::string& flag : valueFlags_) {
        const auto& values = options_.at(flag)->results();
        if (std::find(values.begin(), values.end(), kNoValue) != values.end()) return flag + " needs a value";
    }
    return std::nullopt;
}

bool CommandLine::has(const std::string& flag) const { return options_.at(flag)->count() > 0; }

std::optional<std::string> CommandLine::last(const std::string& flag) const {
    const CLI::Option* o = options_.at(flag);
    if (o->results().empty()) return std::nullopt;
    if (o->results().back() == kNoValue) return std::string(); // a flag whose value may be left out
    return o->results().back();
}

std::vector<std::pair<std::string, std::string>> CommandLine::inOrder(const std::set<std::string>& flags) const {
    std::vector<std::pair<std::string, std::string>> out;
    std::map<const CLI::Option*, size_t> used;
    for (const CLI::Option* o : app_->parse_order()) {
        for (const std::string& flag : flags) {
            if (options_.at(flag) != o) continue;
            const size_t i = used[o]++;
            if (i < o->results().size()) out.emplace_back(flag, o->results()[i]);
        }
    }
    return out;
}

std::string CommandLine::flagHelp() const {
    size_t width = 0;
    for (const auto& [flag, help] : help_) width = std::max(width, flag.size());
    std::string out;
    for (const auto& [flag, help] : help_) out += "  " + flag + std::string(width - flag.size() + 2, ' ') + help + "\n";
    return out;
}

CommandLineVerdict CommandLine::judge(const std::vector<std::string>& args,
                                      const std::function<std::optional<std::string>()>& read, std::string& message) {
    bool unknown = false;
    auto bad = parse(args, unknown);
    if (has("--help")) return CommandLineVerdict::Help;
    if (has("--version")) return CommandLineVerdict::Version;
    if (!bad) bad = read();
    if (!bad) return CommandLineVerdict::Run;
    message = *bad;
    return unknown ? CommandLineVerdict::Unknown : CommandLineVerdict::Bad;
}

std::optional<std::string> CommandLine::readSeed(uint32_t& out) const {
    const auto v = last("--seed");
    if (!v) return std::nullopt;
    long long n = 0;
    if (!parseWholeNumber(*v, n) || n < 0 || n > 0xffffffffLL)
        return "--seed needs a whole number 0..4294967295, got " + *v;
    out = static_cast<uint32_t>(n);
    return std::nullopt;
}

std::optional<std::string> CommandLine::readFrames(int least, int& out) const {
    const auto v = last("--frames");
    if (!v) return std::nullopt;
    long long n = 0;
    if (!parseWholeNumber(*v, n) || n < least || n > 100000000)
        return "--frames needs a whole number " + std::to_string(least) + " or more, got " + *v;
    out = static_cast<int>(n);
    return std::nullopt;
}

std::optional<std::string> CommandLine::readFrameTime(double& out) const {
    const auto v = last("--dt");
    if (!v) return std::nullopt;
    // strtod, not stod: a time too small for a double (1e-320) is as good as 0, not an error.
    char* end = nullptr;
    const double d = v->empty() ? -1.0 : std::strtod(v->c_str(), &end);
    if (v->empty() || end != v->c_str() + v->size() || !(d >= 0.0) || d > 10.0)
        return "--dt needs seconds (0 to 10), got " + *v;
    out = d;
    return std::nullopt;
}

std::optional<std::string> CommandLine::readLanguage(std::string& out) const {
    const auto v = last("--lang");
    if (!v) return std::nullopt;
    if (*v != "en" && *v != "ru") return "--lang needs en or ru, got " + *v;
    out = *v;
    return std::nullopt;
}

std::optional<std::string> CommandLine::readDataAndPrefs(std::string& dataDir, std::string& prefsFile) const {
    if (auto v = last("--data")) {
        if (v->empty()) return std::string("--data needs a folder, got an empty name");
        dataDir = *v;
    }
    if (auto v = last("--prefs")) {
        if (v->empty()) return std::string("--prefs needs a file, got an empty name");
        prefsFile = *v;
    }
    return std::nullopt;
}

} // namespace orc
