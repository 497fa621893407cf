/*
 * Fills one order card with a reference order and turns a tap on its accept button into an entry
 * of the order book. SetData draws the quantity first, because the coin reward and the texts are
 * worked out from it, and keeps the results in the fields. OnAcceptClick reads those same fields
 * later, so the order book receives the numbers the card showed.
 */
#include "ui/OrderProxy.h"

#include "core/LocalAssetMgr.h"
#include "core/Send.h"
#include "core/ShortNumber.h"
#include "core/Util.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "model/OrderBook.h"
#include "model/OrderValue.h"
#include "model/PlayerProgress.h"
#include "refdata/RefOrder.h"
#include "scene/FactoryViewMgr.h"
#include "ui/OrderWindow.h"

#include <limits>

namespace {

constexpr const char* SPRITE_GROUP = "UI";
/// Player level from which orders ask for large quantities.
constexpr int LARGE_ORDER_LEVEL = 4;
constexpr int SMALL_NUM_MIN = 5;
constexpr int SMALL_NUM_MAX = 9;
constexpr int LARGE_NUM_MIN = 11;
constexpr int LARGE_NUM_MAX = 29;

/// A non-negative float as an int, truncated towards zero; values past the range clamp to its top.
int TruncateToInt(float value)
{
    // Written as a negated test so that NaN also ends here: a comparison with NaN is false, and
    // converting NaN to int is undefined.
    if (!(value > 0.0f)) {
        return 0;
    }
    // The largest int, 2147483647, has no exact float and rounds up to 2147483648, which no longer
    // fits an int. Hence >= and not >.
    if (value >= static_cast<float>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}

} // namespace

OrderProxy::OrderProxy(engine::GameObject* item) : itemGO(item)
{
    imgBuyer = Util::GetChildControl<engine::Image>(item, "buyers");
    imgWeapon = Util::GetChildControl<engine::Image>(item, "imgWeapon");
    txtNum = Util::GetChildControl<engine::Text>(item, "number/txtNum");
    txtTitle = Util::GetChildControl<engine::Text>(item, "txtTitle");
    txtContent = Util::GetChildControl<engine::Text>(item, "txtContent");
    txtEXP = Util::GetChildControl<engine::Text>(item, "Reward/txtEXP");
    txtCoin = Util::GetChildControl<engine::Text>(item, "Reward/txtCoin");
    btnAccept = Util::GetChildControl<engine::Button>(item, "btnAccept");
    InitMsg();
}

void OrderProxy::InitMsg()
{
    if (btnAccept != nullptr) {
        // The listener captures this proxy's address, so the proxy must stay in place for as long
        // as the button can be tapped.
        btnAccept->AddListener([this] { OnAcceptClick(); });
    }
}

std::string OrderProxy::WeaponSpriteName(const RefOrder& order)
{
    return "order/" + ToString(order.needType) + "-" + std::to_string(order.level);
}

int OrderProxy::CoinReward(int num, const RefOrder& order)
{
    if (order.needNum <= 0) {
        engine::Log::Warning("order " + std::to_string(order.orderID) + " has no positive NeedNum; it pays no coins");
        return 0;
    }
    // The whole expression stays in float: 7 / 10 * 500 is 350 there, 349 once widened to double.
    const float share = static_cast<float>(num) / static_cast<float>(order.needNum);
    return TruncateToInt(share * static_cast<float>(order.GetCoin));
}

int OrderProxy::RandomNeedNum()
{
    // Tested first, so the tutorial's quantity does not depend on the player's level or on an
    // outstanding large order.
    if (FactoryViewMgr::Instance().isOnTeach()) {
        return 1;
    }
    engine::Random& random = engine::Engine::Instance().GetRandom();
    if (OrderBook::Instance().isGetMost() || PlayerProgress::Instance().Level() < LARGE_ORDER_LEVEL) {
        return random.RangeInclusive(SMALL_NUM_MIN, SMALL_NUM_MAX);
    }
    return random.RangeInclusive(LARGE_NUM_MIN, LARGE_NUM_MAX);
}

void OrderProxy::SetData(const RefOrder& order, int index, int addIndex)
{
    (void)index;
    refOrder = &order;
    addOrderIndex = addIndex;
    const int buyer = engine::Engine::Instance().GetRandom().RangeInclusive(1, BUYER_COUNT);
    LocalAssetMgr::Instance().SetUISprite(imgBuyer, SPRITE_GROUP, "buyers/" + std::to_string(buyer));
    needNum = RandomNeedNum();
    // Experience is the order's flat value; only the coins scale with the drawn quantity.
    getEXP = order.GetEXP;
    getCoin = CoinReward(needNum, order);
    ShowTexts();
    LocalAssetMgr::Instance().SetUISprite(imgWeapon, SPRITE_GROUP, WeaponSpriteName(order));
}

void OrderProxy::ShowTexts()
{
    const std::string typeName = ToString(refOrder->needType);
    Util::SetText(txtNum, "{0}", needNum);
    Util::SetText(txtTitle, "Purchase:{0}", typeName);
    Util::SetText(txtContent, "LV{0} {1} x{2}", refOrder->level, typeName, needNum);
    Util::SetText(txtEXP, "{0}", ShortNumber::Format(getEXP));
    Util::SetText(txtCoin, "{0}", ShortNumber::Format(getCoin));
}

void OrderProxy::OnAcceptClick()
{
    OrderWindow* board = OrderWindow::Instance();
    // A card of a closing board (its close animation still runs) must not store a second order.
    if (refOrder == nullptr || board == nullptr || !board->hasOpen) {
        return;
    }
    // Sent before the window is closed: the board listens for this message only between InitMsg
    // and ClearMsg, and its handler gives the main screen its input back.
    Send::SendMsg(SendType::OnOrderAccept);
    // The order book gets the order's id and the drawn numbers, not the pointer to the reference
    // record.
    OrderBook::Instance().Accept(addOrderIndex, OrderValue{refOrder->orderID, needNum, getEXP, getCoin});
    WindowMgr::Instance().CloseWindow<OrderWindow>();
}
