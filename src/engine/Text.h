#pragma once
// An interface label: UTF-8 text drawn inside the UIRect with a font size (canvas units),
// colour and alignment.

#include "engine/Graphic.h"

#include <string>

namespace engine {

enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

class Text : public Graphic {
public:
    /// Keys: Graphic's, "text", "fontSize", "alignment" (e.g. "MiddleCenter").
    void Load(const nlohmann::json& settings) override;

    const std::string& GetText() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    int FontSize() const { return m_fontSize; }
    void SetFontSize(int size) { m_fontSize = size; }
    TextAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TextAlignment alignment) { m_alignment = alignment; }

private:
    std::string m_text;
    int m_fontSize = 32;
    TextAlignment m_alignment = TextAlignment::MiddleCenter;
};

} // namespace engine
