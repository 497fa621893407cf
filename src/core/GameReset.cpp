/*
 * Keeps one process-wide list of tear-down callbacks and runs it as a stack. The list empties as
 * it runs, so whatever is created again afterwards has to register again.
 */
#include "core/GameReset.h"

#include "core/DebugKeys.h"
#include "engine/Engine.h"
#include "engine/RoutineRunner.h"
#include "engine/TweenRunner.h"

#include <vector>

namespace {

std::vector<std::function<void()>>& TearDowns()
{
    static std::vector<std::function<void()>> tearDowns;
    return tearDowns;
}

} // namespace

void GameReset::Register(std::function<void()> tearDown) { TearDowns().push_back(std::move(tearDown)); }

void GameReset::ResetAll()
{
    engine::Engine::Instance().Routines().StopAll();
    engine::Engine::Instance().Tweens().KillAll();
    auto& tearDowns = TearDowns();
    // A tear-down may register another (a singleton touched while going away): pop until empty.
    while (!tearDowns.empty()) {
        // Moved out and popped before the call: the tear-down may push onto this same vector,
        // which could reallocate while the callback runs.
        std::function<void()> tearDown = std::move(tearDowns.back());
        tearDowns.pop_back();
        tearDown();
    }
    DebugKeys::SetEnabled(false);
    engine::Engine::Reset();
}
