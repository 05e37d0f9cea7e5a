#pragma once
// Small math helpers in the engine's conventions (degrees; Euler order Z, X, Y).
#include <algorithm>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <limits>

namespace eng::math {

glm::quat FromEuler(const glm::vec3& degrees);
// Angles in [0, 360).
glm::vec3 ToEuler(const glm::quat& q);
glm::quat AngleAxis(float degrees, const glm::vec3& axis);
// Rotation whose forward (Z) is along forward and whose up is as near to up as it can be.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
// Angle between two rotations in degrees.
float Angle(const glm::quat& a, const glm::quat& b);

// (v - a) / (b - a) clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float v);
// a + (b - a) * t with t clamped to [0, 1].
float Lerp(float a, float b, float t);
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);
float Clamp01(float v);
// Nearest integer, halves to the even neighbour.
int RoundToInt(float v);

// Counts that stop at the ends of a 32-bit integer instead of wrapping around.
constexpr int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}
constexpr int32_t SaturatingAdd(int32_t a, int32_t b) { return Saturate(int64_t{a} + b); }
constexpr int32_t SaturatingMultiply(int32_t a, int32_t b) { return Saturate(int64_t{a} * b); }

}  // namespace eng::math
