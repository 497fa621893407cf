/*
 * Keeps idle copies of prefabs in one list per template name and lends them out. GetFromObjectPool
 * takes from the front of a list and calls FillObjectPool when it runs low; RecoveryObject puts a
 * copy at the back, so the copy idle longest is used first. The path only serves to load the
 * template and is not part of the key, so template names must be unique across paths.
 */
#include "core/InstantiateMgr.h"

#include "core/LocalAssetMgr.h"
#include "core/Send.h"

#include <algorithm>

namespace {

constexpr size_t CLONE_SUFFIX_LENGTH = 7; // "(Clone)"

} // namespace

// The pool root is made when the message arrives, not here; until then poolTF is null and new
// spares get no parent.
void InstantiateMgr::Init() { Send::RegisterMsg(SendType::OnGameStart, BroadcastCallBack::Bind(this, &InstantiateMgr::OnGameStart)); }

void InstantiateMgr::OnGameStart(const Payload&)
{
    ObjectPoolDic.Clear();
    poolTF = engine::Engine::Instance().GetScene().CreateObject("ObjectPool");
}

engine::GameObject* InstantiateMgr::GetObject(std::string_view path, std::string_view name)
{
    PrefabRef prefab = LocalAssetMgr::Instance().Load_Prefab(std::string(path) + "/" + std::string(name));
    engine::GameObject* copy = engine::Engine::Instance().GetScene().Instantiate(prefab.get(), nullptr);
    if (copy != nullptr) {
        copy->GetTransform().SetLocalPosition(engine::Vec3(0.0f));
        copy->GetTransform().SetLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    return copy;
}

void InstantiateMgr::FillObjectPool(std::string_view path, std::string_view name, size_t count)
{
    // A pool that exists comes back untouched, so a refill adds to it. The entry is made even when
    // no copy succeeds, which GetFromObjectPool relies on.
    Pool& pool = ObjectPoolDic.Insert(std::string(name), {});
    const size_t copies = count > 0 ? count : static_cast<size_t>(std::max(Num, 0));
    for (size_t i = 0; i < copies; ++i) {
        engine::GameObject* copy = GetObject(path, name);
        if (copy == nullptr) {
            continue;
        }
        ++pool.made;
        pool.idle.push_back(copy);
        copy->GetTransform().SetParent(poolTF != nullptr ? &poolTF->GetTransform() : nullptr);
        copy->SetActive(false);
    }
    // Room for every copy made, so returning them never grows the list.
    pool.idle.reserve(pool.made);
}

engine::GameObject* InstantiateMgr::GetFromObjectPool(std::string_view path, std::string_view name, size_t reserve)
{
    Pool* pool = ObjectPoolDic.Find(name);
    if (pool == nullptr || pool->idle.size() <= 1) {
        const size_t idle = pool != nullptr ? pool->idle.size() : 0;
        const size_t added = static_cast<size_t>(std::max(Num, 0));
        // With Num 2, one idle copy and a reserve of 10, 10 is more than 1 + 2, so 9 are added to
        // reach 10. With a reserve of 3 the sum is not exceeded and Num copies are added.
        FillObjectPool(path, name, reserve > idle + added ? reserve - idle : added);
        pool = ObjectPoolDic.Find(name);
    }
    std::vector<engine::GameObject*>& idle = pool->idle;
    // Still empty after a refill when no copy could be made, for example because the template is
    // missing.
    if (idle.empty()) {
        return nullptr;
    }
    engine::GameObject* taken = idle.front();
    idle.erase(idle.begin());
    return taken;
}

void InstantiateMgr::RecoveryObject(engine::GameObject* go)
{
    if (go == nullptr || go->Name().size() < CLONE_SUFFIX_LENGTH) {
        return;
    }
    const std::string_view name = go->Name();
    // The key is the name without its last seven characters: "Ore(Clone)" goes back to the pool
    // "Ore". A copy must therefore keep its name while it is in use.
    Pool* pool = ObjectPoolDic.Find(name.substr(0, name.size() - CLONE_SUFFIX_LENGTH));
    if (pool == nullptr) {
        return;
    }
    pool->idle.push_back(go);
    go->GetTransform().SetParent(nullptr);
    go->SetActive(false);
}

size_t InstantiateMgr::IdleCount(const std::string& name) const
{
    const Pool* pool = ObjectPoolDic.Find(name);
    return pool != nullptr ? pool->idle.size() : 0;
}

size_t InstantiateMgr::IdleTotal() const
{
    size_t total = 0;
    for (const auto& [name, pool] : ObjectPoolDic) {
        total += pool.idle.size();
    }
    return total;
}
