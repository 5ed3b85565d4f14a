#pragma once
// Compound models: a few built-in shapes put together, described in data/models/NAME.json.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace orc {

/// One shape of a compound model, placed in the model's own space.
struct ModelPart {
    std::string mesh;      ///< A built-in shape name.
    Mat4 local{1.0f};      ///< Placement in the model.
    bool ownColor = false; ///< True: `color` replaces the renderer's colour (its alpha still applies).
    Color color{1.0f};     ///< The part's colour when `ownColor`.
};

/// Reads a model from text: {"parts": [{"mesh": "cube", "position": [x, y, z], "rotation":
/// [x, y, z] (degrees), "scale": [x, y, z], "color": [r, g, b, a]}, ...]}. Only "mesh" is
/// needed. The message naming `where` and the place on failure.
std::optional<std::vector<ModelPart>> parseModel(const std::string& text, const std::string& where, std::string& error);

/// Models of a data folder, read on first use and kept.
class ModelLibrary {
public:
    explicit ModelLibrary(std::string dataDir) : dataDir_(std::move(dataDir)) {}
    /// The parts of model `name`; null when there is no such model (with a line in `error` the
    /// first time only).
    const std::vector<ModelPart>* find(const std::string& name, std::string& error);

private:
    std::string dataDir_;                                                ///< Holds models/.
    std::map<std::string, std::optional<std::vector<ModelPart>>> cache_; ///< Tried names; none for a failed one.
};

} // namespace orc
