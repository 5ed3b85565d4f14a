/*
 * Reads compound models from JSON into lists of placed, optionally coloured built-in shapes. A
 * lookup goes to the cache first; a new name is checked, its file read whole and handed to the
 * parser, and the result, good or failed, is stored under that name. Parsing is all or nothing:
 * the first bad part drops the whole model, with a message saying which part.
 */
#include "engine/render/ModelLibrary.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "engine/render/MeshBuilder.h"

namespace orc {

namespace {

// The length is checked before anything is written, so an array of the wrong size leaves the
// caller's defaults as they were; a non-number further in leaves the earlier slots overwritten.
bool readVec(const nlohmann::json& j, size_t n, float* out) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

} // namespace

std::optional<std::vector<ModelPart>> parseModel(const std::string& text, const std::string& where,
                                                 std::string& error) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("parts") || !doc["parts"].is_array()) {
        error = where + ": expected an object with a \"parts\" array";
        return std::nullopt;
    }
    std::vector<ModelPart> parts;
    for (size_t i = 0; i < doc["parts"].size(); ++i) {
        const auto& p = doc["parts"][i];
        const std::string at = where + ": parts[" + std::to_string(i) + "]";
        if (!p.is_object() || !p.contains("mesh") || !p["mesh"].is_string()) {
            error = at + ": needs a \"mesh\" name";
            return std::nullopt;
        }
        ModelPart part;
        part.mesh = p["mesh"].get<std::string>();
        if (!isPrimitiveName(part.mesh)) {
            error = at + ": unknown shape \"" + part.mesh + "\"";
            return std::nullopt;
        }
        float pos[3] = {0, 0, 0}, rot[3] = {0, 0, 0}, scl[3] = {1, 1, 1}, col[4] = {1, 1, 1, 1};
        if ((p.contains("position") && !readVec(p["position"], 3, pos)) ||
            (p.contains("rotation") && !readVec(p["rotation"], 3, rot)) ||
            (p.contains("scale") && !readVec(p["scale"], 3, scl))) {
            error = at + ": position, rotation and scale take three numbers";
            return std::nullopt;
        }
        if (p.contains("color")) {
            // Four numbers are tried first; three leave the alpha at its default, so [1, 0, 0]
            // gives red with alpha 1.
            if (!readVec(p["color"], 4, col) && !readVec(p["color"], 3, col)) {
                error = at + ": color takes [r, g, b] or [r, g, b, a]";
                return std::nullopt;
            }
            part.ownColor = true;
            part.color = Color(col[0], col[1], col[2], col[3]);
        }
        // Applied right to left: a part is scaled along its own axes, then turned, then moved, so
        // its position is neither scaled nor turned.
        part.local = glm::translate(Mat4(1.0f), Vec3(pos[0], pos[1], pos[2])) *
                     glm::mat4_cast(quatFromEuler(Vec3(rot[0], rot[1], rot[2]))) *
                     glm::scale(Mat4(1.0f), Vec3(scl[0], scl[1], scl[2]));
        parts.push_back(part);
    }
    return parts;
}

const std::vector<ModelPart>* ModelLibrary::find(const std::string& name, std::string& error) {
    auto it = cache_.find(name);
    if (it != cache_.end()) return it->second ? &*it->second : nullptr;
    std::optional<std::vector<ModelPart>> model;
    // A model name is a plain name, never a path.
    bool plain = !name.empty();
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) plain = false;
    const std::string file = dataDir_ + "/models/" + name + ".json";
    if (!plain) {
        error = "unknown mesh \"" + name + "\"";
    } else if (std::ifstream in(file); !in) {
        error = "unknown mesh \"" + name + "\" (no shape of that name and no " + file + ")";
    } else {
        std::stringstream ss;
        ss << in.rdbuf();
        model = parseModel(ss.str(), file, error);
    }
    // Failures are stored too, so the file is not opened again. Map entries stay put when others
    // are added, so the returned pointer lasts as long as the library.
    auto& slot = cache_[name];
    slot = std::move(model);
    return slot ? &*slot : nullptr;
}

} // namespace orc
