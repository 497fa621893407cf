#pragma once
// The object pool keyed by template name. Objects that come and go all the time (ore,
// ingots, weapons, effects, the horse, tray icons) are taken and returned instead of made
// and destroyed. A take never hands out the last idle object: it refills first.
// OnGameStart empties the pool and makes a fresh root; spares made before are forgotten.

#include "core/OrderedMap.h"
#include "core/Payload.h"
#include "core/Singleton.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine { class GameObject; }

class InstantiateMgr : public Singleton<InstantiateMgr> {
public:
    void Init();
    void OnGameStart(const Payload& payload);

    /// A copy of "Prefab/<path>/<name>" at the origin, without a parent; null when missing.
    engine::GameObject* GetObject(std::string_view path, std::string_view name);
    /// Adds `count` copies (Num when 0) to the pool of `name`.
    void FillObjectPool(std::string_view path, std::string_view name, size_t count = 0);
    /// An idle object, inactive and parented wherever it was; the caller places and activates it.
    /// A pool that runs low is refilled to `reserve` idle copies, or by Num when that is fewer:
    /// pools whose use peaks at random (ore and ingots of a random kind) then reach their
    /// steady size on their first use instead of growing a little now and then all game long.
    engine::GameObject* GetFromObjectPool(std::string_view path, std::string_view name, size_t reserve = 0);
    /// Returns a pooled copy (name ending in "(Clone)") to the end of its list.
    void RecoveryObject(engine::GameObject* go);

    engine::GameObject* PoolRoot() const { return poolTF; }
    size_t IdleCount(const std::string& name) const;
    /// Idle objects of every template.
    size_t IdleTotal() const;

    int Num = 2;

private:
    struct Pool {
        std::vector<engine::GameObject*> idle;
        /// Copies made for this pool so far, idle or in use.
        size_t made = 0;
    };

    OrderedMap<std::string, Pool> ObjectPoolDic;
    engine::GameObject* poolTF = nullptr;
};
