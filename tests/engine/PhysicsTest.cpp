#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Scene.h"

#include "support/EngineTest.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::Collider;
using engine::ColliderShape;
using engine::GameObject;
using engine::Vec3;

/// Notes the object name of every collider it is told about.
class EnterLog : public engine::Component {
public:
    void OnTriggerEnter(Collider& other) override { entered.push_back(other.gameObject().Name()); }
    std::vector<std::string> entered;
};

class PhysicsTest : public EngineTest {
protected:
    /// An object at x with a unit collider and an EnterLog.
    GameObject* Make(const std::string& name, float x, bool trigger, ColliderShape shape = ColliderShape::Box)
    {
        GameObject* object = GetScene().CreateObject(name);
        object->GetTransform().SetPosition(Vec3(x, 0.0f, 0.0f));
        auto* collider = object->AddComponent<Collider>();
        collider->SetShape(shape);
        collider->SetTrigger(trigger);
        logs[name] = object->AddComponent<EnterLog>();
        return object;
    }

    std::map<std::string, EnterLog*> logs;
};

TEST_F(PhysicsTest, TriggerReportsOneEnterPerNewOverlapToBothObjects)
{
    GameObject* gate = Make("Gate", 0.0f, true);
    GameObject* cart = Make("Cart", 5.0f, false, ColliderShape::Sphere);
    Run(1);
    EXPECT_TRUE(logs["Gate"]->entered.empty());

    cart->GetTransform().SetPosition(Vec3(0.6f, 0.0f, 0.0f));
    Run(5);
    EXPECT_EQ(logs["Gate"]->entered, std::vector<std::string>{"Cart"});
    EXPECT_EQ(logs["Cart"]->entered, std::vector<std::string>{"Gate"});

    cart->GetTransform().SetPosition(Vec3(3.0f, 0.0f, 0.0f));
    Run(1);
    cart->GetTransform().SetPosition(Vec3(0.0f, 0.0f, 0.0f));
    Run(3);
    EXPECT_EQ(logs["Gate"]->entered.size(), 2u) << "an overlap that ends and begins again reports again";
    (void)gate;
}

TEST_F(PhysicsTest, ReactivatedObjectReportsAgainOnItsNextOverlap)
{
    Make("Floor", 0.0f, true);
    GameObject* horse = Make("Horse", 0.0f, true);
    Run(2);
    ASSERT_EQ(logs["Floor"]->entered.size(), 1u);

    // Switched off and on between two steps, still overlapping.
    horse->SetActive(false);
    horse->SetActive(true);
    Run(2);
    EXPECT_EQ(logs["Floor"]->entered.size(), 2u);

    // Off for a frame: its overlap is forgotten and reported when it is back.
    horse->SetActive(false);
    Run(2);
    EXPECT_EQ(logs["Floor"]->entered.size(), 2u) << "an inactive collider reports nothing";
    horse->SetActive(true);
    Run(2);
    EXPECT_EQ(logs["Floor"]->entered.size(), 3u);
}

TEST_F(PhysicsTest, TwoSolidCollidersAndAnInactiveParentReportNothing)
{
    Make("A", 0.0f, false);
    Make("B", 0.2f, false);
    GameObject* parent = GetScene().CreateObject("Parent");
    GameObject* hidden = Make("Hidden", 0.0f, true);
    hidden->GetTransform().SetParent(&parent->GetTransform());
    parent->SetActive(false);
    Run(2);
    EXPECT_TRUE(logs["A"]->entered.empty());
    EXPECT_TRUE(logs["Hidden"]->entered.empty());

    parent->SetActive(true);
    Run(1);
    EXPECT_EQ(logs["Hidden"]->entered, (std::vector<std::string>{"A", "B"}));
}

