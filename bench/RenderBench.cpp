// Frame time of the window renderer (run it on a display; scripts/render_bench.sh uses
// Xvfb): the full factory (five floors at level 20, every tunnel, minecar and the horse
// cart, after a game minute) against the same window drawing an empty scene (the camera
// only). Only Draw() is timed; the game ticks between frames are not. The draw calls per
// frame are counted too.
#include "app/FrontEnd.h"
#include "app/GameSession.h"
#include "engine/Engine.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "render/GpuMesh.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

constexpr float DT = 1.0f / 60.0f;

std::unique_ptr<engine::PreferenceStore> FullFactorySave()
{
    auto store = std::make_unique<engine::MemoryPreferenceStore>();
    for (const char* floor : {"Floor_Sword", "Floor_Axe", "Floor_Shield", "Floor_Dagger", "Floor_Ring"}) {
        store->Set(floor, 20);
    }
    store->Set("Mine", 3);
    store->Set("MinerLevel", 20);
    store->Set("Minecar", 20);
    store->Set("MeltingLevel", 10);
    return store;
}

/// Times Draw() over the frames of `state`, ticking the game untimed between them.
void DrawFrames(benchmark::State& state, FrontEnd& window, bool tick)
{
    const std::uint64_t callsBefore = render::GpuMesh::DrawCalls();
    for (auto _ : state) {
        state.PauseTiming();
        window.PumpEvents();
        if (tick) {
            engine::Engine::Instance().Tick(DT);
        }
        state.ResumeTiming();
        window.Draw();
    }
    const auto calls = static_cast<double>(render::GpuMesh::DrawCalls() - callsBefore);
    state.counters["draw_calls"] = calls / static_cast<double>(state.iterations());
    state.counters["objects"] = static_cast<double>(engine::Engine::Instance().GetScene().ObjectCount());
}

void RenderFullFactory(benchmark::State& state)
{
    GameSession session({FORGEYARD_BENCH_ASSET_DIR, FullFactorySave(), 7u, false});
    std::unique_ptr<FrontEnd> window = CreateWindowFrontEnd();
    if (!window->Open(FrontEndOptions{})) {
        state.SkipWithError("no window: run on a display (xvfb-run -a)");
        return;
    }
    for (int frame = 0; frame < 60 * 60; ++frame) {
        session.Tick(DT);
    }
    DrawFrames(state, *window, true);
    window->Close();
}

void RenderEmptyScene(benchmark::State& state)
{
    // Only the camera: the same window and passes with nothing to draw.
    engine::Engine::Reset();
    engine::Engine& engine = engine::Engine::Instance();
    engine.GetAssets().SetRoot(FORGEYARD_BENCH_ASSET_DIR);
    engine.GetScene().Instantiate(engine.GetAssets().LoadPrefab("Prefab/Camera/Main Camera").get());
    std::unique_ptr<FrontEnd> window = CreateWindowFrontEnd();
    if (!window->Open(FrontEndOptions{})) {
        state.SkipWithError("no window: run on a display (xvfb-run -a)");
        return;
    }
    DrawFrames(state, *window, false);
    window->Close();
    engine::Engine::Reset();
}

BENCHMARK(RenderFullFactory)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(RenderEmptyScene)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace

BENCHMARK_MAIN();
