#pragma once
// The view of one order slot of the main screen (the order book's slot of the same
// index): locked until the player's level reaches it, then an add button that opens the
// order board; with an order it shows the weapon wanted and a delivered/needed counter, and
// pays coins and experience when the counter is full.
//
// Life cycle: the main screen makes one per child of the slot row when it opens, after the
// book's slot, and keeps it for the run. Construction looks up the children, shows the
// unlocked look when the level allows (Fresh), binds the buttons and follows the book:
// SetData shows each order the slot is given. The delivery routine's arrivals call
// FreshNum; isFinish frees the slot, and the add button comes back 0.5 s later
// (PlayFXDelay), when the coins are paid.

#include "core/GameTypes.h"
#include "core/Signal.h"
#include "engine/Button.h"
#include "engine/Routine.h"
#include "engine/RoutineRunner.h"
#include "engine/VectorMath.h"

#include <functional>


namespace engine {
class Animator;
class GameObject;
class Image;
class Text;
} // namespace engine

struct OrderSlot;

class AddOrderProxy {
public:
    /// Seconds between completion and the coin payment (and the add button's return).
    static constexpr float FINISH_DELAY = 0.5f;

    /// Shows coins just paid, flying from a world position to the counter.
    using PaidCoins = std::function<void(double coins, const engine::Vec3& from)>;

    /// `item` is the slot (child `index` of the slot row); it lives for the run. The order
    /// book's slot `index` exists. `paid` shows the order's coins when they are paid.
    AddOrderProxy(engine::GameObject* item, int index, PaidCoins paid);
    AddOrderProxy(const AddOrderProxy&) = delete;
    AddOrderProxy& operator=(const AddOrderProxy&) = delete;
    ~AddOrderProxy();

    /// Shows the add button once the player's level reaches the slot; only while locked.
    void Fresh();
    void InitMsg();
    /// Shows the order the slot holds: the weapon wanted and the counter.
    void SetData();
    /// Counts `num` delivered weapons; completes the order when the count reaches needNum.
    /// Ignored unless the slot holds an order that still needs weapons.
    void FreshNum(int num);
    /// Completes the order: rewards, leftovers check, slot freed. `isGet` opens the reward window.
    void isFinish(bool isGet);
    void OnAddClick();
    void OnLockClick();
    void ShowFinger();
    engine::GameObject* FingerObject() const { return finger; }

    /// The book's slot this view shows.
    const OrderSlot& Data() const;
    /// Identifies the order now in the slot; a delivery started for another order is not counted.
    int OrderSerial() const;
    /// The slot's world position (reward effects, delivery flights).
    engine::Vec3 Position() const;

    engine::GameObject* itemGO = nullptr;
    int index = 0;
    engine::RoutineHandle coDelay = engine::NO_ROUTINE;

private:
    engine::Routine PlayFXDelay(int coin, int serial);
    void ShowCount();
    /// Where paid coins start their flight: the reward window's coin while it is open,
    /// else the slot.
    engine::Vec3 RewardOrigin() const;
    void SetVisible(engine::GameObject* object, bool active);
    void SetVisible(engine::Image* image, bool active);

    Signal<int>::ConnectionId m_givenConnection = 0;
    PaidCoins m_paid;
    engine::Button* btnAdd = nullptr;
    engine::Button* btnLock = nullptr;
    engine::Image* imgOrder = nullptr;
    engine::Image* imgNum = nullptr;
    engine::Text* txtNum = nullptr;
    engine::Text* txtLock = nullptr;
    engine::Animator* numAnim = nullptr;
    engine::GameObject* finger = nullptr;
};
