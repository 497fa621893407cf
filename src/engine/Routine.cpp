#include "engine/Routine.h"

#include "engine/Engine.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other) {
        if (m_handle) {
            m_handle.destroy();
        }
        m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
}

Routine::~Routine()
{
    if (m_handle) {
        m_handle.destroy();
    }
}

void Wait::await_suspend(Routine::Handle handle) const noexcept
{
    handle.promise().wakeTime = Engine::Instance().GetTime().GameTime() + static_cast<double>(seconds);
}

} // namespace engine
