/*
 * Owns the frames of started routines and resumes them as game time passes. Start and Tick both go
 * through Resume, which tells whether the routine is still waiting; Start stores it only then.
 * Stop marks instead of destroying, since the routine may be executing or Tick may be walking
 * m_entries; the frame is destroyed later, by Resume or RemoveEnded.
 */
#include "engine/RoutineRunner.h"

#include "engine/Log.h"
#include "engine/Time.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

namespace engine {

namespace {

// Frame times and waits arrive as floats, so a wait that should end exactly on a frame
// (0.1 s at 0.02 s frames) can fall a rounding error short of it; far below any frame time.
constexpr double WAKE_TOLERANCE = 1e-5;

} // namespace

RoutineRunner::~RoutineRunner() { StopAll(); }

double RoutineRunner::Now() const { return m_time.GameTime(); }

RoutineHandle RoutineRunner::Start(Routine routine)
{
    if (!routine.Valid()) {
        return NO_ROUTINE;
    }
    Entry entry{m_nextId++, routine.Release(), false};
    if (!Resume(entry)) {
        // The routine ended before its first wait and was never stored. Its id is still returned:
        // IsRunning then says false and Stop finds nothing to mark.
        return entry.id;
    }
    m_entries.push_back(entry);
    return entry.id;
}

void RoutineRunner::Stop(RoutineHandle handle)
{
    if (handle == NO_ROUTINE) {
        return;
    }
    if (handle == m_running) {
        // A frame must not be destroyed while it executes: the routine runs on to its next
        // suspension, and Resume then destroys it.
        m_runningStopped = true;
        return;
    }
    for (Entry& entry : m_entries) {
        if (entry.id == handle) {
            entry.stopped = true;
            m_anyEnded = true;
        }
    }
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const
{
    if (handle != NO_ROUTINE && handle == m_running) {
        return !m_runningStopped;
    }
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [handle](const Entry& e) { return e.id == handle && !e.stopped; });
}

bool RoutineRunner::Resume(Entry& entry)
{
    // Saved and put back afterwards, because a routine may start another, whose first run happens
    // inside this resume().
    RoutineHandle previous = std::exchange(m_running, entry.id);
    bool previousStopped = std::exchange(m_runningStopped, false);
    entry.handle.resume();
    bool stopped = m_runningStopped;
    m_running = previous;
    m_runningStopped = previousStopped;

    if (entry.handle.promise().error) {
        try {
            std::rethrow_exception(entry.handle.promise().error);
        } catch (const std::exception& e) {
            Log::Error(fmt::format("Routine failed: {}", e.what()));
        } catch (...) {
            Log::Error("Routine failed with an unknown error");
        }
        DestroyEntry(entry);
        return false;
    }
    if (stopped || entry.handle.done()) {
        DestroyEntry(entry);
        return false;
    }
    return true;
}

void RoutineRunner::DestroyEntry(Entry& entry)
{
    if (entry.handle) {
        entry.handle.destroy();
        entry.handle = {};
    }
}

void RoutineRunner::Tick()
{
    double now = m_time.GameTime();
    // Routines started during this pass are appended and wait for the next frame.
    size_t count = m_entries.size();
    for (size_t i = 0; i < count && i < m_entries.size(); ++i) {
        // A copy, because the routine may start others, and their push_back can move the vector's
        // storage.
        Entry entry = m_entries[i];
        if (entry.stopped || !entry.handle) {
            continue;
        }
        if (entry.handle.promise().wakeTime > now + WAKE_TOLERANCE) {
            continue;
        }
        if (!Resume(entry)) {
            // Resume destroyed the frame through the copy; were the stored handle kept,
            // RemoveEnded would destroy it a second time.
            m_entries[i].handle = {};
            m_entries[i].stopped = true;
            m_anyEnded = true;
        }
    }
    if (m_anyEnded) {
        RemoveEnded();
    }
}

void RoutineRunner::RemoveEnded()
{
    for (Entry& entry : m_entries) {
        if (entry.stopped) {
            DestroyEntry(entry);
        }
    }
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.handle; }),
                    m_entries.end());
    m_anyEnded = false;
}

void RoutineRunner::StopAll()
{
    std::vector<Entry> entries;
    // Destroying a frame runs the destructors of its locals; should one call back into the runner,
    // it meets an empty list, not the one being walked.
    entries.swap(m_entries);
    for (Entry& entry : entries) {
        DestroyEntry(entry);
    }
}

} // namespace engine
