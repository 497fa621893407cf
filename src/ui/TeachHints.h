#pragma once
// The tutorial's hints on the main screen (while FactoryViewMgr::isOnTeach): the upgrade
// finger on a fresh yard, slot 0's finger once the first floor stands, the panel finger
// after the tutorial order is accepted, and the drag hint gliding from the first free sword
// to the second while the panel is up. The two free swords come from CoShowFingerDelay.
// Paying the first order ends the tutorial for good; from then on no hint rule runs.
//
// The main screen owns one beside its tray view and slot views, which live as long as it,
// and tells it where the order panel is: the hints know nothing of how the panel moves.

#include "core/SaveKeys.h"
#include "engine/Routine.h"
#include "engine/RoutineRunner.h"
#include "engine/VectorMath.h"

#include <functional>
#include <optional>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class AddOrderProxy;
class WeaponTrayView;

class TeachHints {
public:
    using SlotViews = std::function<AddOrderProxy*(int index)>;

    /// Seconds between the two free swords' arrival and placing the drag hint.
    static constexpr float FINGER_DELAY = 1.5f;
    /// The drag hint counts as arrived within this distance of its target.
    static constexpr float FINGER_ARRIVED = 0.05f;
    /// Stored once the tutorial's panel step is done, so a reopened game resumes after it.
    static constexpr const char* TEACH_PANEL = SaveKeys::TEACH_PANEL;

    TeachHints(WeaponTrayView& tray, SlotViews slotViews);

    /// Finds the fingers and the panel button under the main screen's root.
    void InitCtrl(const engine::GameObject& screen);
    /// The hints of a game opened while the tutorial is on. A game that had reached the drag
    /// step gets the panel raised by `raisePanel` (as a tap on its button) and the drag hint.
    void Open(bool panelUp, const std::function<void()>& raisePanel);

    /// Slot 0's finger: points at its add button.
    void ShowAddFinger();
    /// The panel finger (when the panel is down), then the hint routine.
    void ShowUpFinger(bool panelUp);
    /// Two free level-0 swords, then, 1.5 s later, the drag hint from the first to the second.
    engine::Routine CoShowFingerDelay();

    /// Glide, tap and end rules of the drag hint (before the panel moves); `onBattle`: the
    /// main screen has the input.
    void DragHint(bool onBattle);
    /// Shows the drag hint once the panel is up (`arrived`), hides it while it is down.
    void PanelHint(bool panelUp, bool arrived);
    /// Hides the fingers (they stay active, only unseen) while a window covers the screen;
    /// called every frame, it fades them when `covered` or the number of slots changed.
    void Cover(bool covered, int slotCount);
    /// The panel was raised: the panel finger goes, and in the tutorial with its order
    /// accepted the panel step is stored as done.
    void OnPanelRaised();
    /// A merge ends the drag hint.
    void EndDragHint();
    void HideUpgradeFinger();

    engine::GameObject* UpgradeFinger() const { return upgradeFinger; }
    engine::GameObject* UpFinger() const { return imgUpFinger; }
    engine::GameObject* DragFinger() const { return imgFinger; }

    engine::RoutineHandle coShowFingerDelay = engine::NO_ROUTINE;
    /// Weapons the drag hint runs between; set once per run (pooled objects live for the run).
    engine::Transform* fingerStartPos = nullptr;
    engine::Transform* fingerMovePos = nullptr;
    /// Interpolation factor per second of the glide.
    float fingerMoveSpeed = 2.5f;
    /// The drag hint is placed and no merge has ended it yet.
    bool isShowFinger = false;
    /// From a weapon's origin (its bottom-left corner) to the middle of a sword's picture.
    engine::Vec3 fingerOffset{54.0f, 129.6f, 0.0f};

private:
    static bool SlotZeroHasOrder();
    void StartDragHint();
    /// The drag hint's next position: gliding to the second sword, or back at the first.
    void GlideDragFinger();

    WeaponTrayView& m_tray;
    SlotViews m_slotViews;
    engine::GameObject* upgradeFinger = nullptr;
    engine::GameObject* imgUpFinger = nullptr;
    engine::GameObject* imgFinger = nullptr;
    const engine::Transform* panelButton = nullptr;
    /// What the fingers were last faded for; nothing before the first Cover.
    std::optional<bool> m_covered;
    int m_coveredSlots = 0;
};
