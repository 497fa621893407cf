// Cost of the core services the game leans on in play: one bus send to three listeners,
// and one take and return on the instantiation pool.

#include "core/GameReset.h"
#include "core/InstantiateMgr.h"
#include "core/Send.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <variant>

namespace {

struct Listener {
    void CoinChange(const Payload& payload) { total += std::get<double>(payload[0]); }
    double total = 0.0;
};

void SendToThreeListeners(benchmark::State& state)
{
    GameReset::ResetAll();
    Listener listeners[3];
    for (Listener& listener : listeners) {
        Send::RegisterMsg(SendType::CoinChange, BroadcastCallBack::Bind(&listener, &Listener::CoinChange));
    }
    const Payload payload{1.0};
    for (auto _ : state) {
        Send::SendMsg(SendType::CoinChange, payload);
    }
    benchmark::DoNotOptimize(listeners[0].total);
    GameReset::ResetAll();
}

/// An assets root holding one tiny template, Prefab/Bench/Pebble (an object with one child).
std::filesystem::path TinyTemplateRoot()
{
    std::filesystem::path root = std::filesystem::temp_directory_path() / "forgeyard-core-bench";
    std::filesystem::create_directories(root / "Prefab" / "Bench");
    std::ofstream(root / "Prefab" / "Bench" / "Pebble.json") << R"({ "name": "Pebble", "children": [ { "name": "Mesh" } ] })";
    return root;
}

void PoolTakeAndReturn(benchmark::State& state)
{
    GameReset::ResetAll();
    engine::Engine::Instance().GetAssets().SetRoot(TinyTemplateRoot());
    InstantiateMgr& pool = InstantiateMgr::Instance();
    pool.Init();
    Send::SendMsg(SendType::OnGameStart);
    pool.RecoveryObject(pool.GetFromObjectPool("Bench", "Pebble"));
    size_t objectsBefore = engine::Engine::Instance().GetScene().ObjectCount();
    for (auto _ : state) {
        engine::GameObject* pebble = pool.GetFromObjectPool("Bench", "Pebble");
        pool.RecoveryObject(pebble);
    }
    state.counters["objects made"] =
        static_cast<double>(engine::Engine::Instance().GetScene().ObjectCount() - objectsBefore);
    GameReset::ResetAll();
}

} // namespace

BENCHMARK(SendToThreeListeners);
BENCHMARK(PoolTakeAndReturn);

BENCHMARK_MAIN();
