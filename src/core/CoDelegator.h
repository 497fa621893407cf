#pragma once
// The shared runner on which plain objects start timed routines. It lives on the
// start-up object for the whole process; the routines belong to their callers and run
// until they finish or are stopped by handle.

#include "core/Singleton.h"
#include "engine/Routine.h"
#include "engine/RoutineRunner.h"

class CoDelegator : public SingletonMonoBehavior<CoDelegator> {
public:
    static constexpr const char* TYPE_NAME = "CoDelegator";

    /// Runs `routine` at once up to its first wait.
    engine::RoutineHandle StartCoroutine(engine::Routine routine);
    /// Stops that routine; it runs no further step.
    void StopCoroutineEx(engine::RoutineHandle handle);
    bool IsRunning(engine::RoutineHandle handle) const;
};
