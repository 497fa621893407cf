#pragma once
// Vector helpers the game's movement relies on, written once on top of GLM.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

class VectorMath {
public:
    static float Distance(const Vec3& a, const Vec3& b);
    /// Moves `current` toward `target` by at most `maxDelta`; never overshoots.
    static Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
    /// Spherical interpolation of positions as vectors from the origin: direction along
    /// the great arc, length linear; t is clamped to 0..1.
    static Vec3 Slerp(const Vec3& a, const Vec3& b, float t);
    static Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
    /// Critically damped spring toward `target`; `velocity` is kept between calls.
    static Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                           float deltaTime);
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
    /// Rotation from Euler angles in degrees, applied Z, then X, then Y.
    static Quat Euler(const Vec3& degrees);
    static Vec3 EulerAngles(const Quat& rotation);
    /// Rotation whose forward (+z) looks along `direction`, with +y up.
    static Quat LookRotation(const Vec3& direction);
    /// Uniform Catmull-Rom curve between p1 (t = 0) and p2 (t = 1), shaped by p0 and p3;
    /// the one curve formula of every spline and flight arc.
    static Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t);
};

} // namespace engine
