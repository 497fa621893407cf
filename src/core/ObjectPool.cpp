/*
 * Hands out active copies of prefabs and takes them back for reuse. Get prefers the copy that has
 * been idle longest and otherwise instantiates the template kept in GODic; Recycle files a copy in
 * poolDic under its name. Neither map knows the path, so a template name must be unique across
 * paths.
 */
#include "core/ObjectPool.h"

#include "engine/Engine.h"
#include "engine/Scene.h"

engine::GameObject* ObjectPool::Get(std::string_view path, std::string_view name, engine::Transform* parent,
                                    bool isResetPos)
{
    const std::string templateName(name);
    const std::string copyName = templateName + "(Clone)";
    engine::GameObject* copy = nullptr;
    std::vector<engine::GameObject*>* idle = poolDic.Find(copyName);
    if (idle != nullptr && !idle->empty()) {
        copy = idle->front();
        idle->erase(idle->begin());
        copy->GetTransform().SetParent(parent);
    } else {
        if (!GODic.Contains(templateName)) {
            std::string assetName = path.empty() ? templateName : std::string(path) + "/" + templateName;
            // A failed load is stored too, as a null reference, so a missing template is loaded
            // and logged only once.
            GODic.Insert(templateName, LocalAssetMgr::Instance().Load_Prefab(assetName));
        }
        copy = engine::Engine::Instance().GetScene().Instantiate(GODic.Find(templateName)->get(), parent);
    }
    if (copy == nullptr) {
        return nullptr;
    }
    // Recycle files the object under its current name, so the copy must carry exactly the name
    // that Get searches for.
    copy->SetName(copyName);
    if (isResetPos) {
        copy->GetTransform().SetLocalPosition(engine::Vec3(0.0f));
        copy->GetTransform().SetLocalEulerAngles(engine::Vec3(0.0f));
    }
    // A reused copy was deactivated by Recycle, so it has to be switched on again.
    copy->SetActive(true);
    return copy;
}

engine::GameObject* ObjectPool::Recycle(engine::GameObject* go, bool isResetParent)
{
    if (go == nullptr) {
        return nullptr;
    }
    poolDic.Insert(go->Name(), {}).push_back(go);
    if (isResetParent) {
        go->GetTransform().SetParent(poolTrans);
    }
    go->SetActive(false);
    return go;
}

size_t ObjectPool::IdleTotal() const
{
    size_t total = 0;
    for (const auto& [name, list] : poolDic) {
        total += list.size();
    }
    return total;
}
