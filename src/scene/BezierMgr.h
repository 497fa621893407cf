#pragma once
// Owns the flights of thrown ore pieces and advances them every frame.
//
// Life cycle: created on first use; Update is called by Launch every frame after the
// factory scene. Flights are taken from ListUnUse (or made when it is empty), run in
// ListUse in start order and go back to the end of ListUnUse after their callback; the
// pool grows to the largest number of simultaneous flights and never shrinks.

#include "scene/BezierProxy.h"

#include "core/Singleton.h"

#include <memory>
#include <vector>

class BezierMgr : public Singleton<BezierMgr> {
public:
    /// Flies `item` to `target` over `time` seconds with an apex `height` above the midpoint,
    /// then runs `action` (may be empty).
    void AddFollow(engine::Transform* item, const engine::Vec3& target, float height, float time,
                   BezierProxy::Action action);
    /// Advances every running flight once; a flight that ends leaves the list without
    /// making the next one skip this frame.
    void Update();

    const std::vector<BezierProxy*>& ListUse() const { return m_listUse; }
    const std::vector<BezierProxy*>& ListUnUse() const { return m_listUnUse; }

private:
    void Release(BezierProxy* proxy);

    std::vector<std::unique_ptr<BezierProxy>> m_proxies;
    std::vector<BezierProxy*> m_listUse;
    std::vector<BezierProxy*> m_listUnUse;
};
