/*
 * Refuses a buffer that is not exactly width * height * 4 bytes, since the encoder reads that
 * many, then writes it as rows packed without gaps.
 */
#include "engine/render/PngFile.h"

#include <stb_image_write.h>

namespace orc {

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        error = "no picture to write to " + path;
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace orc
