#pragma once
// The main screen over the factory: level badge with experience bar, coin counter,
// upgrade button and the order panel (slot row and weapon tray) that rises and falls.
//
// Life cycle: InitCtrl once at creation (controls, the panel's lowered height);
// InitMsg/ClearMsg on every open/close; OnOpen sends OnGameStart, then loads level and
// experience (levelling up from stored experience) and shows the coins. Update moves the
// panel towards its raised or lowered height. Experience gains run as routines on the
// shared runner, one per AddEXP message, side by side.
//
// The order panel is anchored to the bottom edge of the screen, so both heights are
// anchored positions (units above that edge): lowered, where the layout puts it; raised,
// high enough that its lower edge meets the bottom edge, on a screen of any shape.
//
// The weapon tray: GetWeapon (bus) drops a pooled weapon into a free column of the grid
// model; the weapon falls and piles up under the 2D physics. Update starts with the tray
// input (pick on press, drag while held, merge or drop-back on release) and ends with
// the drop-back, after the panel has moved.
//
// The order slots: InitCtrl copies the order table (refOrderDic); OnOpen makes one
// AddOrderProxy per child of the slot row and gives each its stored order, before the
// level-ups, which refresh every slot. Each arrival and merge offers the tray to the slots
// (FreshOrder); a completed order's leftovers are cleared on FinishCheck.
//
// The tutorial hints (while FactoryViewMgr::isOnTeach): the upgrade finger on a fresh
// yard, slot 0's finger once the first floor stands, the panel finger after the tutorial
// order is accepted, and the drag hint gliding from the first free sword to the second
// while the panel is up. The two free swords come from CoShowFingerDelay. Paying the first
// order ends the tutorial for good; from then on no hint rule runs.

#include "core/OrderedMap.h"
#include "core/Payload.h"
#include "engine/Button.h"
#include "engine/Routine.h"
#include "engine/RoutineRunner.h"
#include "engine/VectorMath.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/TrayGrid.h"
#include "ui/WeaponInfo.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Camera;
class GameObject;
class Image;
class Text;
class Transform;
class UIRect;
} // namespace engine

class AddOrderProxy;
class RefOrder;

class BattleWindow : public BaseWindowWrapper<BattleWindow> {
public:
    static constexpr const char* TYPE_NAME = "BattleWindow";
    static constexpr const char* LEVEL = "Level";
    static constexpr const char* EXP = "EXP";
    static constexpr int BASE_EXP = 50;
    static constexpr int PER_ADD_EXP = 30;
    /// Highest player level: far beyond play; its span is still a whole number a float holds.
    static constexpr int MAX_LEVEL = 100000;
    /// Largest stored experience taken as it stands (2^24): a span still subtracts exactly from it.
    static constexpr float MAX_STORED_EXP = 16777216.0f;

    BattleWindow();
    ~BattleWindow() override;

    /// Size of the experience bar at `level`: 30 * level + 49.
    static float ExpSpan(int level);

    int Level() const { return m_level; }
    /// Stores the level and writes "Level".
    void SetLevel(int level);
    float exp() const { return m_exp; }
    /// Stores the experience and writes "EXP".
    void SetExp(float value);

    /// Level-ups from the stored experience, then badge and bar.
    void InitLevel();
    /// While exp is strictly above the span: carry the surplus into the next level (up to MAX_LEVEL).
    void EXPCheck();

    void AddEXP(const Payload& objs);
    void CoinChange(const Payload& objs);
    /// The coin counter's text: the whole coins, or past ten digits the count shortened
    /// with the units table's suffixes ("98765432K"); `keepFraction` shows a fraction.
    static std::string CoinText(double coins, bool keepFraction);
    void OnOtherWindowClose(const Payload& objs);
    void OnUPClick();
    /// Hands the input to the upgrade window and opens it; hides the upgrade finger.
    void OnUpgradeClick();

    void Update() override;

