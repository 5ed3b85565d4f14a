#pragma once
// What the screenshot tests share: finding the built game, telling whether a display server
// can be had, reading the PNG it writes.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// PNG reading comes from the engine's one stb build.
#include <stb_image.h>

namespace orc::test {

/// The orcade binary beside orcade-sim in the build, or empty.
inline std::string gameBinary() {
    const std::filesystem::path p = std::filesystem::path(ORCADE_SIM_BIN).parent_path() / "orcade";
    return std::filesystem::exists(p) ? p.string() : std::string();
}

/// True when `program` is found on PATH (a fixed name of ours, never outside input).
inline bool onPath(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

/// The exit status of a finished child, or -1 when it did not exit normally.
inline int exitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

} // namespace orc::test
