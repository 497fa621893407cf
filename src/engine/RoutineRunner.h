#pragma once
// Runs timed routines on the frame loop. Start() runs a routine at once up to its first
// wait and returns a handle; Tick() resumes every routine whose wait has ended; Stop()
// ends a routine so it runs no further step, even when called from inside that routine.
// An error escaping a routine is logged and ends that routine only.

#include "engine/Routine.h"

#include <cstdint>
#include <vector>

namespace engine {

class Time;

using RoutineHandle = uint64_t;
inline constexpr RoutineHandle NO_ROUTINE = 0;

class RoutineRunner {
public:
    explicit RoutineRunner(const Time& time) : m_time(time) {}
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;
    ~RoutineRunner();

    RoutineHandle Start(Routine routine);
    void Stop(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;
    void Tick();
    void StopAll();
    size_t Count() const { return m_entries.size(); }

    /// The game time a waiting routine compares against; set by Wait.
    double Now() const;

private:
    struct Entry {
        RoutineHandle id;
        Routine::Handle handle;
        bool stopped;
    };
    /// Resumes one entry; false when it finished or was stopped (and is destroyed).
    bool Resume(Entry& entry);
    void DestroyEntry(Entry& entry);
    /// Destroys the stopped entries and drops them with the finished ones.
    void RemoveEnded();

    const Time& m_time;
    std::vector<Entry> m_entries;
    RoutineHandle m_nextId = 1;
    RoutineHandle m_running = NO_ROUTINE;
    bool m_runningStopped = false;
    /// Some entry was stopped or finished since the last clean-up.
    bool m_anyEnded = false;
};

} // namespace engine
