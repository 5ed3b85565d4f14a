#include "app/SimRunner.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "app/JsonLine.h"
#include "engine/ads/HouseAdService.h"
#include "engine/assets/Dump.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "game/ads/AdIds.h"

namespace orc {

namespace {

struct SimOptions {
    std::string scene;
    std::string dataDir = ORCADE_DATA_DIR;
    std::string prefsFile;
    uint32_t seed = 1;
    int frames = 600;
    double dt = 1.0 / 60.0;
    Vec2 screen{720.0f, 1280.0f};
    std::string lang = "en";
    std::string now;
    std::string inputFile;
    std::vector<std::tuple<std::string, std::string, std::string>> prefWrites; ///< kind, key, value
    std::set<int> dumpAt;
    bool dumpFinal = false;
    std::vector<std::string> only;
    bool validate = false;
    bool autoplay = false;
};

std::vector<std::string> splitList(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    std::string p;
    while (std::getline(ss, p, ',')) out.push_back(p);
    return out;
}

/// Reads the command line; the message when it is wrong.
std::optional<std::string> parseArgs(const std::vector<std::string>& args, SimOptions& o) {
    static const std::set<std::string> withValue = {"--scene", "--data", "--prefs", "--seed", "--frames", "--dt",
                                                    "--screen", "--lang", "--now", "--input", "--pref-int",
                                                    "--pref-float", "--pref-text", "--dump-at", "--only"};
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--dump-final") { o.dumpFinal = true; continue; }
        if (a == "--validate") { o.validate = true; continue; }
        if (a == "--autoplay") { o.autoplay = true; continue; }
        if (!withValue.count(a)) return "unknown argument " + a;
        if (i + 1 >= args.size()) return a + " needs a value";
        const std::string v = args[++i];
        long long n;
        double d;
        if (a == "--scene") o.scene = v;
        else if (a == "--data") o.dataDir = v;
        else if (a == "--prefs") o.prefsFile = v;
        else if (a == "--seed") {
            if (!parseWholeNumber(v, n) || n < 0 || n > 0xffffffffLL) return "--seed needs a whole number 0..4294967295, got " + v;
            o.seed = static_cast<uint32_t>(n);
        } else if (a == "--frames") {
            if (!parseWholeNumber(v, n) || n < 0 || n > 100000000) return "--frames needs a whole number 0 or more, got " + v;
            o.frames = static_cast<int>(n);
        } else if (a == "--dt") {
            if (!parseNumber(v, d) || !(d >= 0.0) || d > 10.0) return "--dt needs seconds (0 to 10), got " + v;
            o.dt = d;
        } else if (a == "--screen") {
            static const std::regex re("([0-9]{1,5})x([0-9]{1,5})");
            std::smatch m;
            if (!std::regex_match(v, m, re) || std::stoi(m[1]) == 0 || std::stoi(m[2]) == 0)
                return "--screen needs WIDTHxHEIGHT, got " + v;
            o.screen = {std::stof(m[1]), std::stof(m[2])};
        } else if (a == "--lang") {
            if (v != "en" && v != "ru") return "--lang needs en or ru, got " + v;
            o.lang = v;
        } else if (a == "--now") {
            static const std::regex re("[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}");
            if (!std::regex_match(v, re)) return "--now needs \"MM/DD/YYYY HH:MM:SS\", got " + v;
            o.now = v;
        } else if (a == "--input") o.inputFile = v;
        else if (a == "--pref-int" || a == "--pref-float" || a == "--pref-text") {
            const auto eq = v.find('=');
            if (eq == std::string::npos || eq == 0) return a + " needs KEY=VALUE, got " + v;
            const std::string key = v.substr(0, eq), val = v.substr(eq + 1);
            if (a == "--pref-int" && (!parseWholeNumber(val, n) || n < INT32_MIN || n > INT32_MAX))
                return a + " needs a 32-bit whole number, got " + val;
            if (a == "--pref-float" && !parseNumber(val, d)) return a + " needs a number, got " + val;
            o.prefWrites.emplace_back(a.substr(7), key, val);
        } else if (a == "--dump-at") {
            for (auto& f : splitList(v)) {
                if (!parseWholeNumber(f, n) || n < 1) return "--dump-at needs frame numbers, got " + v;
                o.dumpAt.insert(static_cast<int>(n));
            }
        } else if (a == "--only") {
            o.only = splitList(v);
        }
    }
    if (!o.validate && o.scene.empty()) return "--scene NAME is needed (or --validate)";
    return std::nullopt;
}

} // namespace

int runSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    SimOptions o;
    if (auto bad = parseArgs(args, o)) {
        err << "orcade-sim: " << *bad << "\n";
        return 2;
    }

    if (o.validate) {
        RuntimeConfig cfg;
        cfg.dataDir = o.dataDir;
        Runtime rt(cfg);
        rt.onLog = [](const std::string&) {};
        auto problems = validateData(rt, o.dataDir);
        for (auto& p : problems) out << p << "\n";
        return problems.empty() ? 0 : 1;
    }

    InputScript script;
    if (!o.inputFile.empty()) {
        std::ifstream in(o.inputFile);
        // A folder opens like a file here and reads as nothing.
        std::error_code ec;
        if (!in || std::filesystem::is_directory(o.inputFile, ec)) {
            err << "orcade-sim: cannot read the input file " << o.inputFile << "\n";
            return 2;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        script = parseInputScript(ss.str());
    }

    int frame = 0;
    auto line = [&](const char* key, Json value) {
        Json j;
        j["frame"] = frame;
        j[key] = std::move(value);
        out << jsonLine(j) << "\n";
    };

    std::unique_ptr<PrefStore> store;
    if (!o.prefsFile.empty()) {
        store = openFilePrefStore(o.prefsFile, [&](const std::string& l) { line("log", l); });
        if (!store) {
            err << "orcade-sim: cannot open the preference store " << o.prefsFile << "\n";
            return 2;
        }
    } else {
        store = makeMemoryPrefStore();
    }
    for (auto& [kind, key, val] : o.prefWrites) {
        if (kind == "int") store->setInt(key, static_cast<int32_t>(std::stoll(val)));
        else if (kind == "float") store->setFloat(key, std::stof(val));
        else store->setString(key, val);
    }

    HeadlessPlatform platform;
    platform.lang = o.lang;
    platform.now = o.now;
    platform.onUrl = [&](const std::string& url) { line("url", url); };
    platform.onQuit = [&] { line("quit", true); };

    // Declared before the runtime so that it outlives the objects holding its adverts.
    std::unique_ptr<HouseAdService> ads;
    RuntimeConfig cfg;
    cfg.dataDir = o.dataDir;
    cfg.seed = o.seed;
    cfg.screen = o.screen;
    cfg.prefs = store.get();
    cfg.platform = &platform;
    Runtime rt(cfg);
    rt.onLog = [&](const std::string& l) { line("log", l); };
    rt.onSceneLoaded = [&](const std::string& name) { line("scene", name); };

    // Refuse a scene that cannot be loaded before the first frame.
    {
        auto check = buildSceneFromFile(rt, o.scene);
        if (auto e = std::get_if<std::string>(&check)) {
            err << *e << "\n";
            return 3;
        }
    }
    if (auto problem = adDeploymentProblem(o.dataDir)) {
        line("log", *problem);
    } else {
        // Nobody taps a headless advert: the service closes its cards itself.
        ads = std::make_unique<HouseAdService>([&rt] { return rt.realTime(); }, true);
        ads->onShown = [&](AdKind kind) { line("ad", adKindName(kind)); };
        ads->onRewardPaid = [&] { line("reward", true); };
        rt.setAds(ads.get());
    }

    for (auto& p : script.problems) line("error", p);
    rt.loadScene(o.scene);

    InputPlayer player(std::move(script));
    std::optional<Autoplay> bot;
    if (o.autoplay) bot.emplace();
    for (frame = 1; frame <= o.frames; ++frame) {
        player.apply(rt, frame, [&](const std::string& e) { line("error", e); });
        if (bot) bot->beforeFrame(rt, frame);
        if (ads) {
            ads->update();
            ads->takePointer(rt.input(), rt.screen());
        }
        rt.frame(o.dt);
        if (bot)
            if (auto result = bot->afterFrame(rt, frame)) line("result", std::move(*result));
        if (o.dumpAt.count(frame)) line("dump", dumpWorld(rt, o.only));
        if (platform.quitRequested) break;
    }
    if (frame > o.frames) frame = o.frames;
    if (o.dumpFinal) line("dump", dumpWorld(rt, o.only));
    return 0;
}

} // namespace orc
