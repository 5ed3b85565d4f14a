#include "engine/render/MeshBuilder.h"

#include <cmath>

namespace orc {

namespace {

constexpr float kPi = 3.14159265358979f;

/// Adds a flat quad a-b-c-d (counter-clockwise seen from the side `n` points to).
void addQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n});
    m.vertices.push_back({b, n});
    m.vertices.push_back({c, n});
    m.vertices.push_back({d, n});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData cube() {
    MeshData m;
    const float h = 0.5f;
    addQuad(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
    addQuad(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
    addQuad(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
    addQuad(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
    addQuad(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
    addQuad(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
    return m;
}

MeshData sphere(int rings, int segments) {
    MeshData m;
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / rings;
        const float phi = v * kPi;
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / segments;
            const float th = u * 2.0f * kPi;
            const Vec3 n(std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th));
            m.vertices.push_back({n * 0.5f, n});
        }
    }
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = r * row + s, b = a + row, c = b + 1, d = a + 1;
            // Seen from outside, going round with increasing theta is clockwise about +y from
            // above, so the order a-d-c-b winds counter-clockwise on the outside.
            // The rows at the poles shrink to a point: one triangle per quad there.
            if (r > 0) m.indices.insert(m.indices.end(), {a, d, c});
            if (r < rings - 1) m.indices.insert(m.indices.end(), {a, c, b});
        }
    return m;
}

/// A cylinder (top radius `top`) or cone (top 0) of height 1 about the y axis, with caps.
MeshData lathe(float bottom, float top, int segments) {
    MeshData m;
    const float slope = bottom - top; // radius lost over the unit height
    for (int s = 0; s <= segments; ++s) {
        const float th = static_cast<float>(s) / segments * 2.0f * kPi;
        const Vec3 dir(std::cos(th), 0, std::sin(th));
        const Vec3 n = glm::normalize(Vec3(dir.x, slope, dir.z));
        m.vertices.push_back({dir * bottom + Vec3(0, -0.5f, 0), n});
        m.vertices.push_back({dir * top + Vec3(0, 0.5f, 0), n});
    }
    for (int s = 0; s < segments; ++s) {
        const uint32_t a = 2 * s, b = a + 1, c = a + 3, d = a + 2;
        if (top > 0.0f) m.indices.insert(m.indices.end(), {a, b, c}); // a cone's top edge is its tip
        m.indices.insert(m.indices.end(), {a, c, d});
    }
    auto cap = [&](float y, float radius, bool up) {
        if (radius <= 0.0f) return;
        const Vec3 n(0, up ? 1.0f : -1.0f, 0);
        const uint32_t centre = static_cast<uint32_t>(m.vertices.size());
        m.vertices.push_back({{0, y, 0}, n});
        for (int s = 0; s <= segments; ++s) {
            const float th = static_cast<float>(s) / segments * 2.0f * kPi;
            m.vertices.push_back({{std::cos(th) * radius, y, std::sin(th) * radius}, n});
        }
        for (int s = 0; s < segments; ++s) {
            const uint32_t p = centre + 1 + s, q = p + 1;
            if (up)
                m.indices.insert(m.indices.end(), {centre, q, p});
            else
                m.indices.insert(m.indices.end(), {centre, p, q});
        }
    };
    cap(0.5f, top, true);
    cap(-0.5f, bottom, false);
    return m;
}

} // namespace

/// Sides around a round shape at each level of detail, and the rings of a sphere from pole to
/// pole. The finest is the shapes' full detail; below it a sphere's rings are half its sides, so
/// that its outline strays as little up and down as round.
constexpr int kSides[kDetailLevels] = {24, 24, 16, 10, 8};
constexpr int kRings[kDetailLevels] = {16, 12, 8, 5, 4};

std::optional<Shape> shapeNamed(const std::string& name) {
    if (name == "cube") return Shape::Cube;
    if (name == "sphere") return Shape::Sphere;
    if (name == "cylinder") return Shape::Cylinder;
    if (name == "cone") return Shape::Cone;
    if (name == "plane") return Shape::Plane;
    if (name == "quad") return Shape::Quad;
    return std::nullopt;
}

bool isPrimitiveName(const std::string& name) { return shapeNamed(name).has_value(); }

int detailForDiameter(float pixels) {
    // A polygon of n sides round a circle of radius r strays r (1 - cos(pi / n)) inside it; keep
    // that under half a pixel.
    // (a sphere's rings, half as many, stray as much up and down).
    for (int level = kDetailLevels - 1; level > 0; --level)
        if (pixels * 0.5f * (1.0f - std::cos(kPi / static_cast<float>(kSides[level]))) <= 0.5f) return level;
    return 0;
}

MeshData buildShape(Shape shape, int detail) {
    const int d = detail < 0 ? 0 : (detail >= kDetailLevels ? kDetailLevels - 1 : detail);
    switch (shape) {
    case Shape::Cube: return cube();
    case Shape::Sphere: return sphere(kRings[d], kSides[d]);
    case Shape::Cylinder: return lathe(0.5f, 0.5f, kSides[d]);
    case Shape::Cone: return lathe(0.5f, 0.0f, kSides[d]);
    case Shape::Plane: {
        MeshData m;
        addQuad(m, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
        return m;
    }
    case Shape::Quad: {
        MeshData m;
        addQuad(m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, -1});
        return m;
    }
    }
    return cube();
}

std::optional<MeshData> buildPrimitive(const std::string& name) {
    if (auto shape = shapeNamed(name)) return buildShape(*shape, 0);
    return std::nullopt;
}

} // namespace orc
