// One frame of the factory with three tunnels working and all four minecars running:
// time per tick, and heap allocations per tick once the pools have grown (counted by
// replacing the global allocation functions of this program).

#include "core/GameComponents.h"
#include "core/GameReset.h"
#include "core/Launch.h"
#include "core/LocalSave.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/Scene.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

std::atomic<long long> g_allocations{0};

constexpr float FRAME = 1.0f / 60.0f;
constexpr int WARM_UP_FRAMES = 60 * 120;

void StartFactory()
{
    GameReset::ResetAll();
    engine::Engine& eng = engine::Engine::Instance();
    eng.GetAssets().SetRoot(FORGEYARD_BENCH_ASSET_DIR);
    eng.SetPreferences(std::make_unique<engine::MemoryPreferenceStore>());
    GameComponents::RegisterAll();
    LocalSave::SetInt("Floor_Sword", 1);
    LocalSave::SetInt("Mine", 3);
    LocalSave::SetInt("MinerLevel", 20);
    LocalSave::SetInt("Minecar", 20);
    eng.GetScene().CreateObject("Launch")->AddComponent<Launch>();
    for (int frame = 0; frame < WARM_UP_FRAMES; ++frame) {
        eng.Tick(FRAME);
    }
}

void BM_FactoryTick(benchmark::State& state)
{
    StartFactory();
    engine::Engine& eng = engine::Engine::Instance();
    const long long before = g_allocations.load();
    for (auto _ : state) {
        eng.Tick(FRAME);
    }
    const long long allocations = g_allocations.load() - before;
    state.counters["allocs_per_tick"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    GameReset::ResetAll();
}

} // namespace

BENCHMARK(BM_FactoryTick)->Unit(benchmark::kMicrosecond)->Iterations(6000);

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

BENCHMARK_MAIN();
