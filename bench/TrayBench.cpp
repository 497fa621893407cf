// The weapon tray full (all 56 cells covered, mixed types) on the open main screen: one
// frame steps the 2D physics and runs the main screen's update. Reports time and heap
// allocations per frame with the pile at rest, while a weapon is held and dragged, and
// while the order panel keeps moving (every body follows it and stays awake).

#include "support/AllocationCounter.h"

#include "core/GameReset.h"
#include "core/Send.h"
#include "engine/Engine.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/UIRect.h"
#include "engine/World2D.h"
#include "game/GameComponents.h"
#include "game/GameStateMgr.h"
#include "model/Tray.h"
#include "model/WeaponShape.h"
#include "ui/BattleWindow.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr float FRAME = 1.0f / 60.0f;

void Tick(int frames)
{
    for (int i = 0; i < frames; ++i) {
        engine::Engine::Instance().Tick(FRAME);
    }
}

/// True when every column a weapon of `type` may enter has its footprint's columns level,
/// so the weapon leaves no hole under it.
bool EntersWithoutHole(const TrayGrid& grid, FloorType type)
{
    if (WeaponShape::Of(type).columns == 1) {
        return true;
    }
    for (int column : grid.spawnPosList) {
        if (grid.TopRun(column) != grid.TopRun(column + 1)) {
            return false;
        }
    }
    return true;
}

int CoveredCells(const TrayGrid& grid)
{
    int covered = 0;
    for (const auto& [column, cells] : grid.posInfoDic) {
        for (const TrayGrid::Cell& cell : cells) {
            covered += cell != TrayGrid::NO_WEAPON ? 1 : 0;
        }
    }
    return covered;
}

/// Opens the main screen with its panel raised and fills the tray with a mixed pile.
BattleWindow& StartFullTray()
{
    GameReset::ResetAll();
    engine::Engine& eng = engine::Engine::Instance();
    eng.GetAssets().SetRoot(FORGEYARD_BENCH_ASSET_DIR);
    eng.SetPreferences(std::make_unique<engine::MemoryPreferenceStore>());
    eng.GetRandom().Seed(5u);
    GameComponents::RegisterAll();
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    GameStateMgr::Instance().SwitchState(GameState::Battle);
    BattleWindow& window = *BattleWindow::Instance();
    window.OnUPClick();
    const FloorType order[] = {FloorType::Axe, FloorType::Sword, FloorType::Dagger, FloorType::Shield, FloorType::Ring};
    TrayGrid& grid = Tray::Instance().Grid();
    for (int arrival = 0; CoveredCells(grid) < 56 && arrival < 400; ++arrival) {
        for (FloorType type : order) {
            grid.SpawnPosListCheck(type);
            if (!grid.isFull && EntersWithoutHole(grid, type)) {
                Send::SendMsg(SendType::GetWeapon, {type, arrival % 4});
                break;
            }
        }
        Tick(70); // the column blocks run out and the weapon lands
    }
    Tick(300);
    return window;
}

void Report(benchmark::State& state, long long allocations)
{
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["weapons"] = static_cast<double>(Tray::Instance().Weapons().size());
    state.counters["cells"] = static_cast<double>(CoveredCells(Tray::Instance().Grid()));
    state.counters["bodies"] = static_cast<double>(engine::Engine::Instance().GetWorld2D().BodiesInWorld());
}

void BM_FullTrayAtRest(benchmark::State& state)
{
    StartFullTray();
    engine::Engine& eng = engine::Engine::Instance();
    const long long before = AllocationCounter::Count();
    for (auto _ : state) {
        eng.Tick(FRAME);
    }
    Report(state, AllocationCounter::Count() - before);
    GameReset::ResetAll();
}

void BM_FullTrayDragging(benchmark::State& state)
{
    BattleWindow& window = StartFullTray();
    engine::Engine& eng = engine::Engine::Instance();
    const engine::GameObject* first = window.TrayView().Object(Tray::Instance().Weapons().front().id);
    const engine::Vec2 grab = first->GetComponent<engine::UIRect>()->ScreenCenter();
    eng.GetInput().PointerDownAt(grab);
    eng.Tick(FRAME);
    float angle = 0.0f;
    const long long before = AllocationCounter::Count();
    for (auto _ : state) {
        angle += 0.05f;
        eng.GetInput().PointerMoveTo(grab + 120.0f * engine::Vec2(std::cos(angle), std::sin(angle)));
        eng.Tick(FRAME);
    }
    const long long allocations = AllocationCounter::Count() - before;
    state.counters["held"] = window.HeldWeapon() != nullptr ? 1.0 : 0.0;
    Report(state, allocations);
    GameReset::ResetAll();
}

/// The panel goes down and up again and again: every body follows it, awake.
void BM_FullTrayPanelMoving(benchmark::State& state)
{
    BattleWindow& window = StartFullTray();
    engine::Engine& eng = engine::Engine::Instance();
    int frame = 0;
    const long long before = AllocationCounter::Count();
    for (auto _ : state) {
        if (++frame % 30 == 0) {
            window.OnUPClick();
        }
        eng.Tick(FRAME);
    }
    Report(state, AllocationCounter::Count() - before);
    GameReset::ResetAll();
}

} // namespace

BENCHMARK(BM_FullTrayAtRest)->Unit(benchmark::kMicrosecond)->Iterations(6000);
BENCHMARK(BM_FullTrayDragging)->Unit(benchmark::kMicrosecond)->Iterations(6000);
BENCHMARK(BM_FullTrayPanelMoving)->Unit(benchmark::kMicrosecond)->Iterations(6000);
BENCHMARK_MAIN();
