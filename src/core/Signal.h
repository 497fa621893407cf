#pragma once
// A typed notification of one model change: listeners connect a function and get an id to
// disconnect with. Emit calls a snapshot of the listeners, so a listener may connect or
// disconnect (itself or another) while it is called; one disconnected during an emit is not
// called after that.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

template <typename... Args>
class Signal {
public:
    using ConnectionId = uint64_t;

    ConnectionId Connect(std::function<void(Args...)> listener)
    {
        m_listeners.push_back({++m_lastId, std::move(listener)});
        return m_lastId;
    }

    void Disconnect(ConnectionId id)
    {
        std::erase_if(m_listeners, [id](const Entry& entry) { return entry.id == id; });
    }

    void Emit(Args... args) const
    {
        const std::vector<Entry> snapshot = m_listeners;
        for (const Entry& entry : snapshot) {
            if (Connected(entry.id)) {
                entry.call(args...);
            }
        }
    }

private:
    struct Entry {
        ConnectionId id = 0;
        std::function<void(Args...)> call;
    };

    bool Connected(ConnectionId id) const
    {
        return std::any_of(m_listeners.begin(), m_listeners.end(), [id](const Entry& entry) { return entry.id == id; });
    }

    std::vector<Entry> m_listeners;
    ConnectionId m_lastId = 0;
};
