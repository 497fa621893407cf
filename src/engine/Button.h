#pragma once
// A clickable control. UIInput presses it when the pointer goes down over it and clicks it
// when the pointer comes up over it again. Listeners run in the order they were added;
// a listener may add or remove listeners (the click works on a copy).

#include "engine/Component.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

using ListenerId = uint64_t;

class Button : public Component {
public:
    /// Keys: "interactable".
    void Load(const nlohmann::json& settings) override;

    /// Returns an id for RemoveListener.
    ListenerId AddListener(std::function<void()> listener);
    void RemoveListener(ListenerId id);
    void RemoveAllListeners();
    size_t ListenerCount() const { return m_listeners.size(); }

    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable) { m_interactable = interactable; }
    /// Interactable itself, active, and no fade group above it forbids interaction.
    bool IsInteractable() const;
    /// Held down by the pointer (for the renderer's pressed look).
    bool IsPressed() const { return m_pressed; }
    void SetPressed(bool pressed) { m_pressed = pressed; }
    /// Runs the listeners if IsInteractable().
    void Click();

private:
    struct Listener {
        ListenerId id;
        std::function<void()> call;
    };

    std::vector<Listener> m_listeners;
    ListenerId m_nextId = 1;
    bool m_interactable = true;
    bool m_pressed = false;
};

} // namespace engine
