// One frame of the full factory: five floors at level 20, three tunnels at the highest
// miner level, every minecar, the furnace at its highest level, the horse cart and the
// effects, started through Launch like a game. Reports the heap allocations per tick once
// the chain has run long enough to reach its steady state.
#include "core/GameComponents.h"
#include "core/GameReset.h"
#include "core/Launch.h"
#include "core/LocalSave.h"
#include "engine/Engine.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/Scene.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

std::atomic<long long> g_allocations{0};

void StartFullFactory()
{
    GameReset::ResetAll();
    engine::Engine& engine = engine::Engine::Instance();
    engine.GetAssets().SetRoot(FORGEYARD_BENCH_ASSET_DIR);
    engine.SetPreferences(std::make_unique<engine::MemoryPreferenceStore>());
    GameComponents::RegisterAll();
    for (const char* floor : {"Floor_Sword", "Floor_Axe", "Floor_Shield", "Floor_Dagger", "Floor_Ring"}) {
        LocalSave::SetInt(floor, 20);
    }
    LocalSave::SetInt("Mine", 3);
    LocalSave::SetInt("Miners", 20);
    LocalSave::SetInt("Minecar", 20);
    LocalSave::SetInt("MeltingLevel", 10);
    engine.GetScene().CreateObject("Launch")->AddComponent<Launch>();
    // Two game minutes: every pool has grown, every cart has made trips, every floor sells.
    for (int frame = 0; frame < 120 * 60; ++frame) {
        engine.Tick(1.0f / 60.0f);
    }
}

void FullFactoryTick(benchmark::State& state)
{
    StartFullFactory();
    engine::Engine& engine = engine::Engine::Instance();
    long long ticks = 0;
    const long long before = g_allocations.load();
    for (auto _ : state) {
        engine.Tick(1.0f / 60.0f);
        ++ticks;
    }
    state.counters["allocs/tick"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(ticks > 0 ? ticks : 1);
    state.counters["objects"] = static_cast<double>(engine.GetScene().ObjectCount());
    GameReset::ResetAll();
}

} // namespace

// The replaced global allocator counts every allocation; GCC flags free() of memory that
// came from the (replaced) operator new, which is exactly what a replacement does.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    ++g_allocations;
    if (void* memory = std::malloc(size != 0 ? size : 1)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

BENCHMARK(FullFactoryTick)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
