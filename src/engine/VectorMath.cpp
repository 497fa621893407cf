/*
 * Implements the interpolation, damping and rotation helpers as stateless functions over GLM
 * types. The only value carried from call to call is the velocity that the caller of SmoothDamp
 * owns. Degenerate input, such as zero lengths, parallel directions or rounding past 1, is caught
 * before it reaches a division, a normalize or an acos.
 */
#include "engine/VectorMath.h"

#include <glm/gtx/norm.hpp>
#include <glm/gtx/spline.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

float VectorMath::Distance(const Vec3& a, const Vec3& b) { return glm::length(b - a); }

Vec3 VectorMath::MoveTowards(const Vec3& current, const Vec3& target, float maxDelta)
{
    Vec3 delta = target - current;
    float distance = glm::length(delta);
    // The zero test matters when maxDelta is negative: equal points would otherwise go on to
    // divide by a zero distance.
    if (distance <= maxDelta || distance == 0.0f) {
        return target;
    }
    return current + delta / distance * maxDelta;
}

Vec3 VectorMath::Lerp(const Vec3& a, const Vec3& b, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}

Vec3 VectorMath::Slerp(const Vec3& a, const Vec3& b, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    float lengthA = glm::length(a);
    float lengthB = glm::length(b);
    // A vector of almost no length has no direction to turn, so the path falls back to a straight
    // line.
    if (lengthA < 1e-6f || lengthB < 1e-6f) {
        return Lerp(a, b, t);
    }
    Vec3 dirA = a / lengthA;
    Vec3 dirB = b / lengthB;
    // Rounding can bring the dot product of two unit vectors just above 1, for which acos returns
    // NaN.
    float cosAngle = std::clamp(glm::dot(dirA, dirB), -1.0f, 1.0f);
    float angle = std::acos(cosAngle);
    float length = lengthA + (lengthB - lengthA) * t;
    // Nearly equal directions give a cross product too short for a dependable axis; blending them
    // linearly is indistinguishable at this angle.
    if (angle < 1e-5f) {
        return glm::normalize(Lerp(dirA, dirB, t)) * length;
    }
    Vec3 axis = glm::cross(dirA, dirB);
    if (glm::length2(axis) < 1e-10f) {
        // Opposite directions: any perpendicular axis gives a great arc.
        axis = glm::cross(dirA, std::fabs(dirA.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0));
    }
    Quat turn = glm::angleAxis(angle * t, glm::normalize(axis));
    return (turn * dirA) * length;
}

float VectorMath::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime)
{
    // Keeps the division below finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step has passed the target, seen from the side it started on. The value then
    // lands exactly on the target and the velocity becomes zero, so the spring does not swing
    // back.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = deltaTime > 0.0f ? (output - target) / deltaTime : 0.0f;
    }
    return output;
}

Vec3 VectorMath::SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                            float deltaTime)
{
    return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime),
            SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime),
            SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime)};
}

Quat VectorMath::Euler(const Vec3& degrees)
{
    Vec3 r = glm::radians(degrees);
    Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    // The rightmost factor turns a vector first; EulerAngles relies on this exact order.
    return qy * qx * qz;
}

Vec3 VectorMath::EulerAngles(const Quat& q)
{
    // Inverse of Euler(): Y * X * Z order.
    Mat4 m = glm::mat4_cast(q);
    // GLM indexes the column first, so m[2][1] is row 1 of the third column, which holds -sin(x)
    // for this order.
    float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    // atan2 rather than asin: asin loses most of its precision next to +-90 degrees.
    float x = std::atan2(sinX, std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1]));
    float y = 0.0f;
    float z = 0.0f;
    // Near +-90 degrees of x, the y and z turns share one axis and cannot be told apart; z stays 0
    // and y takes the whole turn.
    if (std::fabs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
    }
    Vec3 degrees = glm::degrees(Vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // Brings negative angles into the 0 to 360 range: -90 becomes 270.
        if (degrees[i] < 0.0f) {
            degrees[i] += 360.0f;
        }
    }
    return degrees;
}

Quat VectorMath::LookRotation(const Vec3& direction)
{
    if (glm::length2(direction) < 1e-12f) {
        return Quat(1, 0, 0, 0);
    }
    Vec3 forward = glm::normalize(direction);
    Vec3 up(0, 1, 0);
    // Looking almost straight up or down makes the cross product with +y vanish, so +z serves as
    // the up hint.
    if (std::fabs(glm::dot(forward, up)) > 0.9999f) {
        up = Vec3(0, 0, 1);
    }
    Vec3 right = glm::normalize(glm::cross(up, forward));
    Vec3 trueUp = glm::cross(forward, right);
    glm::mat3 basis(right, trueUp, forward);
    return glm::quat_cast(basis);
}

Vec3 VectorMath::CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t)
{
    return glm::catmullRom(p0, p1, p2, p3, t);
}

} // namespace engine
