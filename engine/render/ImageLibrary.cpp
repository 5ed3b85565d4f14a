/*
 * Asks the cache first, then checks the name, decodes the file to four bytes a pixel and copies
 * the pixels out; the outcome is stored even when null, so a name is tried once at most.
 */
#include "engine/render/ImageLibrary.h"

#include <cctype>

#include <stb_image.h>

namespace orc {

const Image* ImageLibrary::find(const std::string& name) {
    if (auto it = cache_.find(name); it != cache_.end()) return it->second.get();
    std::unique_ptr<Image> img;
    bool plain = !name.empty();
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) plain = false;
    if (plain && name.find("..") == std::string::npos) {
        // The length test makes the bare name ".png" count as having no extension.
        const std::string file = folder() + "/" + (name.size() > 4 && name.ends_with(".png") ? name : name + ".png");
        int w = 0, h = 0, n = 0;
        if (unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 4)) {
            img = std::make_unique<Image>();
            img->width = w;
            img->height = h;
            img->rgba.assign(px, px + static_cast<size_t>(w) * h * 4);
            stbi_image_free(px);
        }
    }
    return (cache_[name] = std::move(img)).get();
}

} // namespace orc
