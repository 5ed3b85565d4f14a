#pragma once
// What the screenshot tests share: finding the built game, telling whether a display server
// can be had, reading the PNG it writes.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

// PNG reading comes from the engine's one stb build.
#include <stb_image.h>

namespace orc::test {

/// The orcade binary beside orcade-sim in the build, or empty.
inline std::string gameBinary() {
    const std::filesystem::path p = std::filesystem::path(ORCADE_SIM_BIN).parent_path() / "orcade";
    return std::filesystem::exists(p) ? p.string() : std::string();
}

/// True when an executable `program` stands in one of PATH's folders.
inline bool onPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (dir.empty()) continue;
        const std::string file = std::string(dir) + "/" + program;
        if (access(file.c_str(), X_OK) == 0) return true;
    }
    return false;
}

/// The exit status of a finished child, or -1 when it did not exit normally.
inline int exitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

} // namespace orc::test
