#include "camera/CameraMgr.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/UIRaycast.h"
#include "refdata/RefFloorType.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

namespace {
// The view looks down the diagonal, so a drag is turned by this much before it pans.
constexpr float DRAG_ROTATION_DEGREES = -45.0f;
// World units a drag as long as the screen moves the target.
constexpr float DRAG_SCALE = 15.0f;
// The glide ends this close to its destination (at the camera's height).
constexpr float GLIDE_END_DISTANCE = 0.5f;

/// Equal to the last bit: a cached answer for one value holds for the other.
bool SameBits(const engine::Vec3& a, const engine::Vec3& b)
{
    return std::memcmp(&a, &b, sizeof(engine::Vec3)) == 0;
}

engine::Vec3 Middle(const std::vector<engine::Vec3>& points)
{
    engine::Vec3 sum(0.0f);
    for (const engine::Vec3& point : points) {
        sum += point;
    }
    return sum / static_cast<float>(points.size());
}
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

std::vector<engine::Vec3> CameraMgr::FloorPos()
{
    std::vector<engine::Vec3> floorPos;
    for (const RefFloorType& type : RefFloorType::All()) {
        floorPos.emplace_back(type.viewpointX, VIEW_HEIGHT, VIEW_Z);
    }
    return floorPos;
}

void CameraMgr::CamChange(int index)
{
    const std::vector<engine::Vec3> floorPos = FloorPos();
    if (index < 0 || index >= static_cast<int>(floorPos.size())) {
        engine::Log::Error("CameraMgr.CamChange: no viewpoint for floor " + std::to_string(index));
        return;
    }
    changePos = KeepFactoryInView(AtRestingDistance(floorPos[static_cast<std::size_t>(index)]));
    isChange = true;
}

engine::Vec3 CameraMgr::AtRestingDistance(const engine::Vec3& viewpoint) const
{
    // Along the line of sight to the height the camera rests at: the viewpoint looks at the
    // same place from as far as the framing chose.
    const engine::Vec3 forward = cam != nullptr ? cam->transform().Rotation() * engine::Vec3(0.0f, 0.0f, 1.0f)
                                                : engine::Vec3(0.0f, 0.0f, 1.0f);
    constexpr float LEVEL_VIEW = -1e-3f;
    if (forward.y > LEVEL_VIEW) {
        return viewpoint;
    }
    return viewpoint + forward * ((targetPos.y - viewpoint.y) / forward.y);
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
    const engine::Vec3 goal = KeepFactoryInView(engine::Vec3(changePos.x, position.y, changePos.z));
    if (engine::VectorMath::Distance(position, goal) <= GLIDE_END_DISTANCE) {
        isChange = false;
        targetPos = changePos;
        return;
    }
    transform.SetPosition(KeepFactoryInView(engine::VectorMath::Slerp(position, goal, moveSpeed * deltaTime)));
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
    const bool dragging = input.PointerHeld() && canMove;
    if (dragging) {
        Move();
    } else if (Resting()) {
        // What the full step below leaves at rest: the eased velocity is exactly zero.
        velocity = engine::Vec3(0.0f);
        return;
    }
    // Also after the safe area changed (the panel went up, the window was resized).
    const engine::Vec3 kept = KeepFactoryInView(targetPos);
    if (SameBits(kept, targetPos)) {
        viewPlanes.kept = kept;
    }
    targetPos = kept;
    engine::Transform& transform = cam->transform();
    transform.SetPosition(KeepFactoryInView(
        engine::VectorMath::SmoothDamp(transform.Position(), targetPos, velocity, smoothTime, deltaTime)));
}

bool CameraMgr::Resting()
{
    // At the target with no velocity, the easing returns the target for any frame time, and
    // setting a parentless transform to where it is changes nothing.
    const engine::Transform& transform = cam->transform();
    if (transform.Parent() != nullptr || transform.LocalPosition() != targetPos || velocity != engine::Vec3(0.0f)) {
        return false;
    }
    if (factoryOutline.empty()) {
        return true;
    }
    // Made again (and forgotten) when the safe area's middle or the screen changed.
    const ViewPlanes& planes = Planes();
    return planes.kept && SameBits(*planes.kept, targetPos);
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

void CameraMgr::Frame(const std::vector<engine::Vec3>& points, float top, float bottom)
{
    if (cam == nullptr || points.empty() || bottom <= top) {
        return;
    }
    const engine::Vec3 middle = Middle(points);
    const engine::Vec3 forward = cam->transform().Rotation() * engine::Vec3(0.0f, 0.0f, 1.0f);
    const float authored = glm::dot(middle - cam->transform().Position(), forward);
    if (authored <= 0.0f) {
        return;
    }
    // The nearest distance at which the points fit, never nearer than the authored view.
    constexpr float STEP = 1.05f;
    for (float distance = authored; distance <= authored * MAX_PULL_BACK; distance *= STEP) {
        if (PlaceFor(points, distance, top, bottom)) {
            break;
        }
    }
    targetPos = cam->transform().Position();
    velocity = engine::Vec3(0.0f);
    minX = std::min(minX, targetPos.x);
    maxX = std::max(maxX, targetPos.x);
    minZ = std::min(minZ, targetPos.z);
    maxZ = std::max(maxZ, targetPos.z);
}

bool CameraMgr::PlaceFor(const std::vector<engine::Vec3>& points, float distance, float top, float bottom)
{
    engine::Transform& transform = cam->transform();
    const engine::Quat rotation = transform.Rotation();
    const engine::Vec3 forward = rotation * engine::Vec3(0.0f, 0.0f, 1.0f);
    const engine::Vec3 right = rotation * engine::Vec3(1.0f, 0.0f, 0.0f);
    const engine::Vec3 up = rotation * engine::Vec3(0.0f, 1.0f, 0.0f);
    const engine::Vec3 middle = Middle(points);
    engine::Vec3 position = middle - forward * distance;
    const engine::Screen& screen = engine::Engine::Instance().GetScreen();
    const auto width = static_cast<float>(screen.Width());
    const auto height = static_cast<float>(screen.Height());
    const float worldPerPixel = 2.0f * distance * std::tan(glm::radians(cam->FieldOfView()) * 0.5f) / height;
    // Perspective makes one shift slightly off; a few rounds bring the box to the centre.
    constexpr int ROUNDS = 4;
    engine::Vec2 low(0.0f);
    engine::Vec2 high(0.0f);
    for (int round = 0; round < ROUNDS; ++round) {
        transform.SetPosition(position);
        low = engine::Vec2(std::numeric_limits<float>::max());
        high = engine::Vec2(std::numeric_limits<float>::lowest());
        for (const engine::Vec3& point : points) {
            const engine::Vec3 pixel = cam->WorldToScreenPoint(point);
            low = glm::min(low, engine::Vec2(pixel));
            high = glm::max(high, engine::Vec2(pixel));
        }
        const engine::Vec2 shift = engine::Vec2(width * 0.5f, (top + bottom) * 0.5f) - (low + high) * 0.5f;
        // Pixels grow rightward and downward: the camera moves the other way.
        position += (-right * shift.x + up * shift.y) * worldPerPixel;
    }
    transform.SetPosition(position);
    return high.x - low.x <= width - 2.0f * FRAME_MARGIN && high.y - low.y <= bottom - top - 2.0f * FRAME_MARGIN;
}

void CameraMgr::SetFactoryOutline(std::vector<engine::Vec3> points)
{
    factoryOutline = std::move(points);
    viewPlanes = ViewPlanes{};
}

const CameraMgr::ViewPlanes& CameraMgr::Planes()
{
    const engine::Screen& screen = engine::Engine::Instance().GetScreen();
    const engine::Vec2 middle = screen.SafeArea().Center();
    if (middle == viewPlanes.middle && screen.Size() == viewPlanes.screen) {
        return viewPlanes;
    }
    // A point shows right of the middle on the positive side of `across`, above it on the
    // positive side of `upward`; both planes move with the camera.
    const engine::Ray sight = cam->ScreenPointToRay(middle);
    const engine::Quat rotation = cam->transform().Rotation();
    const engine::Vec3 right = rotation * engine::Vec3(1.0f, 0.0f, 0.0f);
    const engine::Vec3 up = rotation * engine::Vec3(0.0f, 1.0f, 0.0f);
    ViewPlanes planes{middle, screen.Size(), glm::normalize(glm::cross(up, sight.direction)),
                      glm::normalize(glm::cross(sight.direction, right)), sight.origin - cam->transform().Position(),
                      engine::Vec2(std::numeric_limits<float>::max()), engine::Vec2(std::numeric_limits<float>::lowest()),
                      std::nullopt};
    planes.across = glm::dot(planes.across, right) < 0.0f ? -planes.across : planes.across;
    planes.upward = glm::dot(planes.upward, up) < 0.0f ? -planes.upward : planes.upward;
    for (const engine::Vec3& point : factoryOutline) {
        const engine::Vec2 reach(glm::dot(point, planes.across), glm::dot(point, planes.upward));
        planes.low = glm::min(planes.low, reach);
        planes.high = glm::max(planes.high, reach);
    }
    viewPlanes = planes;
    return viewPlanes;
}

engine::Vec3 CameraMgr::KeepFactoryInView(const engine::Vec3& position)
{
    if (cam == nullptr || factoryOutline.empty()) {
        return position;
    }
    const ViewPlanes& planes = Planes();
    const engine::Vec3 origin = position + planes.sightOffset;
    const engine::Vec2 at(glm::dot(origin, planes.across), glm::dot(origin, planes.upward));
    // How far the middle must move to lie within the outline again, along each normal.
    const engine::Vec2 need = glm::max(planes.low - at, engine::Vec2(0.0f)) + glm::min(planes.high - at, engine::Vec2(0.0f));
    // The move along the ground (x, z) that shifts the two planes by `need`.
    const engine::Vec3& across = planes.across;
    const engine::Vec3& upward = planes.upward;
    const float det = across.x * upward.z - across.z * upward.x;
    constexpr float PARALLEL = 1e-6f;
    if (need == engine::Vec2(0.0f) || std::abs(det) < PARALLEL) {
        return position;
    }
    const float moveX = (need.x * upward.z - across.z * need.y) / det;
    const float moveZ = (across.x * need.y - need.x * upward.x) / det;
    return position + engine::Vec3(moveX, 0.0f, moveZ);
}

bool CameraMgr::IsPointerOverUI()
{
    return engine::UIRaycast::IsPointerOverUI(engine::Engine::Instance().GetInput().PointerPosition());
}
