#include "scene/BezierMgr.h"

#include <algorithm>

void BezierMgr::AddFollow(engine::Transform* item, const engine::Vec3& target, float height, float time,
                          BezierProxy::Action action)
{
    BezierProxy* proxy = nullptr;
    if (!m_listUnUse.empty()) {
        proxy = m_listUnUse.front();
        m_listUnUse.erase(m_listUnUse.begin());
    } else {
        m_proxies.push_back(std::make_unique<BezierProxy>());
        proxy = m_proxies.back().get();
    }
    m_listUse.push_back(proxy);
    proxy->SetFollow(item, target, height, time, std::move(action));
}

void BezierMgr::Update()
{
    // Ended flights leave the list during the pass, and callbacks may append new ones:
    // walk by index and advance exactly the flights that were running when the pass began.
    size_t pending = m_listUse.size();
    size_t i = 0;
    while (pending > 0 && i < m_listUse.size()) {
        --pending;
        BezierProxy* proxy = m_listUse[i];
        if (proxy->OnUpdate()) {
            Release(proxy);
        } else {
            ++i;
        }
    }
}

void BezierMgr::Release(BezierProxy* proxy)
{
    auto it = std::find(m_listUse.begin(), m_listUse.end(), proxy);
    if (it != m_listUse.end()) {
        m_listUse.erase(it);
    }
    m_listUnUse.push_back(proxy);
}