    /// Copies the order table into refOrderDic, in table order.
    void InitRefOrder();
    /// Puts the order of the payload [order id, slot, stored value] into that slot.
    void FreshAddOrder(const Payload& objs);
    /// Completes at once the orders that a floor raised to the payload's level
    /// [floor type, floor level] now fills with its own weapons (none at level 20).
    void FloorUpgradeCheck(const Payload& objs);
    /// Whether a weapon of `type` should go up to the tray: the tray has a column for it
    /// (SpawnPosListCheck) and some slot wants the type.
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

    engine::RoutineHandle coGetMoveDelay = engine::NO_ROUTINE;
    engine::RoutineHandle coRecoveryWeaponDelay = engine::NO_ROUTINE;

    /// The order slots by index, made on opening from the children of the slot row.
    OrderedMap<int, std::unique_ptr<AddOrderProxy>> orderDic;
    /// The order table by id, in table order; the records live for the run.
    OrderedMap<int, const RefOrder*> refOrderDic;

    engine::RoutineHandle coGetEXPDelay = engine::NO_ROUTINE;
    /// True while the main screen has the player's input (no other window over it).
    bool isOnBattle = true;
    bool isUP = false;
    /// Raised and lowered anchored heights of the order panel (only y is used).
    engine::Vec3 upOffset{0.0f};
    engine::Vec3 downOffset{0.0f};
    float moveSpeed = 4000.0f;

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnOpen() override;

private:
    static constexpr float EXP_STEP_DELAY = 0.02f;

    engine::Routine CoGetEXP(float remaining);
    void LevelUp();
    /// Level and experience from the save: a level outside 1 to MAX_LEVEL is clamped, and a
    /// non-finite, negative or larger than MAX_STORED_EXP experience reads as 0, each with a
    /// warning and left in the save until it next changes.
    void LoadLevelAndExp();
    /// Badge text and bar fill from Level and exp.
    void FreshLevelView();
    void MoveOrderPanel();
    /// "inter" in the log, then an interstitial when the scene has an ads manager.
    void LogInter();
    void InitOrderSlots();
    /// Gives `slot` the order stored as `text`, with the record of `orderID` (default: the
    /// text's own id); a text that does not parse or names no order leaves the slot free,
    /// with a warning naming the key and the text.
    void GiveStoredOrder(AddOrderProxy& slot, std::optional<int> orderID, const std::string& text);
    void FreshOrderSlots();
    /// After 0.5 s the weapon leaves the tray and flies ("Syn") to the slot, whose count
    /// rises on arrival unless the slot has moved on to another order by then.
    engine::Routine COGetMoveDelay(AddOrderProxy* slot, std::shared_ptr<WeaponInfo> weaponInfo);
    engine::Routine CORecoveryWeaponDelay(FloorType type);
    /// Hides the weapon's level image, returns it to the pool and frees its cells.
    void RecycleWeapon(const WeaponInfo& weaponInfo);
    bool IsHeld(const WeaponInfo& weaponInfo) const;

    int m_level = 1;
    float m_exp = 0.0f;

    engine::Image* imgEXP = nullptr;
    engine::Text* txtLevel = nullptr;
    engine::Text* txtMoney = nullptr;
    engine::Button* btnUP = nullptr;
    engine::Transform* imgUP = nullptr;
    engine::UIRect* orderRect = nullptr;
    engine::GameObject* imgOrderBG = nullptr;
    engine::GameObject* synthesis = nullptr;
    engine::GameObject* imgUpFinger = nullptr;
    engine::ListenerId m_upListener = 0;
    engine::Button* btnUpgrade = nullptr;
    engine::GameObject* upgradeFinger = nullptr;
    engine::ListenerId m_upgradeListener = 0;

    // ------------------------------------------------------------ weapon tray
public:
    static constexpr int MAX_WEAPON_LEVEL = 4;
    /// Pool path of the tray weapons; the names are "img" + type name.
    static constexpr const char* WEAPON_POOL_PATH = "UI";
    /// Interface layer: the layer of the tray weapons the pick ray looks for.
    static constexpr int UI_LAYER = 5;
    /// A weapon slower than this (canvas units per second) is at rest and can be picked.
    static constexpr float PICK_SPEED = 1.0f;
    /// Seconds a column stays blocked after a weapon entered it.
    static constexpr float CHECK_POS_DELAY = 1.0f;
    /// How far the held image comes towards the camera along world z.
    static constexpr float HOLD_LIFT = 50.0f;

