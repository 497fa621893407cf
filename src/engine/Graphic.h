#pragma once
// Base of the drawn interface controls (Image, Text): a colour and whether the control
// takes part in the interface ray cast. Needs a UIRect on the same object to be hit.

#include "engine/Color.h"
#include "engine/Component.h"

namespace engine {

class Graphic : public Component {
public:
    /// Keys: "color", "raycastTarget".
    void Load(const nlohmann::json& settings) override;

    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    bool RaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool target) { m_raycastTarget = target; }
    /// Colour alpha times the fade groups above the control.
    float EffectiveAlpha() const;

private:
    Color m_color = COLOR_WHITE;
    bool m_raycastTarget = true;
};

} // namespace engine
