#pragma once
// One order slot of the main screen: locked until the player's level reaches it, then an
// add button that opens the order board; with an order it shows the weapon wanted and a
// delivered/needed counter, and pays coins and experience when the counter is full.
//
// Life cycle: the main screen makes one per child of the slot row when it opens and keeps
// it for the run. Construction looks up the children, loads the delivered count, shows the
// unlocked look when the level allows (Fresh) and binds the buttons. SetData puts an order
// in; the delivery routine's arrivals call FreshNum; isFinish frees the slot, and the add
// button comes back 0.5 s later (PlayFXDelay). Counts never run past the order: arrivals
// for a free slot, for an order no longer current, or past needNum are ignored.

#include "core/GameTypes.h"
#include "engine/Button.h"
#include "engine/Routine.h"
#include "engine/RoutineRunner.h"
#include "engine/VectorMath.h"

#include <array>
#include <string>

namespace engine {
class Animator;
class GameObject;
class Image;
class Text;
} // namespace engine

class RefOrder;
struct OrderValue;

enum class AddOrderState : int { InUse = 0, CanUse = 1, Lock = 2 };

class AddOrderProxy {
public:
    static constexpr const char* GETNUM = "GetNum";
    /// Player level each slot opens at, by slot index.
    static constexpr std::array<int, 5> unlockLevel{0, 3, 8, 15, 25};
    /// Seconds between completion and the coin payment (and the add button's return).
    static constexpr float FINISH_DELAY = 0.5f;

    /// `item` is the slot (child `index` of the slot row); it lives for the run.
    AddOrderProxy(engine::GameObject* item, int index);
    AddOrderProxy(const AddOrderProxy&) = delete;
    AddOrderProxy& operator=(const AddOrderProxy&) = delete;

    /// Shows the add button once the player's level reaches the slot; only while locked.
    void Fresh();
    void InitMsg();
    /// Puts `order` into the slot with the quantity and rewards of `info`. The delivered
    /// count is kept (a restored order) but held below the quantity; `order` must live for the run.
    void SetData(const RefOrder& order, const OrderValue& info);
    /// Counts `num` delivered weapons; completes the order when the count reaches needNum.
    /// Ignored unless the slot holds an order that still needs weapons.
    void FreshNum(int num);
    /// Completes the order: rewards, leftovers check, slot freed. `isGet` opens the reward window.
    void isFinish(bool isGet);
    void OnAddClick();
    void OnLockClick();
    void ShowFinger();

    int getNum() const { return m_getNum; }
    /// Stores the count and writes "OrderId_" + index + "GetNum".
    void SetGetNum(int value);
    /// Identifies the order now in the slot; a delivery started for another order is not counted.
    int OrderSerial() const { return m_orderSerial; }
    /// The slot's world position (reward effects, delivery flights).
    engine::Vec3 Position() const;
    std::string GetNumKey() const;

    engine::GameObject* itemGO = nullptr;
    int index = 0;
    const RefOrder* refOrder = nullptr;
    FloorType needType = FloorType::empty;
    AddOrderState addOrderState = AddOrderState::Lock;
    int WeaponNum = 0;
    int needNum = 0;
    int getCoin = 0;
    int getEXP = 0;
    engine::RoutineHandle coDelay = engine::NO_ROUTINE;

private:
    engine::Routine PlayFXDelay(int coin, int serial);
    void ShowCount();
    void SetVisible(engine::GameObject* object, bool active);
    void SetVisible(engine::Image* image, bool active);

    int m_getNum = 0;
    int m_orderSerial = 0;
    engine::Button* btnAdd = nullptr;
    engine::Button* btnLock = nullptr;
    engine::Image* imgOrder = nullptr;
    engine::Image* imgNum = nullptr;
    engine::Text* txtNum = nullptr;
    engine::Text* txtLock = nullptr;
    engine::Animator* numAnim = nullptr;
    engine::GameObject* finger = nullptr;
};
