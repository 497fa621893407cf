/*
 * Turns time away into coins and holds them in one waiting reward until they are collected. Init
 * and OnUpdate feed seconds into Found, which adds to the reward, and OpenWhenFree offers it once
 * the main screen is alone. Collect and OnExit both pay and then clear the reward, so the same
 * coins are not paid twice.
 */
#include "ui/AwayMgr.h"

#include "core/LocalSave.h"
#include "factory/CurrencyMgr.h"
#include "factory/SteadyIncome.h"
#include "scene/FactoryViewMgr.h"
#include "services/SDKBundle.h"
#include "ui/AwayWindow.h"
#include "ui/BattleWindow.h"
#include "ui/WindowMgr.h"

#include <cmath>
#include <string>

void AwayMgr::Init()
{
    m_started = true;
    Found(m_time.Start());
}

void AwayMgr::OnUpdate(float gameDelta)
{
    if (!m_started) {
        return;
    }
    Found(m_time.Frame(gameDelta));
    OpenWhenFree();
}

void AwayMgr::OnExit()
{
    // Without Init the stored time is left untouched.
    if (!m_started) {
        return;
    }
    m_time.StoreNow();
    // An uncollected reward is paid undoubled on leaving, and no collect event is sent.
    if (m_waiting.coins > 0.0) {
        CurrencyMgr::Instance().Add(m_waiting.coins);
        m_waiting = {};
    }
}

void AwayMgr::Found(std::int64_t seconds)
{
    if (seconds <= 0 || FactoryViewMgr::Instance().isOnTeach()) {
        return;
    }
    // Rounds down to whole coins: 2.5 a second over 61 s is 152.5 and gives 152. At 0.3 a second,
    // 3 s give 0, and the return below drops those seconds too.
    const double coins = std::floor(SteadyIncome::Current() * static_cast<double>(seconds));
    if (coins < 1.0) {
        return;
    }
    m_waiting.seconds += seconds;
    m_waiting.coins += coins;
    // A window already open is given the new total, not just the added part.
    if (AwayWindow* window = AwayWindow::Instance(); window != nullptr && window->hasOpen) {
        window->Show(m_waiting);
    }
}

void AwayMgr::OpenWhenFree()
{
    if (m_waiting.coins <= 0.0 || FactoryViewMgr::Instance().isOnTeach()) {
        return;
    }
    const auto& open = WindowMgr::Instance().OpenList();
    // The battle window must be the only one open, so the offer waits behind any other window.
    if (open.size() != 1 || open.front() != BattleWindow::TYPE_NAME) {
        return;
    }
    if (AwayWindow* window = AwayWindow::Instance()) {
        window->Show(m_waiting);
        WindowMgr::Instance().OpenWindow<AwayWindow>();
    }
}

void AwayMgr::Collect(bool doubled)
{
    if (m_waiting.coins <= 0.0) {
        return;
    }
    // The doubled amount is also what the event reports: 150 waiting gives 300 in both places.
    const double coins = doubled ? 2.0 * m_waiting.coins : m_waiting.coins;
    CurrencyMgr::Instance().Add(coins);
    // A collected reward is the player's: saved with this frame, and flown to the counter.
    LocalSave::SaveAtFrameEnd();
    if (const AwayWindow* window = AwayWindow::Instance()) {
        BattleWindow::ShowPaidCoins(coins, window->CoinPosition());
    }
    EventProperties properties;
    properties.Insert("Seconds", static_cast<int>(m_waiting.seconds));
    properties.Insert("Coin", coins);
    properties.Insert("Doubled", doubled);
    SDKBundle::TrackCustomEvent(COLLECT_EVENT, &properties);
    // Cleared before closing, so a repeated Collect stops at the first test.
    m_waiting = {};
    WindowMgr::Instance().CloseWindow<AwayWindow>();
}
