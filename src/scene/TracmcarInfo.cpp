/*
 * Turns one saved fleet level into per-cart capacities and runs the carts as a single train. The
 * constructor restores the level, wraps each child object in a cart and lets UpdateMine spread the
 * level over them; Upgrade repeats that last step. Whole-train orders such as AllFullCheck,
 * StopMinecar and StartMove walk the same map and skip inactive carts, so a cart takes part only
 * while its object is active.
 */
#include "scene/TracmcarInfo.h"

#include "scene/Minecar.h"

#include "core/LocalSave.h"
#include "core/StoredInt.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "factory/FactoryMgr.h"
#include "refdata/RefBuild.h"

TracmcarInfo::TracmcarInfo(engine::GameObject* fleetGO, FactoryView* view) : itemGO(fleetGO), m_factoryView(view)
{
    trans = itemGO != nullptr ? &itemGO->GetTransform() : nullptr;
    // An in-range level goes through SetLevel and is written back to the save. An out-of-range one
    // is kept in memory only, so the constructor leaves the stored entry as it was.
    const StoredInt stored = StoredInt::Read(MINECAR, 1, 1, RefBuild::MaxLevelOf(buildType));
    if (stored.inRange) {
        SetLevel(stored.value);
    } else {
        m_Level = stored.value;
    }
    if (trans != nullptr) {
        for (int i = 0; i < trans->ChildCount(); ++i) {
            // The key is the child index, which UpdateMine relies on when it picks carts by level.
            minecarDic.TryInsert(i, std::make_unique<Minecar>(&trans->GetChild(i)->gameObject(), this));
        }
    }
    UpdateMine();
}

// Defaulted here because destroying the unique_ptr elements needs the full Minecar type, which the
// header only declares.
TracmcarInfo::~TracmcarInfo() = default;

void TracmcarInfo::SetLevel(int value)
{
    m_Level = value;
    LocalSave::SetInt(MINECAR, value);
}

Minecar* TracmcarInfo::GetMinecar(int index) const
{
    const std::unique_ptr<Minecar>* car = minecarDic.Find(index);
    return car != nullptr ? car->get() : nullptr;
}

bool TracmcarInfo::IsActive(const Minecar& car) const { return car.ItemGO()->ActiveSelf(); }

void TracmcarInfo::UpdateMine()
{
    const int step = FactoryMgr::Instance().GetBuildMaxLevel(buildType) / 4;
    if (step <= 0) {
        engine::Log::Error("TracmcarInfo.UpdateMine: the Minecar line's max level is below 4");
        return;
    }
    // The level fills carts in order. With a maximum of 20, step is 5; level 12 gives k = 2 and r
    // = 2, so carts 0 and 1 hold 50 and cart 2 holds 20. At level 20, r is 0 and only the full
    // carts are set.
    const int k = m_Level / step;
    const int r = m_Level % step;
    if (Minecar* newest = GetMinecar(k); r > 0 && newest != nullptr) {
        newest->SetData(r * ADD_NUM);
    }
    for (int j = 0; j < k; ++j) {
        if (Minecar* car = GetMinecar(j)) {
            car->SetData(FULL_CART_NUM);
        }
    }
}

void TracmcarInfo::Update()
{
    for (auto& entry : minecarDic) {
        entry.second->Update();
    }
    // A cart's label may be shown again by its own animation: only the lead keeps one.
    bool lead = true;
    for (auto& [index, car] : minecarDic) {
        if (IsActive(*car)) {
            if (!lead) {
                car->HideLoad();
            }
            lead = false;
        }
    }
}

void TracmcarInfo::FreshTrainLoad()
{
    Minecar* lead = nullptr;
    int cur = 0;
    int max = 0;
    for (auto& [index, car] : minecarDic) {
        if (!IsActive(*car)) {
            continue;
        }
        if (lead == nullptr) {
            lead = car.get();
        } else {
            car->HideLoad();
        }
        // Two active carts loaded 50 of 50 and 5 of 20 show 55 of 70 on the lead.
        cur += car->CurNum();
        max += car->MaxNum();
    }
    if (lead != nullptr) {
        lead->ShowLoad(cur, max);
    }
}

void TracmcarInfo::Upgrade()
{
    SetLevel(StoredInt::Increment(m_Level));
    UpdateMine();
}

Minecar* TracmcarInfo::GetMinecarTarget() const
{
    for (const auto& entry : minecarDic) {
        if (IsActive(*entry.second) && entry.second->minecarState() == MinecarState::Wait) {
            return entry.second.get();
        }
    }
    return nullptr;
}

bool TracmcarInfo::AllFullCheck()
{
    // All carts are checked before one is moved, so the train never departs in part. With no
    // active cart the check passes and returns true.
    for (const auto& entry : minecarDic) {
        const Minecar& car = *entry.second;
        if (IsActive(car) && !(car.minecarState() == MinecarState::Full && car.IsFullFinish())) {
            return false;
        }
    }
    for (auto& entry : minecarDic) {
        if (IsActive(*entry.second)) {
            entry.second->ChangeMinecarState(MinecarState::Move);
        }
    }
    return true;
}

void TracmcarInfo::StopMinecar()
{
    for (auto& entry : minecarDic) {
        // Only moving carts are stopped, and StartMove wakes only stopped ones, so waiting or full
        // carts keep their state through the pair.
        if (IsActive(*entry.second) && entry.second->minecarState() == MinecarState::Move) {
            entry.second->ChangeMinecarState(MinecarState::Stop);
        }
    }
}

void TracmcarInfo::StartMove()
{
    for (auto& entry : minecarDic) {
        if (IsActive(*entry.second) && entry.second->minecarState() == MinecarState::Stop) {
            entry.second->ChangeMinecarState(MinecarState::Move);
        }
    }
}

float TracmcarInfo::GetMinecarSpawnPos() const
{
    const Minecar* first = GetMinecar(0);
    return first != nullptr ? first->GetPos() : 0.0f;
}

MinecarState TracmcarInfo::GetMinecarState() const
{
    const Minecar* first = GetMinecar(0);
    return first != nullptr ? first->minecarState() : MinecarState::Hide;
}
