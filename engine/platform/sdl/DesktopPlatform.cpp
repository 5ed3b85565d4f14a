#include "engine/platform/sdl/DesktopPlatform.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include <SDL.h>

#include "engine/platform/Locale.h"

namespace orc {

DesktopPlatform::DesktopPlatform(std::string lang) : lang_(lang.empty() ? systemLanguage() : std::move(lang)) {}

void DesktopPlatform::vibrate(int milliseconds) {
    if (milliseconds <= 0) return;
    // Only controllers the game opened answer; a joystick index that is not one gives none.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i)))
            SDL_GameControllerRumble(pad, 0x6000, 0xC000, static_cast<Uint32>(milliseconds));
    }
}

std::string DesktopPlatform::localDateTime() const { return formatLocalDateTime(std::time(nullptr)); }

bool DesktopPlatform::openUrl(const std::string& url) {
    if (!isWebAddress(url)) return false;
    // Two forks: the browser launcher is adopted by init, so no child is left to reap.
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        if (fork() == 0) {
            char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
            execvp("xdg-open", argv);
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace orc
