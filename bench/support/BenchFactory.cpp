/*
 * Brings a game to a steady state, times its frames and clears it away again. Start, MeasureTicks
 * and Stop share the one global engine, so they are called in that order.
 */
#include "support/BenchFactory.h"

#include "support/AllocationCounter.h"

#include "game/GameComponents.h"
#include "core/GameReset.h"
#include "game/Launch.h"
#include "core/LocalSave.h"
#include "engine/Engine.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/Scene.h"

#include <memory>

void BenchFactory::Start(const std::vector<std::pair<std::string, int>>& savedLevels, int warmUpFrames)
{
    GameReset::ResetAll();
    engine::Engine& eng = engine::Engine::Instance();
    eng.GetAssets().SetRoot(FORGEYARD_BENCH_ASSET_DIR);
    // The in-memory store has to be in place before the levels are saved, and the levels before
    // Launch is added and ticked.
    eng.SetPreferences(std::make_unique<engine::MemoryPreferenceStore>());
    GameComponents::RegisterAll();
    for (const auto& [key, level] : savedLevels) {
        LocalSave::SetInt(key, level);
    }
    eng.GetScene().CreateObject("Launch")->AddComponent<Launch>();
    for (int frame = 0; frame < warmUpFrames; ++frame) {
        eng.Tick(FRAME);
    }
}

void BenchFactory::MeasureTicks(benchmark::State& state)
{
    engine::Engine& eng = engine::Engine::Instance();
    // Reading the counter after the warm-up leaves start-up allocations out of the average.
    const long long before = AllocationCounter::Count();
    for (auto _ : state) {
        eng.Tick(FRAME);
    }
    state.counters["allocs_per_tick"] = benchmark::Counter(
        static_cast<double>(AllocationCounter::Count() - before) / static_cast<double>(state.iterations()));
}

void BenchFactory::Stop() { GameReset::ResetAll(); }
