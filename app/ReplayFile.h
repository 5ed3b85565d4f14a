#pragma once
// A replay: a run kept as text, so that orcade-sim plays it again to the same end. The first line
// names the format and the game's version; then the start-up options, one a line ("seed 7",
// "scene start", "screen 540 960", "lang ru", "ads player", "quit no",
// "autoplay skilled",
// "pref {"key":"coins","int":20}"); then the run frame by frame in the input script's syntax, each frame with its
// real time ("12 dt 0.016667") and the commands of a window's input ("12 press 0.5 0.75").
// Lines starting with "#" are notes: the recorder ends with the result lines and the final dump
// the run printed, for comparing.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/InputScript.h"
#include "engine/core/Math.h"
#include "engine/prefs/PrefStore.h"

namespace orc {

/// The first words of every replay file; the game's version follows.
inline constexpr const char* kReplayFormat = "orcade-replay 1";

/// How a run began: what orcade-sim needs to start it again.
struct ReplayStart {
    std::string version;         ///< The game's version that recorded it.
    uint32_t seed = 1;           ///< The engine's random seed.
    std::string scene = "start"; ///< The first scene.
    Vec2 screen{540.0f, 960.0f}; ///< The view at the start, pixels.
    std::string lang = "en";     ///< The system language.
    /// The house adverts: "player" (the player closes the cards), "self" (they close on their
    /// own: nobody was there to) or "none" (the run had none).
    std::string ads = "player";
    std::string autoplay;                                 ///< The bot's skill when a bot played; empty: a player.
    bool canQuit = true;                                  ///< The game could end itself (not in a page).
    std::vector<std::pair<std::string, PrefValue>> prefs; ///< The store's values at the start.
};

/// A replay read back.
struct Replay {
    ReplayStart start;
    InputScript script;               ///< Every frame's commands, the runner's own included.
    std::map<int, double> frameTimes; ///< Real time of each frame, by frame.
    std::map<int, std::string> clock; ///< The local date and time from a frame on.
    std::map<int, Vec2> screens;      ///< A new screen size from a frame on.
    int frames = 0;                   ///< Frames the run lasted.
};

/// This game's version, as replays name it.
std::string replayVersion();

/// The file's first line and the start-up options, each line ending in a newline.
std::string replayHeader(const ReplayStart& start);

/// Reads a replay; `version` is this game's. The one-line reason when it is refused: another
/// format or version, or a line that cannot be read.
std::optional<std::string> parseReplay(const std::string& text, const std::string& version, Replay& out);

/// A screen coordinate of `pixels` on a `size` pixels long side, as the input script's fraction,
/// written so that reading it back and scaling gives the same float; none when no float fraction
/// scales to exactly that pixel.
std::optional<std::string> screenFraction(float pixels, float size);

/// A float written so that it reads back the same.
std::string exactFloat(float v);

} // namespace orc
