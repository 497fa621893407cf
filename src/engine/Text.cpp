#include "engine/Text.h"

#include "engine/JsonSettings.h"

namespace engine {

void Text::Load(const nlohmann::json& settings)
{
    Graphic::Load(settings);
    m_text = JsonSettings::String(settings, "text", m_text);
    m_fontSize = JsonSettings::Int(settings, "fontSize", m_fontSize);
    m_alignment = static_cast<TextAlignment>(JsonSettings::Choice(
        settings, "alignment",
        {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
         "LowerCenter", "LowerRight"},
        static_cast<int>(m_alignment)));
}

} // namespace engine
