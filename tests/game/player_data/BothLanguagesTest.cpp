// Every word a player reads in the shipped scenes and prefabs comes in English and in Russian.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include <nlohmann/json.hpp>

namespace orc {
namespace {

namespace fs = std::filesystem;

/// Texts with a letter in them, found on objects whose text no `Lang` translates.
void untranslated(const nlohmann::json& o, const std::string& where, std::vector<std::string>& out) {
    const std::string name = o.value("name", o.value("prefab", std::string("?")));
    const std::string here = where + "/" + name;
    const nlohmann::json* lang = nullptr;
    std::vector<std::string> texts;
    static const nlohmann::json none = nlohmann::json::array();
    const nlohmann::json& components = o.contains("components") ? o["components"] : none;
    for (const auto& c : components) {
        const std::string type = c.value("type", "");
        if (type == "Lang") lang = &c;
        if (type == "TextMesh") texts.push_back(c.value("text", ""));
    }
    static const std::regex letters("[A-Za-z]|\xD0|\xD1"); // Latin letters, or the lead bytes of Cyrillic ones
    for (const std::string& t : texts) {
        if (!std::regex_search(t, letters)) continue;
        if (!lang)
            out.push_back(here + ": \"" + t + "\" has no Lang");
        else if (lang->value("English", "").empty() || lang->value("Russian", "").empty())
            out.push_back(here + ": \"" + t + "\" lacks one of its two languages");
    }
    for (const auto& c : o.value("children", nlohmann::json::array())) untranslated(c, here, out);
}

TEST(BothLanguages, EveryShippedTextHasItsEnglishAndItsRussian) {
    std::vector<std::string> problems;
    for (const char* folder : {"scenes", "prefabs"})
        for (const auto& entry : fs::directory_iterator(fs::path(ORCADE_DATA_DIR) / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            const auto doc = nlohmann::json::parse(in, nullptr, false);
            ASSERT_FALSE(doc.is_discarded()) << entry.path();
            for (const auto& o : doc.value("objects", nlohmann::json::array()))
                untranslated(o, std::string(folder) + "/" + entry.path().stem().string(), problems);
        }
    std::string all;
    for (auto& p : problems) all += p + "\n";
    EXPECT_TRUE(problems.empty()) << all;
}

} // namespace
} // namespace orc