TEST_F(PhysicsTest, ScaledAndRotatedVolumesFollowTheTransform)
{
    Make("Trigger", 0.0f, true);
    GameObject* rod = Make("Rod", 2.3f, false);
    rod->GetComponent<Collider>()->SetSize(Vec3(4.0f, 0.2f, 0.2f));
    rod->GetTransform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, 90.0f));
    Run(1);
    EXPECT_TRUE(logs["Trigger"]->entered.empty()) << "upright, the rod is 1.8 away; lying down it reaches 0.3";
    rod->GetTransform().SetLocalEulerAngles(Vec3(0.0f));
    Run(1);
    EXPECT_EQ(logs["Trigger"]->entered.size(), 1u);

    GameObject* ball = Make("Ball", -4.0f, false, ColliderShape::Sphere);
    ball->GetTransform().SetLocalScale(Vec3(1.0f, 8.0f, 1.0f)); // radius 0.5 x 8 reaches x = 0
    Run(1);
    EXPECT_EQ(logs["Ball"]->entered, std::vector<std::string>{"Trigger"});
}

TEST_F(PhysicsTest, RaycastFindsTheNearestActiveCollider)
{
    Make("Far", 10.0f, false);
    Make("Near", 4.0f, true, ColliderShape::Sphere);
    GameObject* off = Make("Off", 2.0f, false);
    off->SetActive(false);

    auto hit = Eng().GetPhysics().Raycast(Vec3(0.0f), Vec3(2.0f, 0.0f, 0.0f));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().Name(), "Near");
    EXPECT_NEAR(hit->distance, 3.5f, 1e-4f);
    EXPECT_NEAR(hit->point.x, 3.5f, 1e-4f);

    EXPECT_FALSE(Eng().GetPhysics().Raycast(Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f), 3.0f).has_value());
    EXPECT_FALSE(Eng().GetPhysics().Raycast(Vec3(0.0f), Vec3(-1.0f, 0.0f, 0.0f)).has_value());
}

TEST_F(PhysicsTest, CameraRayThroughAScreenPointHitsWhatItShowsThere)
{
    GameObject* eye = GetScene().CreateObject("Camera");
    auto* camera = eye->AddComponent<engine::Camera>();
    eye->GetTransform().SetPosition(Vec3(0.0f, 0.0f, -10.0f));
    ASSERT_EQ(engine::Camera::Main(), camera);

    GameObject* right = Make("Right", 3.0f, false);
    Vec3 screen = camera->WorldToScreenPoint(right->GetTransform().Position());
    const auto& size = Eng().GetScreen();
    EXPECT_GT(screen.x, size.Width() * 0.5f) << "world +x shows on the right";
    EXPECT_NEAR(screen.y, size.Height() * 0.5f, 1e-2f);
    EXPECT_NEAR(screen.z, 10.0f, 1e-3f);

    engine::Ray ray = camera->ScreenPointToRay(engine::Vec2(screen));
    auto hit = Eng().GetPhysics().Raycast(ray);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().Name(), "Right");

    camera->SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(), nullptr);
}

} // namespace

TEST_F(PhysicsTest, OverlapsAreFoundAsCollidersPassEachOtherAndComeAndGo)
{
    // More new colliders at once than the sweep's cheap reorder takes, then a mover that
    // overtakes them one by one, so the sweep order changes every few frames.
    std::vector<std::string> expected;
    for (int i = 0; i < 20; ++i) {
        std::string name = "Post" + std::to_string(i);
        Make(name, static_cast<float>(2 * i), true);
        expected.push_back(name);
    }
    GameObject* mover = Make("Mover", -3.0f, false);
    GameObject* late = nullptr;
    for (int frame = 0; frame < 90; ++frame) {
        mover->GetTransform().SetPosition(Vec3(-3.0f + 0.5f * static_cast<float>(frame), 0.0f, 0.0f));
        if (frame == 30) {
            logs["Post15"]->gameObject().SetActive(false);
            late = Make("Late", 30.0f, true);
        }
        Run(1);
    }
    std::replace(expected.begin(), expected.end(), std::string("Post15"), std::string("Late"));
    EXPECT_EQ(logs["Mover"]->entered, expected);
    EXPECT_EQ(logs["Late"]->entered, std::vector<std::string>{"Mover"});
    (void)late;
}
