/*
 * Folds every attached SDL controller into a single GamepadState. Each read first drops the pads
 * that were pulled out, then opens new ones, then merges what is left: buttons are or-ed together
 * and one pad's stick is taken whole. The list of open pads lasts between reads and owns its
 * handles, which are closed on removal or in the destructor.
 */
#include "engine/platform/sdl/SdlGamepads.h"

#include <algorithm>
#include <cmath>

namespace orc {

namespace {

float axis(SDL_GameController* pad, SDL_GameControllerAxis a) {
    // SDL reports -32768 to 32767, so full left would come out just past -1 without the clamp.
    return std::clamp(static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / 32767.0f, -1.0f, 1.0f);
}

bool button(SDL_GameController* pad, SDL_GameControllerButton b) { return SDL_GameControllerGetButton(pad, b) != 0; }

} // namespace

SdlGamepads::SdlGamepads() { ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }

SdlGamepads::~SdlGamepads() {
    // The handles belong to the subsystem, so they are closed before it is shut down.
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

GamepadState SdlGamepads::read() {
    GamepadState s;
    if (!ready_) return s;
    pads_.erase(std::remove_if(pads_.begin(), pads_.end(),
                               [](SDL_GameController* pad) {
                                   if (SDL_GameControllerGetAttached(pad)) return false;
                                   SDL_GameControllerClose(pad);
                                   return true;
                               }),
                pads_.end());
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        // Device indices shift as pads come and go; the instance id stays with a pad while it is
        // plugged in, so it tells whether this one is already open.
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        const bool open = std::any_of(pads_.begin(), pads_.end(), [&](SDL_GameController* pad) {
            return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id;
        });
        if (open) continue;
        // A pad that fails to open is not recorded, so the next read tries it again.
        if (SDL_GameController* pad = SDL_GameControllerOpen(i)) pads_.push_back(pad);
    }
    for (SDL_GameController* pad : pads_) {
        s.connected = true;
        // SDL's y axis points down; the game's forward is up. The pad pushed furthest steers.
        const Vec2 stick(axis(pad, SDL_CONTROLLER_AXIS_LEFTX), -axis(pad, SDL_CONTROLLER_AXIS_LEFTY));
        if (glm::length(stick) > glm::length(s.stick)) s.stick = stick;
        s.up = s.up || button(pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
        s.down = s.down || button(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        s.left = s.left || button(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        s.right = s.right || button(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        s.south = s.south || button(pad, SDL_CONTROLLER_BUTTON_A);
        s.start = s.start || button(pad, SDL_CONTROLLER_BUTTON_START);
        s.previous = s.previous || button(pad, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
        s.next = s.next || button(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    }
    return s;
}

} // namespace orc
