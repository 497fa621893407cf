/*
 * Keeps click listeners under ids and calls them when the button may be used.
 */
#include "engine/Button.h"

#include "engine/FadeGroup.h"
#include "engine/GameObject.h"
#include "engine/JsonSettings.h"

#include <algorithm>

namespace engine {

void Button::Load(const nlohmann::json& settings)
{
    m_interactable = JsonSettings::Bool(settings, "interactable", m_interactable);
}

ListenerId Button::AddListener(std::function<void()> listener)
{
    // Ids count up and are not reused, so a stale id removes nothing.
    ListenerId id = m_nextId++;
    m_listeners.push_back({id, std::move(listener)});
    return id;
}

void Button::RemoveListener(ListenerId id)
{
    std::erase_if(m_listeners, [id](const Listener& listener) { return listener.id == id; });
}

void Button::RemoveAllListeners() { m_listeners.clear(); }

bool Button::IsInteractable() const
{
    return m_interactable && IsActiveAndEnabled() && FadeGroup::HierarchyInteractable(transform());
}

void Button::Click()
{
    // Checked once, before the loop: a listener that disables the button does not stop the ones
    // after it.
    if (!IsInteractable()) {
        return;
    }
    // A listener removed during the click still runs in this round, and one added waits for the
    // next.
    std::vector<Listener> snapshot = m_listeners;
    for (const Listener& listener : snapshot) {
        if (listener.call) {
            listener.call();
        }
    }
}

} // namespace engine
