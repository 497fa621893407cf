// The shipped factory template against the camera controller's constants: each floor
// lies where its viewpoint looks, and from anywhere inside the pan limits the camera sees
// nothing but the factory's ground, in windows of every shape.

#include "support/GameTest.h"

#include "camera/CameraMgr.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/MeshShape.h"
#include "engine/Scene.h"
#include "scene/FactoryViewMgr.h"

#include <glm/geometric.hpp>

#include <utility>
#include <vector>

namespace {

using engine::Vec2;
using engine::Vec3;

/// Height of a floor's middle above its origin, what its viewpoint should look at.
constexpr float FLOOR_MIDDLE = 1.5f;

// Puts the shipped camera and factory prefabs into the scene. Either load can fail, which leaves a
// null pointer here, so each test asserts the objects it needs before using them.
class CameraFramingTest : public GameTest {
protected:
    CameraFramingTest()
    {
        engine::Scene& scene = Eng().GetScene();
        engine::GameObject* camera = scene.Instantiate(Eng().GetAssets().LoadPrefab("Prefab/Camera/Main Camera").get());
        m_factory = scene.Instantiate(Eng().GetAssets().LoadPrefab("Prefab/Factory/Factory_1").get());
        m_camera = camera != nullptr ? camera->GetComponent<engine::Camera>() : nullptr;
    }

    /// World position of floor `index`'s middle, placed the way the factory view places it.
    Vec3 FloorMiddle(int index)
    {
        // The probe is a child of Floor, so Floor's own position, rotation and scale carry into
        // the result. Find is dereferenced unchecked: the caller must first have asserted that
        // Floor exists. Each call leaves one more probe in the scene.
        engine::GameObject* probe = Eng().GetScene().CreateObject("Probe", &m_factory->Find("Floor")->GetTransform());
        // Floors follow one another towards negative x in Floor's local space: floor 0 is at 0,
        // floor 2 at minus twice FLOOR_OFFSET.
        probe->GetTransform().SetLocalPosition(
            Vec3(-static_cast<float>(index) * FactoryViewMgr::FLOOR_OFFSET, FLOOR_MIDDLE, 0.0f));
        return probe->GetTransform().Position();
    }

    engine::GameObject* m_factory = nullptr;
    engine::Camera* m_camera = nullptr;
};

TEST_F(CameraFramingTest, EveryFloorLiesWhereItsViewpointLooks)
{
    ASSERT_NE(m_camera, nullptr);
    ASSERT_NE(m_factory, nullptr);
    ASSERT_NE(m_factory->Find("Floor"), nullptr);
    const std::vector<Vec3> viewpoints = CameraMgr::FloorPos();
    ASSERT_FALSE(viewpoints.empty());
    for (auto [width, height] : {std::pair{540, 960}, std::pair{540, 1170}}) {
        Eng().GetScreen().SetSize(width, height);
        const Vec2 centre = Eng().GetScreen().Size() * 0.5f;
        for (int i = 0; i < static_cast<int>(viewpoints.size()); ++i) {
            // Only the position is set. The rotation stays that of the camera prefab, so a changed
            // tilt in the prefab fails this test just as a changed viewpoint does.
            m_camera->transform().SetPosition(viewpoints[static_cast<size_t>(i)]);
            const engine::Ray sight = m_camera->ScreenPointToRay(centre);
            const Vec3 floor = FloorMiddle(i);
            const Vec3 fromEye = floor - sight.origin;
            // Distance from the floor's middle to the sight line: the part of fromEye along the
            // sight is taken away and the sideways rest is measured. This needs a direction of
            // length 1. With direction (0, 0, 1) and fromEye (0.5, 0, 10) the rest is (0.5, 0, 0),
            // so 0.5 passes.
            const float offSight = glm::length(fromEye - sight.direction * glm::dot(fromEye, sight.direction));
            EXPECT_LT(offSight, 0.75f) << "floor " << i << " at " << width << "x" << height;
            const Vec3 onScreen = m_camera->WorldToScreenPoint(floor);
            // The tolerance grows with the window: 27 pixels across at width 540, and below 96
            // pixels up or down at height 960 or 117 at 1170.
            EXPECT_NEAR(onScreen.x, centre.x, 0.05f * static_cast<float>(width)) << "floor " << i;
            EXPECT_NEAR(onScreen.y, centre.y, 0.1f * static_cast<float>(height)) << "floor " << i;
        }
    }
}

TEST_F(CameraFramingTest, InsideThePanLimitsTheViewIsAllFactoryGround)
{
    ASSERT_NE(m_camera, nullptr);
    engine::GameObject* ground = m_factory != nullptr ? m_factory->Find("Ground") : nullptr;
    ASSERT_NE(ground, nullptr);
    const auto* plane = ground->GetComponent<engine::MeshShape>();
    ASSERT_NE(plane, nullptr);
    // Half the plane's extents in world units. They are compared along world x and z, so the check
    // holds for ground whose sides lie along those axes.
    const Vec3 half = plane->Size() * ground->GetTransform().LossyScale() * 0.5f;
    const Vec3 middle = ground->GetTransform().Position();
    const CameraMgr& cameraMgr = CameraMgr::Instance();
    const float height = CameraMgr::VIEW_HEIGHT;
    for (auto [width, screenHeight] : {std::pair{540, 960}, std::pair{540, 1170}, std::pair{1280, 720}}) {
        Eng().GetScreen().SetSize(width, screenHeight);
        const Vec2 size = Eng().GetScreen().Size();
        // The limits are 2D, with y holding world z. Testing their four corners is enough: at a
        // fixed height and rotation, moving the camera shifts each ground hit by the same x and z.
        for (float x : {cameraMgr.PanMin().x, cameraMgr.PanMax().x}) {
            for (float z : {cameraMgr.PanMin().y, cameraMgr.PanMax().y}) {
                m_camera->transform().SetPosition(Vec3(x, height, z));
                for (Vec2 corner : {Vec2(0.0f), Vec2(size.x, 0.0f), Vec2(0.0f, size.y), size}) {
                    const engine::Ray ray = m_camera->ScreenPointToRay(corner);
                    // A level or rising ray would not meet the ground ahead of the camera, and the
                    // division below would give an infinite or negative distance.
                    ASSERT_LT(ray.direction.y, 0.0f) << "no sky in the view";
                    // Follows the ray down to the plane y = 0. From a height of 25 with
                    // direction.y = -0.5 the distance is 50.
                    const Vec3 hit = ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
                    EXPECT_LE(std::abs(hit.x - middle.x), half.x) << width << "x" << screenHeight << " at " << x << "," << z;
                    EXPECT_LE(std::abs(hit.z - middle.z), half.z) << width << "x" << screenHeight << " at " << x << "," << z;
                }
            }
        }
    }
}

} // namespace
