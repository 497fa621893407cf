#pragma once
// One card of the order board: a buyer, the weapon wanted, the quantity, the two rewards
// and the accept button.
//
// Life cycle: OrderWindow makes one per card object on its first opening and keeps it for
// the run; construction looks up the children and binds the accept button. SetData shows an
// order on every deal. OnAcceptClick, while the board is open, hands the order to the order
// book for its slot and closes the board.

#include "engine/Button.h"

#include <string>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

class RefOrder;

class OrderProxy {
public:
    /// Buyer portraits are "buyers/1" to "buyers/19".
    static constexpr int BUYER_COUNT = 19;

    /// `item` is the card; it outlives the proxy's use (windows are never destroyed in a run).
    explicit OrderProxy(engine::GameObject* item);
    OrderProxy(const OrderProxy&) = delete;
    OrderProxy& operator=(const OrderProxy&) = delete;

    void InitMsg();
    /// Shows `order` for slot `addIndex`: portrait, quantity, texts, rewards, picture.
    /// `index` is not used. `order` must stay alive while the card may be accepted.
    void SetData(const RefOrder& order, int index, int addIndex);
    void OnAcceptClick();

    /// The interface sprite of an order's weapon in the "UI" group: "order/" + type + "-" + level.
    static std::string WeaponSpriteName(const RefOrder& order);
    /// Coins for `num` pieces: num / reference quantity * GetCoin, in single precision,
    /// truncated towards zero. An order without a positive reference quantity pays nothing.
    static int CoinReward(int num, const RefOrder& order);

    engine::GameObject* itemGO = nullptr;
    int addOrderIndex = 0;
    /// The order shown, or null before the first deal.
    const RefOrder* refOrder = nullptr;
    int needNum = 0;
    int getCoin = 0;
    int getEXP = 0;

private:
    /// 1 in the tutorial; 5 to 9 while a large order is outstanding or below level 4; else 11 to 29.
    static int RandomNeedNum();
    void ShowTexts();

    engine::Image* imgBuyer = nullptr;
    engine::Image* imgWeapon = nullptr;
    engine::Text* txtNum = nullptr;
    engine::Text* txtTitle = nullptr;
    engine::Text* txtContent = nullptr;
    engine::Text* txtEXP = nullptr;
    engine::Text* txtCoin = nullptr;
    engine::Button* btnAccept = nullptr;
};
