#include "camera/CameraMgr.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/UIRaycast.h"

#include <algorithm>
#include <string>

namespace {
// The view looks down the diagonal, so a drag is turned by this much before it pans.
constexpr float DRAG_ROTATION_DEGREES = -45.0f;
// World units a drag as long as the screen moves the target.
constexpr float DRAG_SCALE = 15.0f;
// The glide ends this close to its destination (at the camera's height).
constexpr float GLIDE_END_DISTANCE = 0.5f;
} // namespace

void CameraMgr::Init()
{
    cam = engine::Camera::Main();
    if (cam == nullptr) {
        engine::Log::Warning("CameraMgr: no main camera");
        return;
    }
    targetPos = cam->transform().Position();
}

void CameraMgr::CamChange(int index)
{
    if (index < 0 || index >= FLOOR_VIEW_COUNT) {
        engine::Log::Error("CameraMgr.CamChange: no viewpoint for floor " + std::to_string(index));
        return;
    }
    changePos = floorPos[static_cast<std::size_t>(index)];
    isChange = true;
}

void CameraMgr::OnUpdate()
{
    if (cam == nullptr) {
        return;
    }
    const float deltaTime = engine::Engine::Instance().GetTime().DeltaTime();
    if (isChange) {
        Glide(deltaTime);
    } else {
        Pan(deltaTime);
    }
}

void CameraMgr::Glide(float deltaTime)
{
    engine::Transform& transform = cam->transform();
    const engine::Vec3 position = transform.Position();
    const engine::Vec3 goal(changePos.x, position.y, changePos.z);
    if (engine::VectorMath::Distance(position, goal) <= GLIDE_END_DISTANCE) {
        isChange = false;
        targetPos = changePos;
        return;
    }
    transform.SetPosition(engine::VectorMath::Slerp(position, goal, moveSpeed * deltaTime));
}

void CameraMgr::Pan(float deltaTime)
{
    const engine::Input& input = engine::Engine::Instance().GetInput();
    if (input.PointerDown()) {
        const engine::Vec2& pointer = input.PointerPosition();
        startPos = engine::Vec3(pointer, 0.0f);
        lastPos = targetPos;
        canMove = !IsPointerOverUI();
    }
    if (input.PointerHeld() && canMove) {
        Move();
    }
    engine::Transform& transform = cam->transform();
    transform.SetPosition(
        engine::VectorMath::SmoothDamp(transform.Position(), targetPos, velocity, smoothTime, deltaTime));
}

void CameraMgr::Move()
{
    engine::Engine& eng = engine::Engine::Instance();
    const engine::Vec2& pointer = eng.GetInput().PointerPosition();
    // Window pixels grow downward; the pan works with screen y growing upward.
    const engine::Vec3 screenDrag(pointer.x - startPos.x, startPos.y - pointer.y, 0.0f);
    const engine::Vec3 drag =
        engine::VectorMath::Euler(engine::Vec3(0.0f, 0.0f, DRAG_ROTATION_DEGREES)) * screenDrag;
    const auto width = static_cast<float>(eng.GetScreen().Width());
    const auto height = static_cast<float>(eng.GetScreen().Height());
    targetPos.z = std::clamp(lastPos.z - drag.y / height * DRAG_SCALE, minZ, maxZ);
    targetPos.x = std::clamp(lastPos.x - drag.x / width * DRAG_SCALE, minX, maxX);
}

bool CameraMgr::IsPointerOverUI()
{
    return engine::UIRaycast::IsPointerOverUI(engine::Engine::Instance().GetInput().PointerPosition());
}
