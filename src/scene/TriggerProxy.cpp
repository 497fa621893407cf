#include "scene/TriggerProxy.h"

#include "engine/Collider.h"
#include "engine/GameObject.h"

void TriggerProxy::AddListener(Handler handler) { m_handlers.push_back(std::move(handler)); }

void TriggerProxy::OnTriggerEnter(engine::Collider& other)
{
    // A handler may add another (which may move the list): call a copy, re-read the size.
    for (size_t i = 0; i < m_handlers.size(); ++i) {
        const Handler handler = m_handlers[i];
        if (handler) {
            handler(&other.gameObject());
        }
    }
}
