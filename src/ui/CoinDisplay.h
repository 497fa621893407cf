#pragma once
// The main screen's coins as the player sees them: the counter and the coins that fly to
// it. Paid coins (an order's, a collected reward) are held back on the counter while a
// modal window is up, then fly from where they were shown and count up on landing.
//
// Life cycle: the main screen binds it once to its own object and calls Update every frame.

#include "engine/VectorMath.h"
#include "ui/CoinCounter.h"
#include "ui/CoinFlight.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class CoinDisplay {
public:
    /// Finds the counter's text, its coin icon and the flight's container under `window`.
    void Bind(const engine::GameObject& window);
    /// Shows a new total (coins held back for a flight stay held).
    void Show(double coins) { m_coins.Show(coins); }
    /// `coins` were paid, shown at `from`: they fly to the counter once no modal window is up.
    void Paid(double coins, const engine::Vec3& from);
    void Update(float dt);

    const CoinCounter& Counter() const { return m_coins; }
    const CoinFlight& Flight() const { return m_flight; }

private:
    CoinCounter m_coins;
    CoinFlight m_flight;
    bool m_flightWaiting = false;
    engine::Vec3 m_flightFrom{0.0f};
    engine::Transform* coinIcon = nullptr;
};
