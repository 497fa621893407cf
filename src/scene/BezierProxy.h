#pragma once
// One flight: moves a scene object from where it is to a fixed target along a 10-point
// arc of a given apex height and duration, then runs its completion callback.
//
// Life cycle: owned by BezierMgr; free → running (SetFollow) → free again after its
// callback. OnUpdate is called by BezierMgr once per frame while it runs. Its vectors keep
// their capacity between flights, so a reused proxy allocates nothing.

#include "engine/VectorMath.h"

#include <functional>
#include <vector>

namespace engine { class Transform; }

class BezierProxy {
public:
    using Action = std::function<void()>;

    /// `item` must stay valid for the flight; `time` > 0 or the flight never runs.
    void SetFollow(engine::Transform* item, const engine::Vec3& target, float height, float time, Action action);
    /// Advances the flight; true on the frame it ends (after its callback ran).
    bool OnUpdate();
    /// The arc from the start position through the raised midpoint to the target.
    const std::vector<engine::Vec3>& GetPath();

    bool inUse = false;
    float curTime = 0.0f;
    engine::Transform* item = nullptr;
    engine::Vec3 target{0.0f};
    float height = 0.0f;
    float flyTime = 0.0f;
    Action action;
    std::vector<engine::Vec3> path;
    engine::Vec3 firstPos{0.0f};

private:
    std::vector<engine::Vec3> m_track;
    std::vector<engine::Vec3> m_control;
};
