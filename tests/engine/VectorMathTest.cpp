/*
 * Checks vector and rotation helpers against values worked out by hand. Most tests run a table of
 * cases through one function and compare the result per component within a tolerance. Rotations
 * are judged mainly by where they send a known axis, which avoids depending on the sign of a
 * quaternion. Degenerate input, such as zero vectors, opposite directions and a zero time step, is
 * included where a plain formula would divide by zero.
 */
#include "engine/VectorMath.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vec3;
using engine::VectorMath;

::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f)
{
    // Components are compared one by one, so the tolerance is a limit per axis, not on the
    // distance between the points.
    if (glm::all(glm::epsilonEqual(actual, expected, tolerance))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

} // namespace

TEST(VectorMath, MoveTowardsStepsByAtMostMaxDeltaAndNeverOvershoots)
{
    struct Case {
        Vec3 from;
        Vec3 to;
        float maxDelta;
        Vec3 expected;
    };
    // (3, 4, 0) is 5 units away, so a step of 5 lands exactly on it and a step of 50 must stop
    // there. With equal points the distance is zero and there is no direction to normalise.
    const Case cases[] = {
        {Vec3(0), Vec3(10, 0, 0), 3.0f, Vec3(3, 0, 0)},
        {Vec3(0), Vec3(3, 4, 0), 5.0f, Vec3(3, 4, 0)},
        {Vec3(0), Vec3(3, 4, 0), 50.0f, Vec3(3, 4, 0)},
        {Vec3(1, 1, 1), Vec3(1, 1, 1), 1.0f, Vec3(1, 1, 1)},
        {Vec3(0), Vec3(0, 0, -4), 1.0f, Vec3(0, 0, -1)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(VectorMath::MoveTowards(c.from, c.to, c.maxDelta), c.expected));
    }
}

TEST(VectorMath, SlerpTurnsAlongTheGreatArcWithLinearLength)
{
    const float h = std::sqrt(0.5f);
    struct Case {
        Vec3 a;
        Vec3 b;
        float t;
        Vec3 expected;
    };
    // Direction and length are interpolated separately: halfway between length 1 on x and length 2
    // on z is length 1.5 at 45 degrees, so x and z are 1.5 * h, about 1.06. Values of t outside 0
    // to 1 are clamped. A zero vector has no direction, so the result takes the other one's: 0.25
    // * 4 = 1 along y.
    const Case cases[] = {
        {Vec3(1, 0, 0), Vec3(0, 0, 2), 0.5f, Vec3(1.5f * h, 0, 1.5f * h)},
        {Vec3(1, 0, 0), Vec3(0, 0, 2), 0.0f, Vec3(1, 0, 0)},
        {Vec3(1, 0, 0), Vec3(0, 0, 2), 1.0f, Vec3(0, 0, 2)},
        {Vec3(1, 0, 0), Vec3(0, 0, 2), 2.0f, Vec3(0, 0, 2)},
        {Vec3(1, 0, 0), Vec3(0, 0, 2), -1.0f, Vec3(1, 0, 0)},
        {Vec3(0, 2, 0), Vec3(0, 4, 0), 0.5f, Vec3(0, 3, 0)},
        {Vec3(0), Vec3(0, 4, 0), 0.25f, Vec3(0, 1, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(VectorMath::Slerp(c.a, c.b, c.t), c.expected)) << "t = " << c.t;
    }
}

TEST(VectorMath, SlerpBetweenOppositeDirectionsStillFollowsAnArc)
{
    // Many arcs join opposite directions, so the test accepts any midpoint that keeps length 2 and
    // is perpendicular to x. A straight blend would collapse to zero here.
    Vec3 half = VectorMath::Slerp(Vec3(2, 0, 0), Vec3(-2, 0, 0), 0.5f);
    EXPECT_NEAR(glm::length(half), 2.0f, 1e-4f);
    EXPECT_NEAR(half.x, 0.0f, 1e-4f);
}

TEST(VectorMath, SmoothDampApproachesTargetWithoutOvershootKeepingVelocity)
{
    // Passed by reference and updated by each call, so the same variable must be carried from
    // frame to frame.
    float velocity = 0.0f;
    float value = 0.0f;
    float previous = value;
    // 120 frames are 2 seconds, more than six times the smoothing time of 0.3, which is enough to
    // come within 0.05 of the target.
    for (int frame = 0; frame < 120; ++frame) {
        value = VectorMath::SmoothDamp(value, 10.0f, velocity, 0.3f, 1.0f / 60.0f);
        ASSERT_LE(value, 10.0f) << "overshoot on frame " << frame;
        ASSERT_GE(value, previous) << "moved back on frame " << frame;
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 0.05f);

    Vec3 v(0.0f);
    Vec3 p = VectorMath::SmoothDamp(Vec3(0), Vec3(1, 2, 3), v, 0.3f, 1.0f / 60.0f);
    EXPECT_GT(v.z, v.x) << "each axis keeps its own velocity";
    // A zero time step must leave the value where it is; dividing by that step unguarded would
    // give NaN.
    EXPECT_TRUE(Near(VectorMath::SmoothDamp(p, Vec3(1, 2, 3), v, 0.3f, 0.0f), p));
}

TEST(VectorMath, EulerAppliesZThenXThenY)
{
    struct Case {
        Vec3 degrees;
        Vec3 vector;
        Vec3 expected;
    };
    // The last two cases fix the order. For (0, 90, 90), Z turns +y to -x and Y then turns -x to
    // +z; with Y first, +y would stay put and end at -x.
    const Case cases[] = {
        {Vec3(0, 90, 0), Vec3(0, 0, 1), Vec3(1, 0, 0)},
        {Vec3(90, 0, 0), Vec3(0, 0, 1), Vec3(0, -1, 0)},
        {Vec3(0, 0, 90), Vec3(1, 0, 0), Vec3(0, 1, 0)},
        {Vec3(0, 90, 90), Vec3(0, 1, 0), Vec3(0, 0, 1)},
        {Vec3(90, 90, 0), Vec3(0, 1, 0), Vec3(1, 0, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(VectorMath::Euler(c.degrees) * c.vector, c.expected));
    }
}

TEST(VectorMath, EulerAnglesReadBackTheAnglesInZeroTo360)
{
    struct Case {
        Vec3 degrees;
        Vec3 expected;
    };
    // Negative angles come back a full turn higher, -20 as 340. At X = 90, Y and Z turn about the
    // same axis and cannot be told apart, so the whole turn is expected in Y with Z at 0.
    const Case cases[] = {
        {Vec3(30, 45, 60), Vec3(30, 45, 60)},   {Vec3(10, 200, 350), Vec3(10, 200, 350)},
        {Vec3(-20, -90, 0), Vec3(340, 270, 0)}, {Vec3(0, 0, 0), Vec3(0, 0, 0)},
        {Vec3(90, 30, 0), Vec3(90, 30, 0)},
    };
    for (const Case& c : cases) {
        Vec3 back = VectorMath::EulerAngles(VectorMath::Euler(c.degrees));
        // The tolerance is in degrees and the comparison does not wrap: 359.9999 would not match
        // 0.
        EXPECT_TRUE(Near(back, c.expected, 1e-3f));
    }
}

TEST(VectorMath, LookRotationPointsForwardAlongDirectionAndKeepsUp)
{
    engine::Quat q = VectorMath::LookRotation(Vec3(5, 0, 0));
    EXPECT_TRUE(Near(q * Vec3(0, 0, 1), Vec3(1, 0, 0)));
    EXPECT_TRUE(Near(q * Vec3(0, 1, 0), Vec3(0, 1, 0)));

    // Looking straight up is parallel to the usual up vector, so no sideways axis follows from the
    // two; only the forward direction is checked.
    engine::Quat up = VectorMath::LookRotation(Vec3(0, 3, 0));
    EXPECT_TRUE(Near(up * Vec3(0, 0, 1), Vec3(0, 1, 0)));
    // A zero direction cannot be normalised and has to leave forward on +z.
    EXPECT_TRUE(Near(VectorMath::LookRotation(Vec3(0)) * Vec3(0, 0, 1), Vec3(0, 0, 1)));
}

TEST(VectorMath, CatmullRomRunsFromTheSecondPointToTheThirdShapedByTheOuterOnes)
{
    const Vec3 p0(0.0f, 0.0f, 0.0f);
    const Vec3 p1(1.0f, 0.0f, 0.0f);
    const Vec3 p2(2.0f, 1.0f, 0.0f);
    const Vec3 p3(3.0f, 3.0f, 0.0f);
    struct Case {
        float t;
        Vec3 expected;
    };
    // At t = 0.5 the weights are -1, 9, 9 and -1 sixteenths, so y is (9 * 1 - 3) / 16 = 0.375,
    // where a straight line would give 0.5.
    const Case cases[] = {
        {0.0f, p1},
        {1.0f, p2},
        {0.5f, Vec3(1.5f, 0.375f, 0.0f)},
        {0.25f, Vec3(1.25f, 0.15625f, 0.0f)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(VectorMath::CatmullRom(p0, p1, p2, p3, c.t), c.expected)) << "t = " << c.t;
    }
    // Exact equality, not Near: neighbouring segments share these points and must meet without a
    // gap.
    EXPECT_EQ(VectorMath::CatmullRom(p0, p1, p2, p3, 0.0f), p1) << "exactly on the point at t = 0";
    EXPECT_EQ(VectorMath::CatmullRom(p0, p1, p2, p3, 1.0f), p2) << "exactly on the point at t = 1";
}
