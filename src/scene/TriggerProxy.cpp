#include "scene/TriggerProxy.h"

#include "engine/Collider.h"
#include "engine/GameObject.h"

void TriggerProxy::AddListener(Handler handler) { m_handlers.push_back(std::move(handler)); }

void TriggerProxy::OnTriggerEnter(engine::Collider& other)
{
    // A handler may append another: the deque keeps the running one in place; re-read the size.
    for (size_t i = 0; i < m_handlers.size(); ++i) {
        if (m_handlers[i]) {
            m_handlers[i](&other.gameObject());
        }
    }
}
