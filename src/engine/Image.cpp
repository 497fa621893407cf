/*
 * Loads an image's settings on top of those of Graphic, with the current values as fallbacks.
 */
#include "engine/Image.h"

#include "engine/JsonSettings.h"

#include <algorithm>

namespace engine {

void Image::Load(const nlohmann::json& settings)
{
    Graphic::Load(settings);
    m_sprite = JsonSettings::String(settings, "sprite", m_sprite);
    // Choice() returns an index, so the names must stay in enum order: "filled" is 1,
    // ImageType::Filled.
    m_type = static_cast<ImageType>(JsonSettings::Choice(settings, "imageType", {"simple", "filled"}, static_cast<int>(m_type)));
    m_fillMethod = static_cast<FillMethod>(
        JsonSettings::Choice(settings, "fillMethod", {"horizontal", "vertical", "radial"}, static_cast<int>(m_fillMethod)));
    SetFillAmount(JsonSettings::Float(settings, "fillAmount", m_fillAmount));
}

void Image::SetFillAmount(float amount) { m_fillAmount = std::clamp(amount, 0.0f, 1.0f); }

} // namespace engine
