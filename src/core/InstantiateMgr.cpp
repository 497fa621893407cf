#include "core/InstantiateMgr.h"

#include "core/LocalAssetMgr.h"
#include "core/Send.h"

namespace {

constexpr size_t CLONE_SUFFIX_LENGTH = 7; // "(Clone)"

} // namespace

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

void InstantiateMgr::FillObjectPool(std::string_view path, std::string_view name)
{
    std::vector<engine::GameObject*>& list = ObjectPoolDic.Insert(std::string(name), {});
    for (int i = 0; i < Num; ++i) {
        engine::GameObject* copy = GetObject(path, name);
        if (copy == nullptr) {
            continue;
        }
        list.push_back(copy);
        copy->GetTransform().SetParent(poolTF != nullptr ? &poolTF->GetTransform() : nullptr);
        copy->SetActive(false);
    }
}

engine::GameObject* InstantiateMgr::GetFromObjectPool(std::string_view path, std::string_view name)
{
    const std::string key(name);
    const std::vector<engine::GameObject*>* list = ObjectPoolDic.Find(key);
    if (list == nullptr || list->size() <= 1) {
        FillObjectPool(path, name);
    }
    std::vector<engine::GameObject*>& idle = *ObjectPoolDic.Find(key);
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
    std::string poolName = go->Name().substr(0, go->Name().size() - CLONE_SUFFIX_LENGTH);
    std::vector<engine::GameObject*>* list = ObjectPoolDic.Find(poolName);
    if (list == nullptr) {
        return;
    }
    list->push_back(go);
    go->GetTransform().SetParent(nullptr);
    go->SetActive(false);
}

size_t InstantiateMgr::IdleCount(const std::string& name) const
{
    const std::vector<engine::GameObject*>* list = ObjectPoolDic.Find(name);
    return list != nullptr ? list->size() : 0;
}

size_t InstantiateMgr::IdleTotal() const
{
    size_t total = 0;
    for (const auto& [name, list] : ObjectPoolDic) {
        total += list.size();
    }
    return total;
}
