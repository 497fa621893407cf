/*
 * Fills the window with the time away and the coins, and turns its two buttons into calls of
 * AwayMgr's Collect. COLLECT asks for the plain sum at once; the double button shows a rewarded ad
 * and asks for the doubled sum only when the ads manager raises rewardEarned. The connection to
 * that signal lasts for one watch and is dropped at the next watch or when the window closes.
 * Controls missing from the prefab are skipped.
 */
#include "ui/AwayWindow.h"

#include "core/ShortNumber.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "services/AdsManager.h"

#include <fmt/format.h>

namespace {

// Pads to two digits for values from 0 up: 5 gives "05", 30 stays "30".
std::string TwoDigits(std::int64_t value)
{
    std::string text = value < 10 ? "0" : "";
    return text += std::to_string(value);
}

} // namespace

// Shows the two largest units and cuts the rest off without rounding: 3900 s is 1 hour and 300 s
// over, so "1h 05m"; 750 s gives "12m 30s".
std::string AwayWindow::AwayText(std::int64_t seconds)
{
    const std::int64_t hours = seconds / 3600;
    const std::int64_t minutes = seconds % 3600 / 60;
    if (hours > 0) {
        return std::to_string(hours) + "h " + TwoDigits(minutes) + "m";
    }
    if (minutes > 0) {
        return std::to_string(minutes) + "m " + TwoDigits(seconds % 60) + "s";
    }
    return std::to_string(seconds) + "s";
}

std::string AwayWindow::CoinsText(double coins) { return ShortNumber::Format(coins); }

engine::Vec3 AwayWindow::CoinPosition() const
{
    return txtCoin != nullptr ? txtCoin->transform().Position() : transform().Position();
}

void AwayWindow::InitCtrl()
{
    txtAway = Util::GetChildControl<engine::Text>(&gameObject(), "Root/background/txtAway");
    txtCoin = Util::GetChildControl<engine::Text>(&gameObject(), "Root/background/Reward/txtCoin");
    btnCollect = Util::GetChildControl<engine::Button>(&gameObject(), "Root/btnCollect");
    btnDouble = Util::GetChildControl<engine::Button>(&gameObject(), "Root/btnDouble");
}

void AwayWindow::InitMsg()
{
    if (btnCollect != nullptr) {
        m_collectListener = btnCollect->AddListener([this] { OnCollectClick(); });
    }
    if (btnDouble != nullptr) {
        m_doubleListener = btnDouble->AddListener([this] { OnDoubleClick(); });
    }
}

void AwayWindow::ClearMsg()
{
    if (btnCollect != nullptr) {
        btnCollect->RemoveListener(m_collectListener);
    }
    if (btnDouble != nullptr) {
        btnDouble->RemoveListener(m_doubleListener);
    }
    // A reward raised after the window has closed must not collect through it.
    StopWatching();
}

void AwayWindow::Show(const AwayMgr::Reward& reward)
{
    if (txtAway != nullptr) {
        txtAway->SetText(fmt::format("You were away {}", AwayText(reward.seconds)));
    }
    if (txtCoin != nullptr) {
        txtCoin->SetText(fmt::format("+{}", CoinsText(reward.coins)));
    }
}

void AwayWindow::OnPreOpen() { FreshDouble(); }

void AwayWindow::Update()
{
    if (hasOpen) {
        FreshDouble();
    }
}

void AwayWindow::OnCollectClick() { AwayMgr::Instance().Collect(false); }

void AwayWindow::OnDoubleClick()
{
    AdsManager* ads = AdsManager::Instance();
    if (ads == nullptr || !ads->RewardedReady()) {
        return;
    }
    // An ad closed before its end left the last connection waiting; this watch replaces it.
    StopWatching();
    // Connected before the ad is shown, so a reward raised during ShowRewarded itself is not
    // missed.
    m_rewardConnection = ads->rewardEarned.Connect([] { AwayMgr::Instance().Collect(true); });
    ads->ShowRewarded();
}

void AwayWindow::FreshDouble()
{
    if (btnDouble == nullptr) {
        return;
    }
    const AdsManager* ads = AdsManager::Instance();
    const bool ready = ads != nullptr && ads->RewardedReady();
    // Update asks every frame while the window is open, so the object is touched only when the
    // state changes.
    if (btnDouble->gameObject().ActiveSelf() != ready) {
        btnDouble->gameObject().SetActive(ready);
    }
}

void AwayWindow::StopWatching()
{
    if (!m_rewardConnection) {
        return;
    }
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->rewardEarned.Disconnect(*m_rewardConnection);
    }
    m_rewardConnection.reset();
}
