#pragma once
// The built-in shapes as triangle lists, made in code so that no model files ship with the game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace orc {

/// One vertex of a lit mesh.
struct MeshVertex {
    Vec3 position; ///< Local position.
    Vec3 normal;   ///< Unit outward normal.
};

/// A triangle list; each triangle winds counter-clockwise seen from outside (right-hand rule
/// around the outward normal).
struct MeshData {
    std::vector<MeshVertex> vertices; ///< Shared by the triangles.
    std::vector<uint32_t> indices;    ///< Three per triangle.
};

/// The built-in shapes.
enum class Shape : uint8_t { Cube, Sphere, Cylinder, Cone, Plane, Quad };

/// Round shapes come in this many levels of detail: 0 is the finest (24 sides round, a sphere
/// 16 rings from pole to pole), then 24, 16, 10 and 8 sides with half as many rings.
inline constexpr int kDetailLevels = 5;

/// The shape of a name `buildPrimitive` knows; none for any other.
std::optional<Shape> shapeNamed(const std::string& name);

/// A shape at a level of detail (clamped to 0..kDetailLevels-1; shapes with flat sides only
/// have one).
MeshData buildShape(Shape shape, int detail);

/// The coarsest level of detail whose outline stays within about half a pixel of a true
/// circle for a round shape `pixels` across on the screen.
int detailForDiameter(float pixels);

/// The shapes, each about one unit big and centred on the object:
/// "cube" 1x1x1; "sphere" diameter 1; "cylinder" and "cone" diameter 1, height 1, axis y;
/// "plane" 1x1 on the xz plane facing up; "quad" 1x1 on the xy plane facing -z (towards a
/// camera that looks along +z at it). None for any other name.
/// They are drawn at the finest level of detail.
std::optional<MeshData> buildPrimitive(const std::string& name);

/// True for the names `buildPrimitive` knows.
bool isPrimitiveName(const std::string& name);

} // namespace orc
