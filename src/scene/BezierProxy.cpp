/*
 * Prepares an arc once in SetFollow and then moves the item along it by elapsed time in OnUpdate.
 * SetFollow has to store the start, target and height before it calls GetPath, which reads them
 * from the fields.
 */
#include "scene/BezierProxy.h"

#include "scene/Bezier.h"

#include "engine/Engine.h"
#include "engine/Transform.h"

void BezierProxy::SetFollow(engine::Transform* followItem, const engine::Vec3& followTarget, float followHeight,
                            float time, Action followAction)
{
    item = followItem;
    action = std::move(followAction);
    target = followTarget;
    height = followHeight;
    flyTime = time;
    firstPos = item != nullptr ? item->Position() : engine::Vec3(0.0f);
    curTime = 0.0f;
    inUse = flyTime > 0.0f;
    GetPath();
}

const std::vector<engine::Vec3>& BezierProxy::GetPath()
{
    const engine::Vec3 offset = target - firstPos;
    const float dist = engine::VectorMath::Distance(target, firstPos);
    // Equal start and target give a zero direction instead of a division by zero; the apex then
    // differs from the start only by the height.
    const engine::Vec3 dir = dist > 0.0f ? offset / dist : engine::Vec3(0.0f);
    const engine::Vec3 apex = firstPos + dir * (dist * 0.5f) + engine::Vec3(0.0f, height, 0.0f);
    m_track.assign({firstPos, apex, target});
    Bezier::GetTrackPoint(m_track, m_control, path);
    return path;
}

bool BezierProxy::OnUpdate()
{
    if (!inUse) {
        return false;
    }
    curTime += engine::Engine::Instance().GetTime().DeltaTime();
    if (item != nullptr) {
        item->SetPosition(Bezier::Interp(path, curTime / flyTime));
    }
    if (curTime < flyTime) {
        return false;
    }
    inUse = false;
    curTime = 0.0f;
    // The action is moved out before it runs, so the proxy no longer holds it or its captures once
    // the flight is over.
    Action finished = std::move(action);
    action = nullptr;
    if (finished) {
        finished();
    }
    return true;
}
