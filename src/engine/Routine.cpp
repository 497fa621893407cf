/*
 * Supplies the memory, ownership and wait timing of routines. Coroutine frames are recycled by
 * size class: delete pushes a frame onto g_freeFrames and new pops it, without locking. A Routine
 * destroys the frame it still holds, and Wait writes the time from which RoutineRunner may resume
 * it.
 */
#include "engine/Routine.h"

#include "engine/Engine.h"

#include <array>
#include <new>

namespace engine {

namespace {

constexpr std::size_t FRAME_GRAIN = 64;
constexpr std::size_t FRAME_CLASSES = 16;

/// A frame waiting on the free list; its first bytes hold the link to the next one.
struct FreeFrame {
    FreeFrame* next;
};

std::array<FreeFrame*, FRAME_CLASSES> g_freeFrames{};

// Sizes 1 to 64 give class 0, 65 gives 1 and 1024 gives 15; 1025 gives 16, which goes straight to
// the heap.
std::size_t FrameClass(std::size_t size) { return size == 0 ? 0 : (size - 1) / FRAME_GRAIN; }

} // namespace

void* Routine::promise_type::operator new(std::size_t size)
{
    const std::size_t sizeClass = FrameClass(size);
    if (sizeClass >= FRAME_CLASSES) {
        return ::operator new(size);
    }
    if (FreeFrame* frame = g_freeFrames[sizeClass]) {
        g_freeFrames[sizeClass] = frame->next;
        return frame;
    }
    // Rounded up to the full size of the class, so the frame can later serve any size in it.
    return ::operator new((sizeClass + 1) * FRAME_GRAIN);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept
{
    const std::size_t sizeClass = FrameClass(size);
    if (sizeClass >= FRAME_CLASSES) {
        ::operator delete(frame);
        return;
    }
    auto* spare = static_cast<FreeFrame*>(frame);
    spare->next = g_freeFrames[sizeClass];
    g_freeFrames[sizeClass] = spare;
}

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
