/*
 * Opens and closes windows by name, with allList as the cache of loaded windows and openList as
 * the record of what is open. Opening goes through GetWindow, which loads on a miss, then closes
 * the window's group, records the name and starts the window's own opening. Closing removes the
 * record first and then starts the window's closing. m_openModals must change together with
 * openList, since ModalOpen relies on the count alone.
 */
#include "ui/WindowMgr.h"

#include "core/LocalAssetMgr.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "ui/BaseWindow.h"
#include "ui/MaskItemView.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowInfo.h"

#include <algorithm>

namespace {

constexpr const char* WINDOW_NULL = "open window fail window is null ";

} // namespace

// The list and its modal count are reset together. The windows' scene objects are not destroyed
// here, and m_mainScreenInput keeps its value.
void WindowMgr::Clear()
{
    allList.clear();
    openList.clear();
    m_openModals = 0;
    maskItemViewList.clear();
}

void WindowMgr::OpenWindow(const std::string& name)
{
    BaseWindow* window = GetWindow(name);
    if (window == nullptr) {
        engine::Log::Error(WINDOW_NULL + name);
        return;
    }
    if (window->hasOpen) {
        return;
    }
    if (const int group = window->windowInfo().group; group != 0) {
        // Runs before this window's name enters openList; otherwise the window would be closed
        // along with its own group.
        CloseGroupWindow(group);
    }
    openList.push_back(name);
    m_openModals += IsModal(*window) ? 1 : 0;
    window->transform().SetAsLastSibling();
    window->DoOpen();
}

void WindowMgr::CloseWindow(const std::string& winName)
{
    BaseWindow* window = GetWindow(winName);
    if (window == nullptr) {
        engine::Log::Error(WINDOW_NULL + winName);
        return;
    }
    if (!window->hasOpen) {
        return;
    }
    // The count drops only when a name was really removed, so it cannot fall below the modal
    // entries still listed.
    if (auto it = std::find(openList.begin(), openList.end(), winName); it != openList.end()) {
        openList.erase(it);
        m_openModals -= IsModal(*window) ? 1 : 0;
    }
    window->DoClose(true);
}

// Read both on opening and on closing, so a window's type must not change while it is open or the
// count would drift.
bool WindowMgr::IsModal(BaseWindow& window) { return window.windowInfo().windowType == WindowType::Modal; }

void WindowMgr::CloseGroupWindow(int group)
{
    // Each close removes its name from the live list, so walk a copy.
    const std::vector<std::string> snapshot = openList;
    for (const std::string& name : snapshot) {
        auto it = allList.find(name);
        if (it != allList.end() && it->second != nullptr && it->second->windowInfo().group == group) {
            it->second->CloseWindow();
        }
    }
}

BaseWindow* WindowMgr::GetWindow(const std::string& name)
{
    if (auto it = allList.find(name); it != allList.end()) {
        return it->second;
    }
    BaseWindow* window = InstantiateWin(name);
    // A failed load is stored too, as null, so later requests return null from the cache without
    // loading again.
    allList.emplace(name, window);
    return window;
}

BaseWindow* WindowMgr::InstantiateWin(const std::string& winName)
{
    PrefabRef prefab = LocalAssetMgr::Instance().Load_UI(winName);
    if (prefab == nullptr) {
        engine::Log::Error("无法获得窗口" + winName + "资源！");
        return nullptr;
    }
    engine::GameObject* object = engine::Engine::Instance().GetScene().Instantiate(prefab.get());
    if (object == nullptr) {
        engine::Log::Error("无法获得窗口" + winName + "资源！");
        return nullptr;
    }
    object->SetName("Win_" + winName);
    // Hidden before anything else happens to it, so a loaded window stays out of sight until it is
    // opened.
    object->SetActive(false);
    BaseWindow* window = object->GetComponent<BaseWindow>();
    if (window == nullptr) {
        engine::Log::Error("预制上没有挂对应的脚本:" + winName);
        return nullptr;
    }
    WinSetParent(window);
    return window;
}

void WindowMgr::WinSetParent(BaseWindow* window)
{
    // Without a layer root the window keeps the parent it was created with.
    if (const UIRootTwoD* root = UIRootTwoD::Ensure()) {
        root->SortWindow(&window->transform(), window->windowInfo().windowType);
    }
}

MaskItemView* WindowMgr::GetMaskView(engine::Transform* winTR)
{
    MaskItemView* view = nullptr;
    for (const auto& candidate : maskItemViewList) {
        // State None marks a mask as free. The first free one is reused, so the pool grows only
        // when all its masks are in use at once.
        if (candidate->State() == UIMaskState::None) {
            view = candidate.get();
            break;
        }
    }
    if (view == nullptr) {
        PrefabRef prefab = LocalAssetMgr::Instance().Load_UIPrefab("WindowMask");
        engine::GameObject* maskGO = engine::Engine::Instance().GetScene().Instantiate(prefab.get());
        if (maskGO == nullptr) {
            return nullptr;
        }
        // The view is held through a unique_ptr, so the returned pointer stays valid when the
        // vector grows.
        view = maskItemViewList.emplace_back(std::make_unique<MaskItemView>(maskGO)).get();
    }
    view->SetData(winTR);
    return view;
}
