#pragma once
// The command line of `orcade`, the game in a window.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace orc {

/// What `orcade` was asked to do.
struct GameOptions {
    std::string dataDir;         ///< Holds scenes/ and the rest; the build's data folder by default.
    std::string prefsFile;       ///< Preference store file; the default store path when empty.
    std::string scene = "start"; ///< First scene.
    int width = 540;             ///< View size, pixels.
    int height = 960;
    bool fullscreen = false; ///< Desktop-sized window.
    std::string lang;        ///< "en" or "ru"; empty: the system's language.
    bool mute = false;       ///< No sound device at all.
    uint32_t seed = 1;       ///< Random generator seed.
    std::string inputFile;   ///< Scripted input (the orcade-sim commands).
    int frames = -1;         ///< Frames to run; -1: until the window closes.
    double dt = -1.0;        ///< Fixed frame time, seconds; -1: the real time.
    std::string screenshot;  ///< PNG written after the last frame; empty: none.
    std::string autoplay;    ///< Skill of the bot that plays ("novice", "skilled"); empty: the player plays.
    std::string recordFile;  ///< The run is written here as a replay when it ends; empty: only last-run.replay.
};

/// Reads the arguments (without the program name) into `o`; `message` gets the one-line
/// message when they are wrong.
CommandLineVerdict parseGameOptions(const std::vector<std::string>& args, GameOptions& o, std::string& message);

/// The usage: the synopsis, then one line per flag.
std::string gameUsage();
/// The version line.
std::string gameVersion();

} // namespace orc
