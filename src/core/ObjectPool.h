#pragma once
// The second, simpler pool: copies named template name + "(Clone)", each template loaded
// once for the run. The game makes its floor views with it and never returns them.

#include "core/LocalAssetMgr.h"
#include "core/OrderedMap.h"
#include "core/Singleton.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class ObjectPool : public Singleton<ObjectPool> {
public:
    /// An active copy of "Prefab/<path>/<name>" under `parent` (path may be empty);
    /// null when the template is missing.
    engine::GameObject* Get(std::string_view path, std::string_view name, engine::Transform* parent, bool isResetPos);
    /// Puts the copy back under its own name and deactivates it.
    engine::GameObject* Recycle(engine::GameObject* go, bool isResetParent);
    /// Idle copies of every template.
    size_t IdleTotal() const;

private:
    OrderedMap<std::string, std::vector<engine::GameObject*>> poolDic;
    OrderedMap<std::string, PrefabRef> GODic;
    engine::Transform* poolTrans = nullptr;
};
