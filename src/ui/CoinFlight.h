#pragma once
// Coins that fly from a paid reward to the coin counter: the layout's coin pictures
// (children of one hidden container) leave one after another along a curved path, and
// the first to land starts the counter's count-up.
//
// Life cycle: the main screen binds the container once, Launch starts a flight (a flight
// under way is finished at once first), Update moves the coins by the frame time.

#include "engine/VectorMath.h"

#include <functional>
#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class CoinFlight {
public:
    /// Seconds of one coin's flight, and between two coins' starts.
    static constexpr float FLIGHT_SECONDS = 0.45f;
    static constexpr float STAGGER_SECONDS = 0.05f;
    /// How far the path bows out sideways, as a share of its length.
    static constexpr float BOW = 0.25f;

    /// The coins are the children of `container` (null: no coins, landings come at once).
    void Bind(engine::GameObject* container);
    /// Flies every coin from `from` to `to` (world positions); `landed` runs once, when the
    /// first coin lands.
    void Launch(const engine::Vec3& from, const engine::Vec3& to, std::function<void()> landed);
    void Update(float dt);
    bool Flying() const { return m_flying; }
    /// The coin pictures (tests and the screen's look).
    const std::vector<engine::Transform*>& Coins() const { return m_coins; }

private:
    void Finish();
    void Land();
    engine::Vec3 PathPoint(float t) const;

    engine::GameObject* m_container = nullptr;
    std::vector<engine::Transform*> m_coins;
    engine::Vec3 m_from{0.0f};
    engine::Vec3 m_to{0.0f};
    float m_elapsed = 0.0f;
    bool m_flying = false;
    std::function<void()> m_landed;
};
