#pragma once
// The game's sounds, made in code at start-up instead of shipping recorded files.
#include <cstdint>
#include <string>
#include <vector>

namespace orc {

/// Sample rate of the made sounds, per second.
constexpr int kSynthRate = 22050;

/// The names of the sounds the game plays: "click", "coin", "key", "shot", "boom", "music".
const std::vector<std::string>& synthClipNames();

/// Mono 16-bit samples of a named sound at `kSynthRate`; empty for an unknown name. "music"
/// is a loop: its end runs into its start without a click.
std::vector<int16_t> synthesizeClip(const std::string& name);

} // namespace orc
