#include "engine/platform/sdl/DesktopPlatform.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "engine/platform/Locale.h"

namespace orc {

DesktopPlatform::DesktopPlatform(std::string lang) : lang_(lang.empty() ? systemLanguage() : std::move(lang)) {}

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
