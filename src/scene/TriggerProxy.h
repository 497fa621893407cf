#pragma once
// Relays the trigger events of its object to plain scene-side objects (floors, minecars,
// the horse cart), which cannot receive them themselves.
//
// Life cycle: added to (or authored on) the object whose volume matters; owners append
// their handler once after they find it. When another object enters the volume, every
// handler runs in the order added with that object; without handlers nothing happens.

#include "engine/Component.h"

#include <deque>
#include <functional>

namespace engine { class GameObject; }

class TriggerProxy : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "TriggerProxy";

    using Handler = std::function<void(engine::GameObject*)>;

    /// Appends a handler; it lives as long as the component.
    void AddListener(Handler handler);
    size_t ListenerCount() const { return m_handlers.size(); }

    void OnTriggerEnter(engine::Collider& other) override;

private:
    /// Appending keeps the elements in place, so a handler may add one while it runs.
    std::deque<Handler> m_handlers;
};
