#pragma once
// Game controllers on the desktop through SDL's game-controller API: every pad SDL knows a
// mapping for is opened as it is plugged in and read once a frame.
#include <SDL.h>

#include <vector>

#include "engine/input/GamepadState.h"

namespace orc {

/// The connected pads.
class SdlGamepads {
public:
    SdlGamepads();
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    /// Opens what was plugged in, closes what was pulled out, and reads them all (the state is
    /// as SDL's last event pump left it).
    GamepadState read();
    /// The pads open now.
    const std::vector<SDL_GameController*>& opened() const { return pads_; }

private:
    bool ready_ = false;                    ///< The game-controller subsystem started.
    std::vector<SDL_GameController*> pads_; ///< Open, in the order they came.
};

} // namespace orc
