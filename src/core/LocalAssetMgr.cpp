/*
 * Loads packaged assets by short name: a path is built, the engine's asset store is asked, and a
 * missing asset is logged. The failure then reaches the caller as a null result, or as false from
 * SetUISprite. The three prefab loaders differ in their path prefix and share LoadTemplate for the
 * rest.
 */
#include "core/LocalAssetMgr.h"

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"

namespace {

engine::Assets& Packaged() { return engine::Engine::Instance().GetAssets(); }

// Shared by loading and showing, so the path that was checked is the one the image gets.
std::string SpritePath(std::string_view pack, std::string_view name)
{
    return "Atlas/" + std::string(pack) + "/" + std::string(name);
}

} // namespace

void LocalAssetMgr::Load_RefData(std::string_view name, const std::function<void(const engine::TextAsset*)>& callback)
{
    std::string path = "refdata/" + std::string(name);
    std::optional<engine::TextAsset> asset = Packaged().LoadText(path);
    if (!asset) {
        engine::Log::Error("Failed Load_RefData from " + path);
        callback(nullptr);
        return;
    }
    // The asset is a local of this function, so the pointer is valid only during the callback; a
    // receiver must copy what it wants to keep.
    callback(&*asset);
}

PrefabRef LocalAssetMgr::LoadTemplate(const std::string& path, std::string_view failure)
{
    PrefabRef prefab = Packaged().LoadPrefab(path);
    if (prefab == nullptr) {
        engine::Log::Error(std::string(failure) + path);
    }
    return prefab;
}

PrefabRef LocalAssetMgr::Load_UI(std::string_view name)
{
    return LoadTemplate("ui/Win_" + std::string(name), "Failed UIPrb_Local from ");
}

PrefabRef LocalAssetMgr::Load_Prefab(std::string_view name)
{
    return LoadTemplate("Prefab/" + std::string(name), "Failed Load_UIPrefab from ");
}

PrefabRef LocalAssetMgr::Load_UIPrefab(std::string_view name)
{
    return LoadTemplate("ui/Prefab/" + std::string(name), "Failed Load_UIPrefab from ");
}

SpriteRef LocalAssetMgr::Load_UISprite(std::string_view pack, std::string_view name)
{
    std::string path = SpritePath(pack, name);
    SpriteRef sprite = Packaged().LoadSprite(path);
    if (sprite == nullptr) {
        engine::Log::Error("Load_UISprite: sprite = " + path + ", failed!");
    }
    return sprite;
}

bool LocalAssetMgr::SetUISprite(engine::Image* image, std::string_view pack, std::string_view name)
{
    // The order matters: a null image ends the test before anything is loaded or logged. The
    // loaded sprite only proves that it exists, as the image is given the path.
    if (image == nullptr || Load_UISprite(pack, name) == nullptr) {
        return false;
    }
    image->SetSpritePath(SpritePath(pack, name));
    return true;
}
