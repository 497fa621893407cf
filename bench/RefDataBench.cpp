// Start-up cost of the reference data: parsing the nine shipped tables into their records.

#include "core/GameReset.h"
#include "engine/Engine.h"
#include "refdata/RefDataMgr.h"

#include <benchmark/benchmark.h>

namespace {

void ParseShippedTables(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        GameReset::ResetAll();
        engine::Engine::Instance().GetAssets().SetRoot(FORGEYARD_BENCH_ASSET_DIR);
        state.ResumeTiming();
        RefDataMgr::Instance().InitBasic();
    }
    GameReset::ResetAll();
}

} // namespace

BENCHMARK(ParseShippedTables)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
