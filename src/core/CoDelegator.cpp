/*
 * Passes routines and handles straight to the engine's own runner, which does all the tracking;
 * nothing is stored here.
 */
#include "core/CoDelegator.h"

engine::RoutineHandle CoDelegator::StartCoroutine(engine::Routine routine)
{
    return engine::Engine::Instance().Routines().Start(std::move(routine));
}

void CoDelegator::StopCoroutineEx(engine::RoutineHandle handle) { engine::Engine::Instance().Routines().Stop(handle); }

bool CoDelegator::IsRunning(engine::RoutineHandle handle) const
{
    return engine::Engine::Instance().Routines().IsRunning(handle);
}
