/*
 * Opens the order board for one slot, picks the orders that suit the player's floors and deals
 * them to the cards. The slot index is stored before the window opens, because OnOpen passes it
 * through GetRandomOrder to the cards. Each opening refills orderList with pointers into
 * RefOrder::cacheMap, so the table's records must stay put while a card shows one. OpenForSlot
 * takes the main screen's input, and both OnCloseClick and OnOrderAccept return it.
 */
#include "ui/OrderWindow.h"

#include "core/Send.h"
#include "core/Util.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "factory/FactoryMgr.h"
#include "model/OrderBook.h"
#include "refdata/RefFloorType.h"
#include "refdata/RefOrder.h"
#include "scene/FactoryViewMgr.h"

#include <utility>

namespace {

/// Order ids come in blocks of a hundred per floor, in the order the floors are built.
constexpr int ORDER_IDS_PER_FLOOR = 100;
/// Candidates ask for strictly fewer merges than this beyond the floor's own weapons.
constexpr int MERGE_SPAN = 3;

void GiveMainScreenInput(bool value) { WindowMgr::Instance().SetMainScreenInput(value); }

} // namespace

void OrderWindow::OpenForSlot(int addIndex)
{
    OrderWindow* board = Instance();
    // Leaves before the input is taken away; otherwise the main screen would be blocked with no
    // board to close.
    if (board == nullptr) {
        return;
    }
    board->addOrderIndex = addIndex;
    GiveMainScreenInput(false);
    WindowMgr::Instance().OpenWindow<OrderWindow>();
}

bool OrderWindow::IsCandidate(int floorLevel, int orderLevel)
{
    // The top floor needs its own rule: at level 20, with five levels per weapon level, the
    // general one below would ask for order levels 6 and 7.
    if (floorLevel == MAX_FLOOR_LEVEL) {
        return orderLevel == MAX_FLOOR_ORDER_LEVEL;
    }
    // Order levels count from 1 and tray levels from 0, hence the subtraction. With five levels
    // per weapon level, floor level 7 forges tray level 1, so wanted may be 2 or 3, which means
    // order levels 3 and 4.
    const int forged = floorLevel / RefFloorType::LevelsPerWeaponLevel();
    const int wanted = orderLevel - 1;
    return forged < wanted && wanted < forged + MERGE_SPAN;
}

bool OrderWindow::isGetMost() const { return OrderBook::Instance().isGetMost(); }

void OrderWindow::SetIsGetMost(bool value) { OrderBook::Instance().SetIsGetMost(value); }

void OrderWindow::InitCtrl()
{
    btnClose = Util::GetChildControl<engine::Button>(&gameObject(), "Root/background/btnClose");
    order = Util::GetChild(&gameObject(), "Root/background/Order");
    txtEmpty = Util::GetChild(&gameObject(), "Root/background/txtEmpty");
    // Loaded before the first deal, since the cards' quantity draw depends on this flag.
    OrderBook::Instance().LoadGetMost();
}

void OrderWindow::InitMsg()
{
    if (btnClose != nullptr) {
        m_closeListener = btnClose->AddListener([this] { OnCloseClick(); });
    }
    Send::RegisterMsg(SendType::OnOrderAccept, BroadcastCallBack::Bind(this, &OrderWindow::OnOrderAccept));
}

void OrderWindow::ClearMsg()
{
    if (btnClose != nullptr) {
        btnClose->RemoveListener(m_closeListener);
    }
    // Must name the same object and method as the registration in InitMsg.
    Send::UnregisterMsg(SendType::OnOrderAccept, BroadcastCallBack::Bind(this, &OrderWindow::OnOrderAccept));
}

void OrderWindow::OnOpen()
{
    // The collecting methods only append, so without this the previous opening's candidates would
    // be dealt again.
    orderList.clear();
    OnOrderOpen();
}

void OrderWindow::OnOrderOpen()
{
    if (order != nullptr) {
        const engine::Transform& cards = order->GetTransform();
        for (int k = 0; k < cards.ChildCount(); ++k) {
            // A card keeps its first proxy: a second one would add another listener to the same
            // accept button, and one tap would be handled twice.
            if (!orderDic.Contains(k)) {
                orderDic.TryInsert(k, std::make_unique<OrderProxy>(&cards.GetChild(k)->gameObject()));
            }
        }
    }
    GetRandomOrder(addOrderIndex);
}

void OrderWindow::GetRandomOrder(int addIndex)
{
    if (FactoryViewMgr::Instance().isOnTeach()) {
        CollectTeachOrder();
        DealTeachOrder(addIndex);
    } else {
        CollectCandidates();
        DealCandidates(addIndex);
    }
    if (txtEmpty != nullptr) {
        txtEmpty->SetActive(orderList.empty());
    }
    ShowTeachFinger();
}

void OrderWindow::ShowTeachFinger()
{
    const bool teach = FactoryViewMgr::Instance().isOnTeach();
    for (auto& [k, card] : orderDic) {
        if (engine::GameObject* finger = Util::GetChild(card->itemGO, "btnAccept/Finger")) {
            finger->SetActive(teach && k == 0);
        }
    }
}

void OrderWindow::CollectTeachOrder()
{
    for (const auto& [id, record] : RefOrder::cacheMap) {
        if (id == TEACH_ORDER_ID) {
            orderList.push_back(&record);
            return;
        }
    }
    engine::Log::Warning("the order table has no tutorial order " + std::to_string(TEACH_ORDER_ID));
}

void OrderWindow::CollectCandidates()
{
    // With two floors the limit is (2 + 1) * 100 = 300, so ids up to 299 are looked at. Stopping
    // at the first id past it relies on the map running in ascending id order.
    const int limit = (FactoryViewMgr::Instance().GetGetCurrentFloorCount() + 1) * ORDER_IDS_PER_FLOOR;
    for (const auto& [id, record] : RefOrder::cacheMap) {
        if (id >= limit) {
            break;
        }
        const int floorLevel = FactoryMgr::Instance().GetFloorLevelFromID(static_cast<int>(record.needType));
        if (IsCandidate(floorLevel, record.level)) {
            orderList.push_back(&record);
        }
    }
}

void OrderWindow::DealTeachOrder(int addIndex)
{
    for (auto& [k, card] : orderDic) {
        const bool shown = !orderList.empty();
        if (shown) {
            card->SetData(*orderList[0], 0, addIndex);
        }
        card->itemGO->SetActive(shown);
    }
}

void OrderWindow::DealCandidates(int addIndex)
{
    engine::Random& random = engine::Engine::Instance().GetRandom();
    const int count = static_cast<int>(orderList.size());
    for (auto& [k, card] : orderDic) {
        const bool shown = k < count;
        if (shown) {
            // A partial shuffle: entries before k are already dealt, so the draw starts at k, and
            // the swap below moves the dealt order to position k. With five candidates, card 1
            // draws from 1 to 4; if it gets 3, entries 1 and 3 change places and card 2 draws from
            // 2 to 4. This needs the cards visited in ascending order.
            const int r = random.Range(k, count);
            card->SetData(*orderList[r], 0, addIndex);
            std::swap(orderList[k], orderList[r]);
        }
        card->itemGO->SetActive(shown);
    }
}

void OrderWindow::OnCloseClick()
{
    GiveMainScreenInput(true);
    WindowMgr::Instance().CloseWindow<OrderWindow>();
}

void OrderWindow::OnOrderAccept(const Payload& objs)
{
    (void)objs;
    // Only the input is handled here; OrderProxy::OnAcceptClick closes the window itself.
    GiveMainScreenInput(true);
}
