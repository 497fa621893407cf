/*
 * Moves its object in a straight line by the velocity from the settings or SetVelocity.
 */
#include "engine/Body.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/JsonSettings.h"

namespace engine {

void Body::Load(const nlohmann::json& settings) { m_velocity = JsonSettings::Vector3(settings, "velocity", m_velocity); }

void Body::Update()
{
    float dt = Engine::Instance().GetTime().DeltaTime();
    // Scaling by dt keeps the speed independent of frame rate.
    transform().SetPosition(transform().Position() + m_velocity * dt);
}

float Body::Speed() const { return glm::length(m_velocity); }

} // namespace engine
