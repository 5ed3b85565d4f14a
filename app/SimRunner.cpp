#include "app/SimRunner.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/AppSession.h"
#include "app/JsonLine.h"
#include "app/ReplayFile.h"
#include "app/SimOptions.h"
#include "app/autoplay/Level.h"
#include "app/autoplay/RunReport.h"
#include "engine/ads/HouseAdService.h"
#include "engine/assets/Dump.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "engine/input/Joystick.h"
#include "game/ads/AdIds.h"

namespace orc {

namespace {

/// Reads the replay `o` names and puts its options in `o`; the one-line reason when it cannot.
std::optional<std::string> readReplay(SimOptions& o, std::optional<Replay>& replay) {
    std::ifstream in(o.replayFile, std::ios::binary);
    std::error_code ec;
    if (!in || std::filesystem::is_directory(o.replayFile, ec)) return "cannot read the replay " + o.replayFile;
    std::stringstream text;
    text << in.rdbuf();
    replay.emplace();
    if (auto bad = parseReplay(text.str(), replayVersion(), *replay)) return o.replayFile + ": " + *bad;
    const ReplayStart& s = replay->start;
    o.scene = s.scene;
    o.seed = s.seed;
    o.screen = s.screen;
    o.lang = s.lang;
    o.prefWrites = s.prefs;
    o.frames = replay->frames;
    // A date the game asks for before any was noted is the first one noted.
    if (!replay->clock.empty()) o.now = replay->clock.begin()->second;
    return std::nullopt;
}

/// What a window does to the runtime when an advert takes the fingers: the pointer, the keys
/// and every joystick let go.
void letGoOfEverything(Runtime& rt) {
    for (Joystick* j : rt.componentsOf<Joystick>()) {
        j->touched = false;
        j->letGo();
    }
    rt.input().release();
    rt.input().anyKey = false;
}

/// Follows a level's hub after every frame and tells when the run has ended, as the bot reports it.
class RunWatch {
public:
    std::optional<Json> afterFrame(Runtime& rt) {
        if (rt.sceneName() != scene_) {
            scene_ = rt.sceneName();
            level_.reset();
            report_ = {};
        }
        if (!level_) level_ = autoplay::readLevel(rt);
        return report_.afterFrame(*level_);
    }

private:
    std::string scene_;
    std::optional<autoplay::Level> level_;
    autoplay::RunReport report_;
};

} // namespace

namespace {

/// `--validate`: every scene and prefab checked, one line per problem; 1 when there are any.
int validateOnly(const SimOptions& o, std::ostream& out) {
    RuntimeConfig cfg;
    cfg.dataDir = o.dataDir;
    Runtime rt(cfg);
    rt.onLog = [](const std::string&) {};
    auto problems = validateData(rt, o.dataDir);
    for (auto& p : problems) out << p << "\n";
    return problems.empty() ? 0 : 1;
}

/// The input script the run plays: a replay's, or the `--input` file's.
std::optional<std::string> readWhatToPlay(SimOptions& o, InputScript& script, std::optional<Replay>& replay) {
    if (o.replayFile.empty()) return AppSession::readInputScript(o.inputFile, script);
    if (auto problem = readReplay(o, replay)) return problem;
    script = std::move(replay->script);
    return std::nullopt;
}

/// The `--pref` values, written before the first frame.
void writePrefs(PrefStore& store, const decltype(SimOptions::prefWrites)& writes) {
    for (const auto& [key, value] : writes) {
        if (auto i = std::get_if<int32_t>(&value))
            store.setInt(key, *i);
        else if (auto f = std::get_if<float>(&value))
            store.setFloat(key, *f);
        else
            store.setString(key, std::get<std::string>(value));
    }
}

/// What a replay recorded for `frame`: its clock and screen set; returns its frame time.
double replayFrame(const Replay& replay, int frame, double dt, HeadlessPlatform& platform, Runtime& rt) {
    if (auto t = replay.frameTimes.find(frame); t != replay.frameTimes.end()) dt = t->second;
    if (auto c = replay.clock.find(frame); c != replay.clock.end()) platform.now = c->second;
    if (auto s = replay.screens.find(frame); s != replay.screens.end()) rt.setScreen(s->second);
    return dt;
}

} // namespace

int runSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    SimOptions o;
    std::string bad;
    switch (parseSimOptions(args, o, bad)) {
    case CommandLineVerdict::Help: out << simUsage(); return 0;
    case CommandLineVerdict::Version: out << simVersion() << "\n"; return 0;
    case CommandLineVerdict::Unknown: err << "orcade-sim: " << bad << "\n" << simUsage(); return 2;
    case CommandLineVerdict::Bad: err << "orcade-sim: " << bad << "\n"; return 2;
    case CommandLineVerdict::Run: break;
    }

