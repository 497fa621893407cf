/*
 * Loads the colour and hit flag shared by drawn controls, and computes their final alpha.
 */
#include "engine/Graphic.h"

#include "engine/FadeGroup.h"
#include "engine/JsonSettings.h"

namespace engine {

void Graphic::Load(const nlohmann::json& settings)
{
    m_color = JsonSettings::ReadColor(settings, "color", m_color);
    m_raycastTarget = JsonSettings::Bool(settings, "raycastTarget", m_raycastTarget);
}

// A colour alpha of 0.5 under one group at 0.5 gives 0.25.
float Graphic::EffectiveAlpha() const { return m_color.a * FadeGroup::HierarchyAlpha(transform()); }

} // namespace engine
