#pragma once
// Vector maths shared by the whole engine, and the engine's angle convention.
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace orc {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
/// A colour: red, green, blue, alpha, each 0..1.
using Color = glm::vec4;

/// Rotation from Euler angles in degrees, applied z first, then x, then y.
Quat quatFromEuler(const Vec3& degrees);
/// Euler angles in degrees of a rotation, each in [0, 360).
Vec3 eulerFromQuat(const Quat& q);
/// An angle in degrees brought into [0, 360).
float wrapDegrees(float degrees);
/// The rotation whose forward axis (+z) points along `direction`, with world up as the up
/// reference. A zero direction gives `fallback`; never a non-finite value.
Quat lookRotation(const Vec3& direction, const Quat& fallback);
/// A float rounded to the shortest decimal that reads back as the same float (for dumps).
double shortFloat(float value);
/// The fewest digits that read back as `value` ("0.1", "50", "1e+20"), as std::to_chars writes them.
std::string shortestText(float value);

} // namespace orc
