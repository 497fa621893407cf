#pragma once
// Text shown in the 3D world at its object's position (the earnings pop-ups): UTF-8 text,
// colour, character height in world units, and whether it turns to face the camera.
// Data only; the renderer draws it centred on the object.

#include "engine/Color.h"
#include "engine/Component.h"

#include <string>

namespace engine {

class TextMesh : public Component {
public:
    /// Keys: "text", "color", "size", "faceCamera".
    void Load(const nlohmann::json& settings) override;

    const std::string& GetText() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    float Size() const { return m_size; }
    void SetSize(float size) { m_size = size; }
    bool FaceCamera() const { return m_faceCamera; }
    void SetFaceCamera(bool face) { m_faceCamera = face; }

private:
    std::string m_text;
    Color m_color = COLOR_WHITE;
    float m_size = 0.5f;
    bool m_faceCamera = true;
};

} // namespace engine
