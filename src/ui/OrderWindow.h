#pragma once
// The order board: deals random buyers' orders on its cards for one order slot of the main
// screen; accepting a card fills that slot (OrderProxy), the close button leaves it empty.
//
// Life cycle: InitCtrl once at creation (close button, card row, "GetMost"); InitMsg and
// ClearMsg on every open and close. OnOpen makes the cards on the first opening and deals
// a fresh set on every opening: the tutorial order on every card while the tutorial runs,
// otherwise distinct candidates from the order table. Cards without a candidate are
// hidden; with no candidate at all a single line says that no buyer wants anything yet.
// Closing (button or accept) gives the main screen its input back.

#include "core/OrderedMap.h"
#include "core/Payload.h"
#include "engine/Button.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/OrderProxy.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
} // namespace engine

class RefOrder;

class OrderWindow : public BaseWindowWrapper<OrderWindow> {
public:
    static constexpr const char* TYPE_NAME = "OrderWindow";
    /// The order the tutorial deals.
    static constexpr int TEACH_ORDER_ID = 100;
    /// A floor at MAX_FLOOR_LEVEL gets only orders of this level.
    static constexpr int MAX_FLOOR_ORDER_LEVEL = 5;

    /// What a free slot's add button does: the board is set to `addIndex`, the main
    /// screen gives up its input, and the board opens.
    static void OpenForSlot(int addIndex);
    /// Whether an order of `orderLevel` suits a floor at `floorLevel`: one or two merges
    /// beyond the floor's own weapons (tray level floorLevel / 5); level 5 only at level 20.
    static bool IsCandidate(int floorLevel, int orderLevel);

    void OnOrderOpen();
    void GetRandomOrder(int addIndex);
    void OnCloseClick();
    /// A tap outside the board closes it as its close button does.
    void CloseWindow() override { OnCloseClick(); }
    void OnOrderAccept(const Payload& objs);

    /// The order book's "GetMost": a large order is outstanding.
    bool isGetMost() const;
    void SetIsGetMost(bool value);

    /// The cards by child index of the card row, made on the first opening.
    const OrderedMap<int, std::unique_ptr<OrderProxy>>& OrderDic() const { return orderDic; }
    /// The candidates of the current opening (after dealing: the shown ones first).
    const std::vector<const RefOrder*>& OrderList() const { return orderList; }

    /// The slot the board is open for; set before opening.
    int addOrderIndex = 0;

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnOpen() override;

private:
    void CollectTeachOrder();
    void CollectCandidates();
    void DealTeachOrder(int addIndex);
    /// Tutorial finger on the first card's accept button; hidden on the other cards and after the tutorial.
    void ShowTeachFinger();
    void DealCandidates(int addIndex);

    engine::Button* btnClose = nullptr;
    engine::GameObject* order = nullptr;
    /// The line shown instead of the cards when no order is a candidate.
    engine::GameObject* txtEmpty = nullptr;
    OrderedMap<int, std::unique_ptr<OrderProxy>> orderDic;
    std::vector<const RefOrder*> orderList;
    engine::ListenerId m_closeListener = 0;
};
