/*
 * Reads a shape from JSON settings, with the current values as defaults.
 */
#include "engine/MeshShape.h"

#include "engine/JsonSettings.h"

namespace engine {

void MeshShape::Load(const nlohmann::json& settings)
{
    // These names must stay in Primitive's order, since the result is cast to it: sphere is 2 in
    // both.
    m_primitive = static_cast<Primitive>(JsonSettings::Choice(
        settings, "primitive", {"box", "cylinder", "sphere", "plane", "capsule"}, static_cast<int>(m_primitive)));
    m_color = JsonSettings::ReadColor(settings, "color", m_color);
    m_size = JsonSettings::Vector3(settings, "size", m_size);
}

} // namespace engine
