// The soak: the bot plays a level (by default "Survival1") with an invulnerable hero, whose way
// out is shut, for a span of game time, and every game minute the live objects, the memory and the cost of the frames
// are written as a row of a Markdown table. The level has to stay playable: the run must not
// end, and no frame may cost more than a frame of 60 Hz.
//   orcade-soak [--minutes 60] [--scene Survival1] [--data DIR] [--seed 1]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/AppSession.h"
#include "app/autoplay/Skill.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"
#include "game/level/Control.h"

namespace {

using Clock = std::chrono::steady_clock;

/// Resident memory of this process in MB.
double residentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// The value at fraction `q` of the sorted costs.
double quantile(std::vector<double> costs, double q) {
    if (costs.empty()) return 0.0;
    std::sort(costs.begin(), costs.end());
    return costs[std::min(costs.size() - 1, static_cast<size_t>(q * static_cast<double>(costs.size())))];
}

double mean(const std::vector<double>& costs) {
    double sum = 0.0;
    for (double c : costs) sum += c;
    return costs.empty() ? 0.0 : sum / static_cast<double>(costs.size());
}

int usage() {
    std::fprintf(stderr, "usage: orcade-soak [--minutes N] [--scene NAME] [--data DIR] [--seed N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    int minutes = 60;
    std::string scene = "Survival1";
    std::string dataDir = ORCADE_DATA_DIR;
    uint32_t seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) return usage();
        const std::string value = argv[++i];
        if (flag == "--minutes")
            minutes = std::atoi(value.c_str());
        else if (flag == "--scene")
            scene = value;
        else if (flag == "--data")
            dataDir = value;
        else if (flag == "--seed")
            seed = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
        else
            return usage();
    }
    if (minutes < 1) return usage();

    constexpr double kDt = 1.0 / 60.0;
    auto prefs = orc::makeMemoryPrefStore();
    orc::HeadlessPlatform platform;
    orc::RuntimeConfig config;
    config.dataDir = dataDir;
    config.seed = seed;
    config.prefs = prefs.get();
    config.platform = &platform;
    orc::AppSession session(config, {});
    orc::Runtime& rt = session.runtime();
    // The last lines of the game's log, to say why a run ended.
    std::vector<std::string> lastLines;
    rt.onLog = [&lastLines](const std::string& line) {
        lastLines.push_back(line);
        if (lastLines.size() > 8) lastLines.erase(lastLines.begin());
    };
    if (auto error = session.startFirstScene(scene)) {
        std::fprintf(stderr, "orcade-soak: %s\n", error->c_str());
        return 3;
    }
    session.startAdverts(true);
    session.playWithBot(*orc::autoplay::skillNamed("skilled"), seed);

    std::printf("| game minute | live objects | memory (MB) | frame median (ms) | frame p99 (ms) | frame max (ms) | "
                "bot mean (ms) |\n");
    std::printf("|---:|---:|---:|---:|---:|---:|---:|\n");
    std::fflush(stdout);
    std::vector<double> frameCosts, botCosts;
    double worst = 0.0;
    int minute = 0;
    bool ended = false;
    for (int frame = 1; minute < minutes; ++frame) {
        // Invulnerable for the whole run: a bonus that ends clears the flag, so it is set again.
        // And kept in the level: the way out would end the run before the hour is up.
        for (orc::Control* hero : rt.componentsOf<orc::Control>()) hero->god = true;
        for (orc::Object* exit : rt.findAll("exit"))
            if (auto* gate = exit->get<orc::Collider>()) gate->setEnabled(false);
        const auto t0 = Clock::now();
        session.beginFrame(frame, [](const std::string&) {});
        const auto t1 = Clock::now();
        rt.frame(kDt);
        const auto t2 = Clock::now();
        const auto result = session.endFrame(frame);
        const auto t3 = Clock::now();
        frameCosts.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        botCosts.push_back(std::chrono::duration<double, std::milli>((t1 - t0) + (t3 - t2)).count());
        worst = std::max(worst, frameCosts.back());
        if (result || platform.quitRequested || rt.sceneName() != scene) {
            ended = true;
            std::printf("\nthe run ended in frame %d (scene \"%s\"%s%s); the game's last lines:\n", frame,
                        rt.sceneName().c_str(), result ? ", result " : "", result ? result->dump().c_str() : "");
            for (const auto& line : lastLines) std::printf("    %s\n", line.c_str());
            break;
        }
        if (rt.timeExact() >= 60.0 * (minute + 1)) {
            ++minute;
            std::printf("| %d | %zu | %.1f | %.3f | %.3f | %.3f | %.3f |\n", minute, rt.allObjects().size(),
                        residentMegabytes(), quantile(frameCosts, 0.5), quantile(frameCosts, 0.99),
                        quantile(frameCosts, 1.0), mean(botCosts));
            std::fflush(stdout);
            frameCosts.clear();
            botCosts.clear();
        }
    }
    const bool playable = !ended && worst < 1000.0 * kDt;
    std::printf("\n%s: %d game minutes of \"%s\", worst frame %.3f ms%s\n", playable ? "playable" : "NOT PLAYABLE",
                minute, scene.c_str(), worst, ended ? ", the run ended" : "");
    return playable ? 0 : 1;
}
