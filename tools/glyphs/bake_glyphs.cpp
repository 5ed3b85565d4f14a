// Draws the glyph atlas at build time, so the game starts without drawing its letters:
//   orcade-bake-glyphs DATA_DIR OUT_FILE
// The atlas holds printable ASCII, Russian and every character of the texts in DATA_DIR's
// scenes and prefabs; a character met later is drawn in when the game first needs it.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/Font.h"
#include "engine/render/GlyphAtlas.h"

namespace {

/// Every text inside a JSON value.
void collectTexts(const nlohmann::json& j, std::string& out) {
    if (j.is_string())
        out += j.get<std::string>();
    else if (j.is_array() || j.is_object())
        for (const auto& v : j) collectTexts(v, out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: orcade-bake-glyphs DATA_DIR OUT_FILE\n";
        return 2;
    }
    const std::string dataDir = argv[1];
    std::string error;
    auto font = orc::Font::load(orc::gameFontPath(dataDir), error);
    if (!font) {
        std::cerr << "orcade-bake-glyphs: " << error << "\n";
        return 1;
    }
    orc::GlyphAtlas atlas(*font);
    std::u32string chars;
    for (char32_t c = 0x20; c < 0x7f; ++c) chars += c;
    for (char32_t c = 0x410; c < 0x450; ++c) chars += c; // А..я
    chars += U"Ёё×";
    atlas.add(chars);
    std::string texts;
    for (const char* folder : {"scenes", "prefabs"}) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(dataDir) / folder, ec)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            std::stringstream ss;
            ss << in.rdbuf();
            const auto doc = nlohmann::json::parse(ss.str(), nullptr, false);
            if (!doc.is_discarded()) collectTexts(doc, texts);
        }
    }
    atlas.add(orc::decodeUtf8(texts));
    if (!atlas.save(argv[2], error)) {
        std::cerr << "orcade-bake-glyphs: " << error << "\n";
        return 1;
    }
    return 0;
}
