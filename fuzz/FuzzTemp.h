#pragma once
// A folder of the fuzzer's own under the temporary folder ($TMPDIR, else /tmp): the only place a
// fuzz target writes. It is made once per process and removed when the process ends normally.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace orc::fuzz {

class TempFolder {
public:
    explicit TempFolder(const char* name) {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / (std::string("orcade-fuzz-") + name + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    /// Writes `bytes` to `relative` inside the folder, making its folders.
    void write(const std::string& relative, std::string_view bytes) const {
        const auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    /// Removes everything inside the folder, keeping the folder.
    void clear() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(path_, ec))
            std::filesystem::remove_all(entry.path(), ec);
    }

private:
    std::filesystem::path path_;
};

/// `data` cut at each line that reads exactly `separator`: the first piece and the rest.
inline std::vector<std::string_view> splitAt(std::string_view data, std::string_view separator) {
    std::vector<std::string_view> pieces;
    const std::string marker = "\n" + std::string(separator) + "\n";
    size_t from = 0;
    for (size_t at; (at = data.find(marker, from)) != std::string_view::npos; from = at + marker.size())
        pieces.push_back(data.substr(from, at - from));
    pieces.push_back(data.substr(from));
    return pieces;
}

} // namespace orc::fuzz
