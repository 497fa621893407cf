/*
 * Moves its object along a SplinePath by speed and frame time, holding progress as a fraction from
 * 0 to 1. Start resolves the path by name and places the object; Update then advances the fraction
 * until it meets the end it travels towards. When there is no advance to make, Keep places the
 * object again only if something the position depends on has changed.
 */
#include "engine/SplineFollower.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/JsonSettings.h"
#include "engine/Scene.h"
#include "engine/SplinePath.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

void SplineFollower::Load(const nlohmann::json& settings)
{
    m_pathName = JsonSettings::String(settings, "path", m_pathName);
    m_speed = JsonSettings::Float(settings, "followSpeed", m_speed);
    // Read second with the "followSpeed" result as its fallback, so "speed" wins when both are
    // given.
    m_speed = JsonSettings::Float(settings, "speed", m_speed);
    m_direction = static_cast<FollowDirection>(
        JsonSettings::Choice(settings, "direction", {"forward", "backward"}, static_cast<int>(m_direction)));
    m_startPercent = std::clamp(static_cast<double>(JsonSettings::Float(settings, "startPercent", 0.0f)), 0.0, 1.0);
    m_follow = JsonSettings::Bool(settings, "follow", m_follow);
}

void SplineFollower::ResolvePathName()
{
    Scene* scene = gameObject().GetScene();
    if (m_path != nullptr || m_pathName.empty() || scene == nullptr) {
        return;
    }
    // The part before the first slash names a root object and the rest is a child path:
    // "Track/Lane/Left" looks up "Track", then "Lane/Left" under it. Without a slash the whole
    // name is the root.
    size_t slash = m_pathName.find('/');
    GameObject* object = scene->FindRoot(m_pathName.substr(0, slash));
    if (object != nullptr && slash != std::string::npos) {
        object = object->Find(m_pathName.substr(slash + 1));
    }
    m_path = object != nullptr ? object->GetComponent<SplinePath>() : nullptr;
}

void SplineFollower::Start()
{
    ResolvePathName();
    // A position set through SetPercent before Start is kept.
    if (!m_placed) {
        m_percent = m_startPercent;
    }
    Place();
}

void SplineFollower::Update()
{
    if (!m_follow || m_path == nullptr) {
        return;
    }
    // A negative speed reverses the direction, so backward at -2 travels towards 1.
    bool forward = (m_direction == FollowDirection::Forward) == (m_speed >= 0.0f);
    double end = forward ? 1.0 : 0.0;
    float length = m_path->Length();
    float step = std::fabs(m_speed) * Engine::Instance().GetTime().DeltaTime();
    if (m_percent == end || step <= 0.0f || length <= 0.0f) {
        Keep();
        return;
    }
    // On a path 20 long at 0.5, speed 4 and a frame of 0.25 give a step of 1: distance 11,
    // fraction 0.55.
    double distance = m_percent * static_cast<double>(length) + (forward ? step : -step);
    if (forward ? distance >= length : distance <= 0.0) {
        // Storing the exact end value makes the equality tests reliable: the callback runs on the
        // step that arrives, and later frames go to Keep instead.
        m_percent = end;
    } else {
        m_percent = std::clamp(distance / static_cast<double>(length), 0.0, 1.0);
    }
    Place();
    if (m_percent == end && m_onEndReached) {
        // Called through a copy, so the callback may replace m_onEndReached without destroying the
        // function that is running.
        std::function<void()> callback = m_onEndReached;
        callback();
    }
}

void SplineFollower::SetPath(SplinePath* path) { m_path = path; }

void SplineFollower::SetPercent(double percent)
{
    m_percent = std::clamp(percent, 0.0, 1.0);
    m_placed = true;
    Place();
}

void SplineFollower::SetStartPercent(double percent)
{
    m_startPercent = std::clamp(percent, 0.0, 1.0);
    // Moves the object at once as well and marks it placed, so Start will not reset it.
    SetPercent(m_startPercent);
}

void SplineFollower::SetDistance(float distance)
{
    // Without a path the fraction becomes 0.
    SetPercent(m_path != nullptr ? m_path->DistanceToFraction(distance) : 0.0);
}

float SplineFollower::GetPathLength(double from, double to) const
{
    return m_path != nullptr ? m_path->CalculateLength(from, to) : 0.0f;
}

void SplineFollower::Place()
{
    if (m_path != nullptr) {
        transform().SetPosition(m_path->Evaluate(m_percent, m_stretch));
    }
}

void SplineFollower::Keep()
{
    // The same path tables, the same parent matrix and the local position a placement
    // left give the same point and the same local position again, whatever happened in
    // between. The path's tables are brought up to date (Length) before its revision is
    // compared; the parent's matrix is fresh after a placement, so its version holds.
    if (m_path == nullptr) {
        return;
    }
    m_path->Length();
    const Placement now = CurrentPlacement();
    const Placement& last = m_lastPlacement;
    if (now.path != last.path || now.pathRevision != last.pathRevision || now.parent != last.parent ||
        now.parentVersion != last.parentVersion || now.localPosition != last.localPosition ||
        now.percent != last.percent) {
        Place();
        // Taken anew because Place may have changed the local position; storing the earlier
        // snapshot could make the next frame look changed again.
        m_lastPlacement = CurrentPlacement();
    }
}

SplineFollower::Placement SplineFollower::CurrentPlacement() const
{
    const Transform* parent = transform().Parent();
    return Placement{m_path,
                     m_path != nullptr ? m_path->Revision() : 0,
                     parent,
                     parent != nullptr ? parent->WorldVersion() : 0,
                     transform().LocalPosition(),
                     m_percent};
}

} // namespace engine
