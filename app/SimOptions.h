#pragma once
// The command line of `orcade-sim`, headless runs.
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/DataDir.h"
#include "engine/core/Math.h"
#include "engine/prefs/PrefStore.h"

namespace orc {

/// What `orcade-sim` was asked to do.
struct SimOptions {
    std::string scene;                      ///< First scene.
    std::string dataDir = defaultDataDir(); ///< Holds scenes/ and the rest.
    std::string prefsFile;                  ///< Preference store file; empty: a store in memory.
    uint32_t seed = 1;                      ///< Random generator seed.
    int frames = 600;                       ///< Frames to run.
    double dt = 1.0 / 60.0;                 ///< Real time of each frame, seconds.
    Vec2 screen{720.0f, 1280.0f};           ///< Screen size for cameras and picking.
    std::string lang = "en";                ///< System language.
    std::string now;                        ///< Local date and time; empty: the real clock.
    std::string inputFile;                  ///< Scripted input; empty: none.
    /// Store writes before the first frame, in the order given: key, value.
    std::vector<std::pair<std::string, PrefValue>> prefWrites;
    std::set<int> dumpAt;          ///< Frames after which the world is dumped.
    bool dumpFinal = false;        ///< Dump after the last frame too.
    std::vector<std::string> only; ///< Names of the objects dumps keep; empty: all.
    bool validate = false;         ///< Check every scene and prefab instead of running.
    std::string replayFile;        ///< A replay to play; its options replace the run's.
    std::string autoplay;          ///< The skill of the bot that plays ("novice", "skilled"); empty: none.
};

/// Reads the arguments (without the program name) into `o`; `message` gets the one-line
/// message when they are wrong. A --pref-float value is checked to fit a 32-bit float.
CommandLineVerdict parseSimOptions(const std::vector<std::string>& args, SimOptions& o, std::string& message);

/// The usage: the synopsis, then one line per flag.
std::string simUsage();
/// The version line.
std::string simVersion();

} // namespace orc
