#pragma once
// The "welcome back" window: the time away and the coins the factory earned meanwhile,
// with COLLECT and, while a rewarded ad is loaded, a button that doubles the coins once
// the ad has been watched to its end. AwayMgr hands it the reward (Show) and opens it;
// both buttons collect through AwayMgr, which closes it.

#include "core/Signal.h"
#include "engine/Button.h"
#include "ui/AwayMgr.h"
#include "ui/BaseWindowWrapper.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class GameObject;
class Text;
} // namespace engine

class AwayWindow : public BaseWindowWrapper<AwayWindow> {
public:
    static constexpr const char* TYPE_NAME = "AwayWindow";

    /// "1h 05m", "12m 30s", "45s".
    static std::string AwayText(std::int64_t seconds);
    /// The coins in the short number form.
    static std::string CoinsText(double coins);

    /// Shows `reward`; call before opening, or while open when it grows.
    void Show(const AwayMgr::Reward& reward);
    /// Where the coins are shown, the start of their flight to the counter.
    engine::Vec3 CoinPosition() const;
    void Update() override;
    void OnCollectClick();
    void OnDoubleClick();

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnPreOpen() override;

private:
    /// Shows the double button only while a rewarded ad can be shown.
    void FreshDouble();
    void StopWatching();

    engine::Text* txtAway = nullptr;
    engine::Text* txtCoin = nullptr;
    engine::Button* btnCollect = nullptr;
    engine::Button* btnDouble = nullptr;
    engine::ListenerId m_collectListener = 0;
    engine::ListenerId m_doubleListener = 0;
    std::optional<Signal<>::ConnectionId> m_rewardConnection;
};