    if (o.validate) return validateOnly(o, out);

    InputScript script;
    std::optional<Replay> replay;
    if (auto problem = readWhatToPlay(o, script, replay)) {
        err << "orcade-sim: " << *problem << "\n";
        return 2;
    }

    int frame = 0;
    auto line = [&](const char* key, Json value) {
        Json j;
        j["frame"] = frame;
        j[key] = std::move(value);
        out << jsonLine(j) << "\n";
    };

    // The store keeps its log callback for the whole run, so what the callback writes to lives
    // as long as the store: declared before it, it goes after it.
    std::string reason;
    std::unique_ptr<PrefStore> store;
    if (!o.prefsFile.empty()) {
        store = openFilePrefStore(o.prefsFile, [&](const std::string& l) {
            line("log", l);
            reason = l;
        });
        if (!store) {
            // The reason for the exit belongs with the exit, not only among the run's lines.
            err << "orcade-sim: " << (reason.empty() ? "cannot open the preference store " + o.prefsFile : reason)
                << "\n";
            return 2;
        }
    } else {
        store = makeMemoryPrefStore();
    }
    writePrefs(*store, o.prefWrites);

    HeadlessPlatform platform;
    platform.lang = o.lang;
    platform.now = o.now;
    if (replay) platform.quits = replay->start.canQuit;
    platform.onUrl = [&](const std::string& url) { line("url", url); };
    platform.onQuit = [&] { line("quit", true); };

    RuntimeConfig cfg;
    cfg.dataDir = o.dataDir;
    cfg.seed = o.seed;
    cfg.screen = o.screen;
    cfg.prefs = store.get();
    cfg.platform = &platform;
    AppSession session(cfg, std::move(script));
    Runtime& rt = session.runtime();
    rt.onLog = [&](const std::string& l) { line("log", l); };
    rt.onSceneLoaded = [&](const std::string& name) { line("scene", name); };

    // A scene that cannot be loaded is refused before the first frame.
    if (auto e = session.startFirstScene(o.scene)) {
        err << *e << "\n";
        return 3;
    }
    // Nobody taps a headless advert: the service closes its cards itself. A replay's player did.
    const std::string adverts = replay ? replay->start.ads : "self";
    if (HouseAdService* ads = adverts == "none" ? nullptr : session.startAdverts(adverts == "self")) {
        ads->onShown = [&](AdKind kind) { line("ad", adKindName(kind)); };
        ads->onRewardPaid = [&] { line("reward", true); };
    }
    for (auto& p : session.scriptProblems()) line("error", p);
    if (!o.autoplay.empty()) session.playWithBot(*autoplay::skillNamed(o.autoplay), o.seed);

    // A replay of a bot's run prints the bot's result lines, read from the level as the bot does.
    std::optional<RunWatch> watch;
    if (replay && !replay->start.autoplay.empty()) watch.emplace();

    for (frame = 1; frame <= o.frames; ++frame) {
        const double dt = replay ? replayFrame(*replay, frame, o.dt, platform, rt) : o.dt;
        const bool advertTookPointer = session.beginFrame(frame, [&](const std::string& e) { line("error", e); });
        // As a window does: the fingers an advert took hold nothing else either.
        if (replay && advertTookPointer) letGoOfEverything(rt);
        rt.frame(dt);
        if (auto result = session.endFrame(frame)) line("result", std::move(*result));
        if (watch)
            if (auto result = watch->afterFrame(rt)) line("result", std::move(*result));
        if (o.dumpAt.count(frame)) line("dump", dumpWorld(rt, o.only));
        if (platform.quitRequested) break;
    }
    if (frame > o.frames) frame = o.frames;
    if (o.dumpFinal) line("dump", dumpWorld(rt, o.only));
    return 0;
}

} // namespace orc
