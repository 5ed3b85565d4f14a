#pragma once
// What the screenshot tests share: finding the built game, telling whether a display server
// can be had, reading the PNG it writes.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>
#pragma GCC diagnostic pop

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
