#pragma once
// Turns the game's short asset names into packaged paths and loads them, logging one
// uniform error when an asset is missing:
//   Load_RefData  "refdata/" + name        Load_UI        "ui/Win_" + name
//   Load_Prefab   "Prefab/" + name         Load_UIPrefab  "ui/Prefab/" + name
//   Load_UISprite "Atlas/" + pack + "/" + name

#include "core/Singleton.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Image;
class Prefab;
struct Sprite;
struct TextAsset;
} // namespace engine

using PrefabRef = std::shared_ptr<const engine::Prefab>;
using SpriteRef = std::shared_ptr<const engine::Sprite>;

class LocalAssetMgr : public Singleton<LocalAssetMgr> {
public:
    /// Calls `callback` before returning: with the asset, or with nullptr after logging.
    void Load_RefData(std::string_view name, const std::function<void(const engine::TextAsset*)>& callback);
    PrefabRef Load_UI(std::string_view name);
    PrefabRef Load_Prefab(std::string_view name);
    PrefabRef Load_UIPrefab(std::string_view name);
    SpriteRef Load_UISprite(std::string_view pack, std::string_view name);
    /// Load_UISprite, then shows the sprite on `image`; a missing sprite (logged) leaves the
    /// image as it was, a null image loads nothing. True when the sprite is shown.
    bool SetUISprite(engine::Image* image, std::string_view pack, std::string_view name);

private:
    PrefabRef LoadTemplate(const std::string& path, std::string_view failure);
};
