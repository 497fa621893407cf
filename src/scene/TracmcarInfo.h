#pragma once
// The minecar fleet (spelled so): the carts, the fleet level (stored under "Minecar")
// that sets how many carts run and how much each holds, and the train-wide rules: depart
// when every active cart is really full, stop while one cart unloads, resume after.
//
// Life cycle: built once by the factory view on its "Tramcar" child, one Minecar per
// child in child order; ticked by the factory view every frame; Upgrade on the Minecar
// build line. Lives for the whole run.

#include "core/SaveKeys.h"
#include "scene/SceneTypes.h"

#include "core/GameTypes.h"
#include "core/OrderedMap.h"

#include <memory>
#include <string_view>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class FactoryView;
class Minecar;

class TracmcarInfo {
public:
    static constexpr std::string_view MINECAR = SaveKeys::MINECAR;
    static constexpr int Base_NUM = 10;
    static constexpr int ADD_NUM = 10;
    /// Capacity of a cart once the level has moved on to the next cart.
    static constexpr int FULL_CART_NUM = 50;

    /// `itemGO` is the fleet object (may be null: no carts); `factoryView` owns the fleet.
    TracmcarInfo(engine::GameObject* itemGO, FactoryView* factoryView);
    ~TracmcarInfo();
    TracmcarInfo(const TracmcarInfo&) = delete;
    TracmcarInfo& operator=(const TracmcarInfo&) = delete;

    /// Applies the fleet level to the carts' capacities.
    void UpdateMine();
    void Update();
    void Upgrade();
    /// The first active cart that waits for ore, or null.
    Minecar* GetMinecarTarget() const;
    /// True (and the train departs) when every active cart holds all its pieces.
    bool AllFullCheck();
    void StopMinecar();
    void StartMove();
    float GetMinecarSpawnPos() const;
    MinecarState GetMinecarState() const;
    int GetMinecarNum() const { return m_Level * ADD_NUM; }

    int level() const { return m_Level; }
    void SetLevel(int value);
    FactoryView* factoryView() const { return m_factoryView; }
    /// The cart at `index`, or null.
    Minecar* GetMinecar(int index) const;
    /// The train shows one capacity label, on its first active cart: the load of all its
    /// carts together; the other carts' labels are hidden.
    void FreshTrainLoad();
    size_t MinecarCount() const { return minecarDic.Size(); }

    const BuildType buildType = BuildType::Minecar;

private:
    bool IsActive(const Minecar& car) const;

    int m_Level = 1;
    engine::GameObject* itemGO = nullptr;
    engine::Transform* trans = nullptr;
    FactoryView* m_factoryView = nullptr;
    OrderedMap<int, std::unique_ptr<Minecar>> minecarDic;
};
