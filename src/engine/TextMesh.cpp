/*
 * Loads the text, colour, size and camera-facing flag from JSON, passing each current value as the
 * fallback for its key.
 */
#include "engine/TextMesh.h"

#include "engine/JsonSettings.h"

namespace engine {

void TextMesh::Load(const nlohmann::json& settings)
{
    m_text = JsonSettings::String(settings, "text", m_text);
    m_color = JsonSettings::ReadColor(settings, "color", m_color);
    m_size = JsonSettings::Float(settings, "size", m_size);
    m_faceCamera = JsonSettings::Bool(settings, "faceCamera", m_faceCamera);
}

} // namespace engine
