/*
 * Checks how a follower moves along a path, stops at its ends and is placed in the world. The
 * fixture sets up a straight-sided path of length 7 and a cart that follows it; tests set speed,
 * direction or position, run frames and compare the fraction travelled and the world position. A
 * second, parameterised suite disturbs a follower already at rest and expects it back in place one
 * frame later. The final test builds a follower from template data instead.
 */
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/SplineFollower.h"
#include "engine/SplinePath.h"

#include "support/EngineTest.h"

#include <glm/gtc/epsilon.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <tuple>

namespace {

using engine::FollowDirection;
using engine::SplineFollower;
using engine::SplinePath;
using engine::Vec3;
using GameObjectPtr = engine::GameObject*;

class SplineFollowerTest : public EngineTest {
protected:
    SplineFollowerTest()
    {
        GameObject* line = GetScene().CreateObject("Line");
        line->GetTransform().SetPosition(Vec3(0.0f, 1.0f, 0.0f));
        path = line->AddComponent<SplinePath>();
        path->SetSmooth(false);
        // Points are local to the path object, which stands at y = 1, so expected world positions
        // carry that extra 1. The sides are 3 and 4 long.
        path->SetPoints({Vec3(0.0f), Vec3(3.0f, 0.0f, 0.0f), Vec3(3.0f, 0.0f, 4.0f)});
        follower = GetScene().CreateObject("Cart")->AddComponent<SplineFollower>();
        follower->SetPath(path);
    }
    using GameObject = engine::GameObject;

    SplinePath* path = nullptr;
    SplineFollower* follower = nullptr;
};

TEST_F(SplineFollowerTest, FollowerMovingTowardAnEndRestsExactlyOnIt)
{
    struct Case {
        FollowDirection direction;
        double start;
        float speed;
        float dt;
        double end;
    };
    // Three seconds are more than enough to arrive: the slowest case covers 12 units of a path of
    // 7. The last case moves forward at a negative speed and so ends at the start.
    const Case cases[] = {
        {FollowDirection::Forward, 0.0, 5.0f, 1.0f / 60.0f, 1.0},
        {FollowDirection::Forward, 0.5, 7.3f, 1.0f / 30.0f, 1.0},
        {FollowDirection::Backward, 1.0, 5.0f, 1.0f / 60.0f, 0.0},
        {FollowDirection::Backward, 0.3, 6.0f, 1.0f / 30.0f, 0.0},
        {FollowDirection::Forward, 1.0, -4.0f, 1.0f / 60.0f, 0.0},
    };
    for (const Case& c : cases) {
        follower->SetDirection(c.direction);
        follower->SetFollowSpeed(c.speed);
        // The callback is set after this jump, so the count starts with the movement itself.
        follower->SetPercent(c.start);
        int arrivals = 0;
        follower->SetOnEndReached([&arrivals] { ++arrivals; });
        RunSeconds(3.0f, c.dt);
        // Compared exactly: the follower has to be set onto the end, not stop close to it. The
        // many frames at rest afterwards must not report further arrivals.
        EXPECT_EQ(follower->Percent(), c.end) << "start " << c.start << " speed " << c.speed;
        EXPECT_EQ(arrivals, 1) << "start " << c.start;
        Vec3 endPoint = c.end == 1.0 ? Vec3(3.0f, 1.0f, 4.0f) : Vec3(0.0f, 1.0f, 0.0f);
        EXPECT_EQ(follower->transform().Position(), endPoint);
        // The callback refers to the local `arrivals`, so it is removed before that variable goes
        // out of scope.
        follower->SetOnEndReached({});
    }
}

TEST_F(SplineFollowerTest, PlacesByDistanceAndFractionInWorldSpace)
{
    EXPECT_FLOAT_EQ(path->Length(), 7.0f);
    EXPECT_FLOAT_EQ(follower->GetPathLength(), 7.0f);
    // The order of the two fractions does not matter; half the path is 3.5 either way.
    EXPECT_FLOAT_EQ(follower->GetPathLength(1.0, 0.5), 3.5f);

    // 5 units are the first side of 3 plus 2 along the second, hence (3, 1, 2).
    follower->SetDistance(5.0f);
    EXPECT_NEAR(follower->Percent(), 5.0 / 7.0, 1e-9);
    EXPECT_NEAR(glm::distance(follower->transform().Position(), Vec3(3.0f, 1.0f, 2.0f)), 0.0f, 1e-5f);

    // Distances at or beyond an end give exactly 0 or 1, with nothing left over from the division.
    follower->SetDistance(follower->GetPathLength());
    EXPECT_EQ(follower->Percent(), 1.0);
    follower->SetDistance(-1.0f);
    EXPECT_EQ(follower->Percent(), 0.0);

    path->transform().SetLocalScale(Vec3(2.0f));
    EXPECT_FLOAT_EQ(path->Length(), 14.0f) << "the length follows the object's scale";
}

TEST_F(SplineFollowerTest, StoppedFollowerStaysAndSmoothPathPassesThroughItsPoints)
{
    follower->SetPercent(0.5);
    follower->SetFollow(false);
    Run(30);
    EXPECT_EQ(follower->Percent(), 0.5);

    path->SetSmooth(true);
    // A curve through the same three points cannot be shorter than the straight sides between
    // them; the margin covers sampling and rounding.
    EXPECT_GT(path->Length(), 7.0f - 1e-3f);
    EXPECT_EQ(path->Evaluate(0.0), Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(path->Evaluate(1.0), Vec3(3.0f, 1.0f, 4.0f));
}

/// Something that changes where a follower resting at the end of its path belongs (or
/// moves it off its place), and where it must stand after the next frame.
struct RestCase {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture and get what they change as
    // arguments.
    void (*change)(SplinePath& path, GameObjectPtr cart, GameObjectPtr holder);
    Vec3 expected;
};

class RestingFollowerTest : public SplineFollowerTest, public ::testing::WithParamInterface<std::tuple<RestCase, float>> {};

TEST_P(RestingFollowerTest, FollowerAtRestIsPlacedAgainWhenItsPlaceChanges)
{
    const auto& [restCase, dt] = GetParam();
    GameObject* holder = GetScene().CreateObject("Holder");
    holder->GetTransform().SetPosition(Vec3(10.0f, 0.0f, 0.0f));
    GameObject* cart = &follower->gameObject();
    cart->GetTransform().SetParent(&holder->GetTransform());
    // A single frame at 1/60 s covers 16.7 units, more than the whole path, so three frames surely
    // leave the cart at rest.
    follower->SetFollowSpeed(1000.0f);
    Run(3, dt);
    ASSERT_EQ(follower->Percent(), 1.0);
    EXPECT_EQ(cart->GetTransform().Position(), Vec3(3.0f, 1.0f, 4.0f));

    restCase.change(*path, cart, holder);
    Run(1, dt);
    EXPECT_EQ(follower->Percent(), 1.0);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(cart->GetTransform().Position(), restCase.expected, 1e-5f)))
        << restCase.name << ": " << cart->GetTransform().Position().x << ", " << cart->GetTransform().Position().y
        << ", " << cart->GetTransform().Position().z;
    // Further frames at rest must not let the cart drift from its place.
    Run(2, dt);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(cart->GetTransform().Position(), restCase.expected, 1e-5f))) << restCase.name;
}

