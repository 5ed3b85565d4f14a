#include "app/DataDir.h"

#include <filesystem>
#include <system_error>

namespace orc {

namespace fs = std::filesystem;

std::string dataDirBeside(const std::string& executable) {
    std::error_code ec;
    if (!executable.empty()) {
        const fs::path installed = fs::path(executable).parent_path().parent_path() / "share" / "orcade";
        if (fs::is_directory(installed / "scenes", ec)) return installed.string();
    }
    return ORCADE_DATA_DIR;
}

std::string defaultDataDir() {
    std::error_code ec;
    // The link names the program itself, wherever it was started from and by whatever name.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return dataDirBeside(ec ? std::string() : self.string());
}

} // namespace orc
