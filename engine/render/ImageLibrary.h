#pragma once
// Sprite pictures: PNG files of data/sprites decoded on first use and kept. No GPU.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orc {

/// A decoded picture, four bytes a pixel, top row first.
struct Image {
    int width = 0;             ///< Pixels.
    int height = 0;            ///< Pixels.
    std::vector<uint8_t> rgba; ///< width * height * 4 bytes.
};

/// The pictures of a data folder by name ("star" or "star.png" for sprites/star.png).
class ImageLibrary {
public:
    explicit ImageLibrary(std::string dataDir) : dataDir_(std::move(dataDir)) {}
    /// The picture; null when there is none of that name or it cannot be read. A name that
    /// is not a plain file name (a path) is never read.
    const Image* find(const std::string& name);
    /// Where pictures are looked for.
    std::string folder() const { return dataDir_ + "/sprites"; }

private:
    std::string dataDir_;                                 ///< Holds sprites/.
    std::map<std::string, std::unique_ptr<Image>> cache_; ///< Tried names; null for a failed one.
};

} // namespace orc
