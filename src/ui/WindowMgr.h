#pragma once
// Loads, caches, opens and closes windows by their class name, and pools the dimming masks.
//
// A window is loaded once on its first request ("ui/Win_" + name), parented to its layer
// root and kept for the run; a name whose asset failed is remembered as missing and
// never retried. openList holds the open windows' names in opening order. Nothing here is
// ever destroyed; Clear only forgets.

#include "core/Singleton.h"
#include "ui/MaskItemView.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Transform;
} // namespace engine

class BaseWindow;

class WindowMgr : public Singleton<WindowMgr> {
public:
    void Init() {}
    void Clear();

    template <typename T>
    void OpenWindow() { OpenWindow(std::string(T::TYPE_NAME)); }
    template <typename T>
    void CloseWindow() { CloseWindow(std::string(T::TYPE_NAME)); }

    void CloseWindow(const std::string& winName);
    /// Closes every open window of that group, in opening order.
    void CloseGroupWindow(int group);
    /// The cached window, loaded on first request; nullptr when its asset or component is missing.
    BaseWindow* GetWindow(const std::string& name);
    BaseWindow* InstantiateWin(const std::string& winName);
    /// Puts the window under the layer root of its type, keeping its local placement.
    void WinSetParent(BaseWindow* window);
    /// A free mask (a new one when all are in use) placed behind `winTR`; nullptr when the
    /// "WindowMask" part is missing. The pool keeps ownership.
    MaskItemView* GetMaskView(engine::Transform* winTR);

    const std::vector<std::string>& OpenList() const { return openList; }
    /// Whether an open modal window (a reward, the order board, the upgrade window) lies
    /// over the main screen.
    bool ModalOpen() const { return m_openModals > 0; }
    /// Whether the main screen has the player's input: no other window took it over.
    bool MainScreenInput() const { return m_mainScreenInput; }
    /// A window opening over the main screen takes its input (false); closing gives it back.
    void SetMainScreenInput(bool value) { m_mainScreenInput = value; }
    const std::vector<std::unique_ptr<MaskItemView>>& MaskItemViews() const { return maskItemViewList; }

private:
    friend class Singleton<WindowMgr>;
    WindowMgr() = default;

    void OpenWindow(const std::string& name);
    static bool IsModal(BaseWindow& window);

    std::map<std::string, BaseWindow*> allList;
    std::vector<std::string> openList;
    /// The entries of openList that name a modal window, counted as they come and go, so
    /// the main screen's per-frame question looks nothing up.
    int m_openModals = 0;
    std::vector<std::unique_ptr<MaskItemView>> maskItemViewList;
    bool m_mainScreenInput = true;
};
