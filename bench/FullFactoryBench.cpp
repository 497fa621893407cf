// One frame of the full factory: five floors at level 20, three tunnels at the highest
// miner level, every minecar, the furnace at its highest level, the horse cart and the
// effects, started through Launch like a game. Reports the heap allocations per tick once
// the chain has run for two game minutes and reached its steady state.

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "support/BenchFactory.h"

#include <benchmark/benchmark.h>

namespace {

void BM_FullFactoryTick(benchmark::State& state)
{
    BenchFactory::Start({{"Floor_Sword", 20},
                         {"Floor_Axe", 20},
                         {"Floor_Shield", 20},
                         {"Floor_Dagger", 20},
                         {"Floor_Ring", 20},
                         {"Mine", 3},
                         {"MinerLevel", 20},
                         {"Minecar", 20},
                         {"MeltingLevel", 10}},
                        60 * 120);
    BenchFactory::MeasureTicks(state);
    state.counters["objects"] = static_cast<double>(engine::Engine::Instance().GetScene().ObjectCount());
    BenchFactory::Stop();
}

} // namespace

BENCHMARK(BM_FullFactoryTick)->Unit(benchmark::kMicrosecond)->Iterations(6000);
BENCHMARK_MAIN();
