#pragma once
// The main screen over the factory: level badge with experience bar, coin counter,
// upgrade button and the order panel (slot row and weapon tray) that rises and falls. It
// shows the player's progress, the coins, the order book and the tray (the models below
// ui/) and turns taps into calls on them.
//
// Life cycle: InitCtrl once at creation (controls, the panel's lowered height, the tray
// view); InitMsg/ClearMsg on every open/close; OnOpen sends OnGameStart, then loads level
// and experience (levelling up from stored experience) and shows the coins. Update moves
// the panel towards its raised or lowered height. Experience gains run as routines on the
// shared runner, one per AddEXP message, side by side. What completed orders still owed when
// the last run ended (a kill) is paid when the screen opens, with a tip saying so.
//
// The order panel is anchored to the bottom edge of the screen, so both heights are
// anchored positions (units above that edge): lowered, where the layout puts it; raised,
// high enough that its lower edge meets the bottom edge, on a screen of any shape.
//
// The weapon tray: GetWeapon (bus) drops a weapon through the tray view; Update starts with
// the tray input and ends with its drop-back, after the panel has moved.
//
// The order slots: OnOpen adds one order-book slot and one AddOrderProxy view per child of
// the slot row and restores each slot's stored order, before the level-ups, which refresh
// every slot. Each arrival and merge offers the tray to the slots (FreshOrder); a completed
// order's leftovers are cleared on FinishCheck.
//
// The tutorial hints (TeachHints) run beside the panel: their drag rules before it moves,
// their panel rule after.

#include "core/OrderedMap.h"
#include "core/Payload.h"
#include "core/Signal.h"
#include "engine/Button.h"
#include "engine/Routine.h"
#include "engine/RoutineRunner.h"
#include "engine/VectorMath.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/CoinDisplay.h"
#include "ui/OrderDelivery.h"
#include "ui/TeachHints.h"
#include "ui/WeaponTrayView.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
class UIRect;
} // namespace engine

class AddOrderProxy;

class BattleWindow : public BaseWindowWrapper<BattleWindow> {
public:
    static constexpr const char* TYPE_NAME = "BattleWindow";

    BattleWindow();
    ~BattleWindow() override;

    /// Level-ups from the stored experience, then badge and bar.
    void InitLevel();
    void AddEXP(const Payload& objs);
    void CoinChange(const Payload& objs);
    /// `coins` just paid by an order: the counter keeps them out until they have flown
    /// from `from` (world position) to it, once no window covers the main screen, then
    /// counts them up. Does nothing while the main screen does not exist.
    static void ShowPaidCoins(double coins, const engine::Vec3& from);
    const CoinCounter& Coins() const { return m_coins.Counter(); }
    const CoinFlight& Flight() const { return m_coins.Flight(); }
    void OnOtherWindowClose(const Payload& objs);
    void OnUPClick();
    /// Hands the input to the upgrade window and opens it; hides the upgrade finger.
    void OnUpgradeClick();
    /// True while the main screen has the player's input (no other window over it).
    bool IsOnBattle() const;

    void Update() override;

    /// Completes at once the orders that a floor raised to the payload's level
    /// [floor type, floor level] now fills with its own weapons (none at level 20).
    void FloorUpgradeCheck(const Payload& objs);
    /// Whether a weapon of `type` should go up to the tray: the tray has a column for it
    /// and some slot wants the type.
    bool OrderCheck(FloorType type);
    /// OrderCheck of the main screen while it is open; false otherwise (nothing wants a weapon).
    /// Installed as the order demand the floors and the weapon mover ask.
    static bool OrderCheckOpen(FloorType type);
    /// Sends the tray weapons of `type` that the first wanting slot can take (one level below
    /// its order, up to its quantity) towards it; called on every arrival and merge.
    void FreshOrder(FloorType type);
    /// Clears the leftovers of a completed order [type, order level]: removed unpaid when
    /// another slot wants the type, otherwise every weapon of the type is sold 0.1 s apart.
    void FinishCheck(const Payload& objs);

    /// The window rows (pixels) between the top bar with the upgrade button and the order
    /// panel's tab: where the factory shows. Nothing before the layout exists. Read every
    /// frame, so it is measured again only when the window's size or the panel's height changed.
    std::optional<engine::Vec2> FactoryBand() const;

