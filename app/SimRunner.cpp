#include "app/SimRunner.h"

#include <memory>

#include "app/AppSession.h"
#include "app/JsonLine.h"
#include "app/SimOptions.h"
#include "engine/ads/HouseAdService.h"
#include "engine/assets/Dump.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "game/ads/AdIds.h"

namespace orc {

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
    if (auto problem = AppSession::readInputScript(o.inputFile, script)) {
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

    std::unique_ptr<PrefStore> store;
    if (!o.prefsFile.empty()) {
        std::string reason;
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
    for (const auto& [key, value] : o.prefWrites) {
        if (auto i = std::get_if<int32_t>(&value))
            store->setInt(key, *i);
        else if (auto f = std::get_if<float>(&value))
            store->setFloat(key, *f);
        else
            store->setString(key, std::get<std::string>(value));
    }

    HeadlessPlatform platform;
    platform.lang = o.lang;
    platform.now = o.now;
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
    // Nobody taps a headless advert: the service closes its cards itself.
    if (HouseAdService* ads = session.startAdverts(true)) {
        ads->onShown = [&](AdKind kind) { line("ad", adKindName(kind)); };
        ads->onRewardPaid = [&] { line("reward", true); };
    }
    for (auto& p : session.scriptProblems()) line("error", p);
    if (!o.autoplay.empty()) session.playWithBot(*autoplay::skillNamed(o.autoplay), o.seed);

    for (frame = 1; frame <= o.frames; ++frame) {
        session.beginFrame(frame, [&](const std::string& e) { line("error", e); });
        rt.frame(o.dt);
        if (auto result = session.endFrame(frame)) line("result", std::move(*result));
        if (o.dumpAt.count(frame)) line("dump", dumpWorld(rt, o.only));
        if (platform.quitRequested) break;
    }
    if (frame > o.frames) frame = o.frames;
    if (o.dumpFinal) line("dump", dumpWorld(rt, o.only));
    return 0;
}

} // namespace orc
