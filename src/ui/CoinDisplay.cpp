/*
 * Joins the counter and the flight: Paid holds the coins back at once, Update launches the waiting
 * flight, and its landing releases them.
 */
#include "ui/CoinDisplay.h"

#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "ui/WindowMgr.h"

void CoinDisplay::Bind(const engine::GameObject& window)
{
    m_coins.Bind(Util::GetChildControl<engine::Text>(&window, "Root/imgMoney/txtMoney"));
    if (engine::GameObject* icon = Util::GetChild(&window, "Root/imgMoney/imgCoin")) {
        coinIcon = &icon->GetTransform();
    }
    m_flight.Bind(Util::GetChild(&window, "Root/CoinFlight"));
}

void CoinDisplay::Paid(double coins, const engine::Vec3& from)
{
    m_coins.Hold(coins);
    // A second payment before launch replaces the start point while the held amounts add up, so
    // one flight brings both.
    m_flightFrom = from;
    m_flightWaiting = true;
}

void CoinDisplay::Update(float dt)
{
    if (m_flightWaiting && !WindowMgr::Instance().ModalOpen()) {
        m_flightWaiting = false;
        const engine::Vec3 to = coinIcon != nullptr ? coinIcon->Position() : m_flightFrom;
        m_flight.Launch(m_flightFrom, to, [this] { m_coins.Release(); });
    }
    m_flight.Update(dt);
    m_coins.Update(dt);
}
