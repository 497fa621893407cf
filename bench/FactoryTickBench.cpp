// One frame of the factory with three tunnels working and all four minecars running:
// time per tick, and heap allocations per tick once the pools have grown.

#include "support/BenchFactory.h"

#include <benchmark/benchmark.h>

namespace {

void BM_FactoryTick(benchmark::State& state)
{
    BenchFactory::Start({{"Floor_Sword", 1}, {"Mine", 3}, {"MinerLevel", 20}, {"Minecar", 20}}, 60 * 120);
    BenchFactory::MeasureTicks(state);
    BenchFactory::Stop();
}

} // namespace

BENCHMARK(BM_FactoryTick)->Unit(benchmark::kMicrosecond)->Iterations(6000);
BENCHMARK_MAIN();
