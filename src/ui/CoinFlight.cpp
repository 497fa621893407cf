/*
 * Moves a fixed set of coin objects along one curve, each starting a little after the one before.
 * Launch sets the path and the callback, Update places the coins from the elapsed time, and Land
 * runs the callback once.
 */
#include "ui/CoinFlight.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

#include <algorithm>
#include <utility>

void CoinFlight::Bind(engine::GameObject* container)
{
    m_container = container;
    m_coins.clear();
    if (container == nullptr) {
        return;
    }
    for (engine::Transform* coin : container->GetTransform().Children()) {
        m_coins.push_back(coin);
    }
    container->SetActive(false);
}

void CoinFlight::Launch(const engine::Vec3& from, const engine::Vec3& to, std::function<void()> landed)
{
    // Runs the previous flight's callback before it is overwritten, so its landing is not lost.
    Finish();
    m_from = from;
    m_to = to;
    m_elapsed = 0.0f;
    m_landed = std::move(landed);
    if (m_container == nullptr || m_coins.empty()) {
        Land();
        return;
    }
    m_flying = true;
    m_container->SetActive(true);
    Update(0.0f);
}

void CoinFlight::Update(float dt)
{
    if (!m_flying) {
        return;
    }
    m_elapsed += dt;
    for (size_t i = 0; i < m_coins.size(); ++i) {
        // For coin 2 at 0.28 s, t = (0.28 - 0.10) / 0.45 = 0.4; below 0 the coin has not started,
        // from 1 it has landed.
        const float t = (m_elapsed - STAGGER_SECONDS * static_cast<float>(i)) / FLIGHT_SECONDS;
        m_coins[i]->gameObject().SetActive(t >= 0.0f && t < 1.0f);
        m_coins[i]->SetPosition(PathPoint(std::clamp(t, 0.0f, 1.0f)));
    }
    if (m_elapsed >= FLIGHT_SECONDS) {
        Land();
    }
    if (m_elapsed >= FLIGHT_SECONDS + STAGGER_SECONDS * static_cast<float>(m_coins.size() - 1)) {
        m_flying = false;
        m_container->SetActive(false);
    }
}

void CoinFlight::Finish()
{
    Land();
    m_flying = false;
    if (m_container != nullptr) {
        m_container->SetActive(false);
    }
}

void CoinFlight::Land()
{
    if (m_landed) {
        // Emptied before the call: Update reaches Land again on later frames while the other coins
        // fly.
        std::function<void()> landed = std::move(m_landed);
        m_landed = nullptr;
        landed();
    }
}

engine::Vec3 CoinFlight::PathPoint(float t) const
{
    // A quadratic curve whose middle point sits beside the straight line, so the coins swing.
    const engine::Vec3 line = m_to - m_from;
    // A line of (100, 0) gives side (0, 25), and halfway the curve lies 12.5 off the line.
    const engine::Vec3 side(-line.y * BOW, line.x * BOW, 0.0f);
    const engine::Vec3 middle = (m_from + m_to) * 0.5f + side;
    const float u = 1.0f - t;
    return m_from * (u * u) + middle * (2.0f * u * t) + m_to * (t * t);
}