    /// The view of the order slot `index`, or null.
    AddOrderProxy* SlotView(int index) const;

    engine::RoutineHandle coGetEXPDelay = engine::NO_ROUTINE;
    bool isUP = false;
    /// Raised and lowered anchored heights of the order panel (only y is used).
    engine::Vec3 upOffset{0.0f};
    engine::Vec3 downOffset{0.0f};
    float moveSpeed = 4000.0f;

    // ------------------------------------------------------------ weapon tray
    /// A weapon arrives: [FloorType type, int level].
    void GetWeapon(const Payload& objs);
    WeaponTrayView& TrayView() { return m_tray; }
    const WeaponTrayView& TrayView() const { return m_tray; }
    /// The root of the held weapon, or null.
    engine::Transform* HeldWeapon() const { return m_tray.HeldWeapon(); }

    // ------------------------------------------------------------ tutorial hints
    /// Slot 0's finger: points at its add button.
    void ShowAddFinger();
    /// The bus's "ShowAddFinger": slot 0's finger.
    void OnShowAddFinger(const Payload& objs);
    /// The panel finger (when the panel is down), then the drag hint's routine.
    void ShowUpFinger();
    TeachHints& Hints() { return m_hints; }

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnOpen() override;

private:
    static constexpr float EXP_STEP_DELAY = 0.02f;

    engine::Routine CoGetEXP(float remaining, bool paysOwed);
    /// Pays and shows what completed orders of an earlier run still owe.
    void PayOwed();
    /// Badge text and bar fill from the player's progress.
    void FreshLevelView();
    /// One step of the order panel towards its height; its anchored height after the step
    /// (nothing without the panel).
    std::optional<float> MoveOrderPanel();
    /// The order panel's anchored position (orderRect is not null), measured again only
    /// when the panel or a parent moved, the layout changed or the window's size did.
    engine::Vec2 PanelPosition() const;
    /// The raised panel, now at anchored height `panelY`, has reached its height.
    bool PanelArrived(std::optional<float> panelY) const;
    /// "inter" in the log, then an interstitial when the scene has an ads manager.
    void LogInter();
    void InitOrderSlots();
    void FreshOrderSlots();
    void OnMerged(int weaponID);
    /// A weapon let go is offered to the slots again: an order may have wanted it while held.
    void OnDroppedBack(int weaponID);

    engine::Image* imgEXP = nullptr;
    engine::Text* txtLevel = nullptr;
    CoinDisplay m_coins;
    engine::Button* btnUP = nullptr;
    engine::Transform* imgUP = nullptr;
    engine::UIRect* orderRect = nullptr;
    engine::GameObject* imgOrderBG = nullptr;
    engine::GameObject* synthesis = nullptr;
    engine::ListenerId m_upListener = 0;
    engine::Button* btnUpgrade = nullptr;
    engine::ListenerId m_upgradeListener = 0;
    /// The gear: opens the settings window.
    engine::Button* btnSetting = nullptr;
    engine::ListenerId m_settingListener = 0;
    /// The order slot views by index, made on opening from the children of the slot row.
    OrderedMap<int, std::unique_ptr<AddOrderProxy>> orderDic;
    WeaponTrayView m_tray;
    OrderDelivery m_delivery;
    TeachHints m_hints;
    /// FactoryBand's last answer and the window size and panel height it was measured at.
    struct MeasuredBand {
        engine::Vec2 window;
        float panelY;
        engine::Vec2 band;
    };
    mutable std::optional<MeasuredBand> m_band;
    /// PanelPosition's last answer and what it was measured under.
    struct MeasuredPanel {
        unsigned worldVersion;
        unsigned layoutVersion;
        engine::Vec2 window;
        engine::Vec2 position;
    };
    mutable std::optional<MeasuredPanel> m_panel;
    Signal<int>::ConnectionId m_levelUpConnection = 0;
    Signal<int>::ConnectionId m_acceptConnection = 0;
    Signal<int>::ConnectionId m_mergeConnection = 0;
    Signal<int>::ConnectionId m_dropConnection = 0;
};
