#pragma once
// The reward window: shows the coins and experience of a completed order.
//
// GetCoin stores the amounts (call it on Instance() before opening); OnPreOpen shows
// them, so they are right from the first frame the window is visible (its open
// animation included) and the last order's amounts never flash.
// The close button closes the window while it is open; after it is hidden, "inter" is
// logged for the interstitial request.

#include "engine/Button.h"
#include "engine/VectorMath.h"
#include "ui/BaseWindowWrapper.h"

#include <optional>

namespace engine {
class Text;
class Transform;
} // namespace engine

class GetWindow : public BaseWindowWrapper<GetWindow> {
public:
    static constexpr const char* TYPE_NAME = "GetWindow";

    void GetCoin(int coin, int exp);
    void OnCloseClick();
    /// The world position of the reward's coin picture while the window is open.
    std::optional<engine::Vec3> CoinPosition() const;

    int Coin = 0;
    int EXP = 0;

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnPreOpen() override;
    void OnClose() override;

private:
    engine::Text* txtCoin = nullptr;
    engine::Text* txtEXP = nullptr;
    engine::Transform* imgCoin = nullptr;
    engine::Button* btnClose = nullptr;
    engine::ListenerId m_closeListener = 0;
};
