#pragma once
// The main screen over the factory: level badge with experience bar, coin counter,
// upgrade button and the order panel (slot row and weapon tray) that rises and falls.
//
// Life cycle: InitCtrl once at creation (controls, the panel's lowered height);
// InitMsg/ClearMsg on every open/close; OnOpen sends OnGameStart, then loads level and
// experience (levelling up from stored experience) and shows the coins. Update moves the
// panel towards its raised or lowered height. Experience gains run as routines on the
// shared runner, one per AddEXP message, side by side.

#include "core/OrderedMap.h"
#include "core/Payload.h"
#include "engine/Button.h"
#include "engine/Routine.h"
#include "engine/RoutineRunner.h"
#include "engine/VectorMath.h"
#include "ui/BaseWindowWrapper.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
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
    /// While exp is strictly above the span: carry the surplus into the next level.
    void EXPCheck();

    void AddEXP(const Payload& objs);
    void CoinChange(const Payload& objs);
    void OnOtherWindowClose(const Payload& objs);
    void OnUPClick();

    void Update() override;

    /// Copies the order table into refOrderDic, in table order.
    void InitRefOrder();
    /// Puts the order of the payload [order id, slot, stored value] into that slot.
    void FreshAddOrder(const Payload& objs);
    /// Completes at once the orders that a floor raised to the payload's level
    /// [floor type, floor level] now fills with its own weapons (none at level 20).
    void FloorUpgradeCheck(const Payload& objs);
    /// Whether a weapon of `type` should go up to the tray: some slot wants the type.
    bool OrderCheck(FloorType type) const;
    /// OrderCheck of the main screen while it is open; false otherwise (nothing wants a weapon).
    static bool OrderCheckOpen(FloorType type);

    /// The order slots by index, made on opening from the children of the slot row.
    OrderedMap<int, std::unique_ptr<AddOrderProxy>> orderDic;
    /// The order table by id, in table order; the records live for the run.
    OrderedMap<int, const RefOrder*> refOrderDic;

    engine::RoutineHandle coGetEXPDelay = engine::NO_ROUTINE;
    /// True while the main screen has the player's input (no other window over it).
    bool isOnBattle = true;
    bool isUP = false;
    engine::Vec3 upOffset{0.0f, 640.0f, 0.0f};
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
    /// Badge text and bar fill from Level and exp.
    void FreshLevelView();
    void MoveOrderPanel();
    void LogInter();
    void InitOrderSlots();
    /// Gives `slot` the order stored as `text`, with the record of `orderID` (default: the
    /// text's own id); a text that does not parse or names no order leaves the slot free,
    /// with a warning naming the key and the text.
    void GiveStoredOrder(AddOrderProxy& slot, std::optional<int> orderID, const std::string& text);
    void FreshOrderSlots();

    int m_level = 1;
    float m_exp = 0.0f;

    engine::Image* imgEXP = nullptr;
    engine::Text* txtLevel = nullptr;
    engine::Text* txtMoney = nullptr;
    engine::Button* btnUP = nullptr;
    engine::Transform* imgUP = nullptr;
    engine::Transform* orderBG = nullptr;
    engine::GameObject* imgOrderBG = nullptr;
    engine::GameObject* synthesis = nullptr;
    engine::GameObject* imgUpFinger = nullptr;
    engine::ListenerId m_upListener = 0;
};