// The cart rests at local (-7, 1, 4) under a holder at x = 10. Moving the holder to 20 would carry
// it to (13, 1, 4), and dropping the parent with local values kept would put it at (-7, 1, 4);
// both times it must return to the path's end. Only the two changes to the path itself move the
// expected point.
const RestCase REST_CASES[] = {
    {"nothing", [](SplinePath&, GameObjectPtr, GameObjectPtr) {}, Vec3(3.0f, 1.0f, 4.0f)},
    {"path moved", [](SplinePath& p, GameObjectPtr, GameObjectPtr) { p.transform().SetPosition(Vec3(0.0f, 2.0f, 0.0f)); },
     Vec3(3.0f, 2.0f, 4.0f)},
    {"path points changed",
     [](SplinePath& p, GameObjectPtr, GameObjectPtr) { p.SetPoints({Vec3(0.0f), Vec3(0.0f, 0.0f, 5.0f)}); },
     Vec3(0.0f, 1.0f, 5.0f)},
    {"cart's parent moved",
     [](SplinePath&, GameObjectPtr, GameObjectPtr h) { h->GetTransform().SetPosition(Vec3(20.0f, 0.0f, 0.0f)); },
     Vec3(3.0f, 1.0f, 4.0f)},
    {"cart moved by another",
     [](SplinePath&, GameObjectPtr c, GameObjectPtr) { c->GetTransform().SetLocalPosition(Vec3(0.0f)); },
     Vec3(3.0f, 1.0f, 4.0f)},
    {"cart put under no parent",
     [](SplinePath&, GameObjectPtr c, GameObjectPtr) { c->GetTransform().SetParent(nullptr, false); },
     Vec3(3.0f, 1.0f, 4.0f)},
};

INSTANTIATE_TEST_SUITE_P(Changes, RestingFollowerTest,
                         ::testing::Combine(::testing::ValuesIn(REST_CASES),
                                            ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f)),
                         [](const auto& testInfo) {
                             std::string name = std::get<0>(testInfo.param).name;
                             // Test names may hold only letters, digits and underscores, so
                             // "cart's parent moved" becomes "carts_parent_moved". The suffix
                             // keeps the two frame times apart, with 0.02 lying between 1/60 and
                             // 1/30.
                             std::replace(name.begin(), name.end(), ' ', '_');
                             std::erase(name, '\'');
                             return name + (std::get<1>(testInfo.param) > 0.02f ? "_at30" : "_at60");
                         });

TEST_F(SplineFollowerTest, AuthoredFollowerFindsItsPathByScenePath)
{
    nlohmann::json node = {
        {"name", "Horse"},
        {"components",
         {{{"type", "SplineFollower"}, {"path", "Line"}, {"speed", 100.0}, {"direction", "backward"},
           {"startPercent", 1.0}}}}};
    engine::Prefab prefab("Horse", "Horse", node);
    GameObject* horse = GetScene().Instantiate(&prefab);
    auto* authored = horse->GetComponent<SplineFollower>();
    ASSERT_NE(authored, nullptr);
    // The path is given by name only and has to be resolved by the end of the first frame.
    Run(1);
    EXPECT_EQ(authored->Path(), path);
    // Ten frames at 1/60 s and speed 100 cover 16.7 units, enough to run the 7 units back to the
    // start.
    Run(10);
    EXPECT_EQ(authored->Percent(), 0.0);
    EXPECT_EQ(horse->GetTransform().Position(), Vec3(0.0f, 1.0f, 0.0f));
}

} // namespace