    /// Local x at which a weapon enters each column (its left column for two columns).
    static constexpr std::array<float, TrayGrid::COLUMN_COUNT> WeaponPos = {
        -359.3f, -268.5f, -177.7f, -86.9f, 3.1f, 94.7f, 184.6f, 277.1f};

    void SpawnPosDicInit();
    /// A weapon arrives: [FloorType type, int level].
    void GetWeapon(const Payload& objs);
    void SpawnPosListCheck(FloorType type);
    /// True when the last SpawnPosListCheck found no column.
    bool isFull() const { return m_grid.isFull; }
    /// Empties the cells of the weapon with that object and lets the grid settle.
    void RemoveWeaponInfo(const engine::GameObject* object);
    void WeaponPosInfoReset();
    const TrayGrid& Grid() const { return m_grid; }

    /// Tries to pick the resting weapon under the pointer.
    void ClickCheck();
    /// Moves the held image so the grab point stays under the pointer.
    void OnDrag();
    /// True when the held weapon was dropped onto an equal one and merged.
    bool WeaponUpgradeCheck();
    /// The root of the held weapon, or null.
    engine::Transform* HeldWeapon() const { return getWeapon; }

    /// Weapons in the tray not yet merged away or sent to an order, in arrival order.
    std::vector<std::shared_ptr<WeaponInfo>> weaponList;
    engine::Vec3 scale{0.8502502f};
    float offsetY = -730.0f;
    engine::RoutineHandle coRemoveCheckPos = engine::NO_ROUTINE;

private:
    void InitTrayCtrl();
    void FindUICamera();
    /// Pick and drag input (first step of the frame).
    void TrayInput();
    void OnRelease();
    /// Puts a held image that did not merge back where it was picked (end of the frame).
    void DropBack();
    engine::Routine CoRemoveCheckPos(int column);
    /// True when a control of another window or overlay (an ad card, a tip) lies over the
    /// pointer: the press is its, not the tray's.
    bool PointerOverOtherInterface() const;
    /// The first weapon of the interface layer under the pointer, or null.
    engine::GameObject* WeaponUnderPointer() const;
    bool InWeaponList(const engine::Transform* node) const;
    /// The held weapon's image of the picked level, or null.
    engine::Transform* HeldImage() const;
    void Merge(engine::Transform* target, int level);

    TrayGrid m_grid;
    engine::Transform* weapon = nullptr;
    engine::Camera* UICamera = nullptr;
    engine::Transform* getWeapon = nullptr;
    int getLevel = 0;
    std::string getType;
    engine::Vec2 offPos{0.0f};
    engine::Vec2 mousePos{0.0f};
    engine::Vec3 startPos{0.0f};
    bool isBack = false;

    // ------------------------------------------------------------ tutorial hints
public:
    /// Seconds between the two free swords' arrival and placing the drag hint.
    static constexpr float FINGER_DELAY = 1.5f;
    /// The drag hint counts as arrived within this distance of its target.
    static constexpr float FINGER_ARRIVED = 0.05f;

    /// Slot 0's finger: points at its add button.
    void ShowAddFinger();
    /// The panel finger (when the panel is down), then the hint routine.
    void ShowUpFinger();
    /// Two free level-0 swords, then, 1.5 s later, the drag hint from the first to the second.
    engine::Routine CoShowFingerDelay();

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

    engine::GameObject* UpgradeFinger() const { return upgradeFinger; }
    engine::GameObject* UpFinger() const { return imgUpFinger; }
    engine::GameObject* DragFinger() const { return imgFinger; }

private:
    /// The hints of a game opened while the tutorial is on.
    void OpenTeachHints();
    /// Glide, tap and end rules of the drag hint (before the panel moves).
    void DragHint();
    /// Shows the drag hint once the panel is up, hides it while the panel is down.
    void PanelHint();
    bool SlotZeroHasOrder() const;

    engine::GameObject* imgFinger = nullptr;
};
