#pragma once
// What a frame draws, as plain data: built from the scene with no GPU (RenderListBuilder) and
// handed to a backend that only draws it (engine/render/gl). Cleared and refilled each frame;
// the vectors keep their memory, so a steady frame allocates nothing.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshBuilder.h"

namespace orc {

struct Image;

/// A built-in shape at a level of detail, as one small number: shape * kDetailLevels + detail.
using MeshId = uint8_t;
inline MeshId meshId(Shape shape, int detail) {
    return static_cast<MeshId>(static_cast<int>(shape) * kDetailLevels + detail);
}
inline Shape meshShape(MeshId id) { return static_cast<Shape>(id / kDetailLevels); }
inline int meshDetail(MeshId id) { return id % kDetailLevels; }

/// One lit mesh instance.
struct MeshDraw {
    Mat4 model{1.0f};   ///< Local to world.
    Color color{1.0f};  ///< Alpha below 1 is see-through.
    MeshId mesh = 0;    ///< What to draw.
    bool floor = false; ///< Drawn with the floor's checker.
    float depth = 0.0f; ///< Along the camera's view.
};

/// How a flat picture is filled.
enum class SpriteShape : uint8_t { Square, Circle, Ring, Rounded, Image, Blob };

/// A flat picture: a `size` big rectangle centred on the origin of `model`'s xy plane.
struct SpriteDraw {
    Mat4 model{1.0f};  ///< Local to world (or to screen pixels in a screen pass).
    Vec2 size{1.0f};   ///< Width and height in local units.
    Color color{1.0f}; ///< Tint and alpha.
    SpriteShape shape = SpriteShape::Square;
    const Image* image = nullptr; ///< The picture of an image sprite.
};

/// Floats per text vertex: position x, y, z (world, or screen pixels), atlas u, v, the
/// letters' colour and the outline's colour.
inline constexpr int kTextVertexFloats = 13;

/// A text: glyph quads of the shared glyph atlas, placed and coloured, in the list's
/// `textVertices`. The texts of a layer lie there in drawing order, so a run is one call.
struct TextDraw {
    uint32_t first = 0; ///< First vertex.
    uint32_t count = 0; ///< Vertices, six a glyph.
};

/// One thing of a layer, in drawing order.
struct LayerItem {
    enum Kind : uint8_t { Mesh, Sprite, Text } kind = Mesh;
    uint32_t index = 0; ///< Into the layer's vector of that kind.
    float depth = 0.0f; ///< Along the camera's view (see-through things go farthest first).
};

/// Things drawn in a given order with blending and without writing depth.
struct DrawLayer {
    std::vector<MeshDraw> meshes;
    std::vector<SpriteDraw> sprites;
    std::vector<TextDraw> texts;
    std::vector<LayerItem> order; ///< What to draw, first to last.
    void clear() {
        meshes.clear();
        sprites.clear();
        texts.clear();
        order.clear();
    }
    void add(const MeshDraw& m) {
        order.push_back({LayerItem::Mesh, static_cast<uint32_t>(meshes.size()), m.depth});
        meshes.push_back(m);
    }
    void add(const SpriteDraw& s, float depth = 0.0f) {
        order.push_back({LayerItem::Sprite, static_cast<uint32_t>(sprites.size()), depth});
        sprites.push_back(s);
    }
    void add(const TextDraw& t, float depth = 0.0f) {
        order.push_back({LayerItem::Text, static_cast<uint32_t>(texts.size()), depth});
        texts.push_back(t);
    }
};

/// What one camera draws, over what the cameras before it drew.
struct CameraPass {
    Mat4 viewProj{1.0f};             ///< World to clip space.
    Vec3 eye{0.0f};                  ///< The camera's world position.
    Color clearColor{0.0f};          ///< Background (the first pass clears to it) and haze colour.
    float far = 1000.0f;             ///< Far clip distance: the haze ends before it.
    std::vector<MeshDraw> opaque;    ///< Solid meshes, grouped by mesh.
    std::vector<SpriteDraw> shadows; ///< Blobs on the floors, after the solid meshes.
    DrawLayer blended;               ///< See-through meshes, sprites and texts, farthest first.
};

/// A frame.
struct RenderList {
    std::vector<CameraPass> passes;  ///< In camera depth order; none: a plain dark screen.
    size_t passCount = 0;            ///< Passes in use (the rest keep their memory for later frames).
    DrawLayer screen;                ///< Over everything, in view pixels, y from the top (joysticks, adverts).
    std::vector<float> textVertices; ///< Every text of the frame, kTextVertexFloats a vertex.
    Vec2 view{1.0f};                 ///< The view's size in pixels.

    /// Empties the list, keeping the memory.
    void clear() {
        for (size_t i = 0; i < passCount; ++i) {
            passes[i].opaque.clear();
            passes[i].shadows.clear();
            passes[i].blended.clear();
        }
        passCount = 0;
        screen.clear();
        textVertices.clear();
    }
    /// A new pass at the end.
    CameraPass& addPass() {
        if (passCount == passes.size()) passes.emplace_back();
        return passes[passCount++];
    }
};

} // namespace orc
