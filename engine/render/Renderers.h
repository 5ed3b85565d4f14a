#pragma once
// What the renderer draws: meshes, sprites and 3D texts. Data only; a backend draws them.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace orc {

/// A lit mesh: "cube", "sphere", "cylinder", "cone", "plane", "quad", or a compound model name.
class MeshRenderer : public Component {
public:
    std::string mesh = "cube";           ///< Shape or model name.
    Color color{1.0f, 1.0f, 1.0f, 1.0f}; ///< Material colour; alpha below 1 is see-through.
    bool floor = false; ///< A surface things stand on: drawn with a faint checker, blob shadows fall on it.
    static void declare(TypeBuilder<MeshRenderer>& b);
};

/// A flat picture facing the object's forward axis: a shape ("square", "circle", "ring",
/// "rounded") or an image file of data/sprites.
class SpriteRenderer : public Component {
public:
    std::string sprite = "square";       ///< Shape or image name.
    Color color{1.0f, 1.0f, 1.0f, 1.0f}; ///< Tint and alpha.
    Vec2 size{1.0f, 1.0f};               ///< Width and height in local units.
    static void declare(TypeBuilder<SpriteRenderer>& b);
};

/// A text in the world, drawn with the game's font.
class TextMesh : public Component {
public:
    std::string text;                     ///< UTF-8; "\n" breaks lines.
    float size = 0.5f;                    ///< Line height in local units.
    Color color{1.0f, 1.0f, 1.0f, 1.0f};  ///< Text colour.
    std::string anchor = "middle_center"; ///< "upper_left" .. "lower_right": the point placed at the object.
    Color outline{
        0.0f, 0.0f, 0.0f,
        0.45f}; ///< Soft edge around the letters that keeps them readable on any background; alpha 0 for none.
    float offsetZ = 0.0f; ///< Depth offset along the object's z, so a text can sit just in front of its backing.
    static void declare(TypeBuilder<TextMesh>& b);
};

} // namespace orc
