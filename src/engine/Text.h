#pragma once
// An interface label: UTF-8 text drawn inside the UIRect with a font size (canvas units),
// colour and alignment. A best-fit text stays on one line: it is drawn at the largest
// size from its font size down to its minimum size at which it fits its box (at the
// minimum size when even that is too large).

#include "engine/Graphic.h"
#include "engine/VectorMath.h"

#include <string>

namespace engine {

enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

class Text : public Graphic {
public:
    /// Keys: Graphic's, "text", "fontSize", "alignment" (e.g. "MiddleCenter"), "bestFit",
    /// "minSize".
    void Load(const nlohmann::json& settings) override;

    const std::string& GetText() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    int FontSize() const { return m_fontSize; }
    void SetFontSize(int size) { m_fontSize = size; }
    TextAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TextAlignment alignment) { m_alignment = alignment; }
    bool BestFit() const { return m_bestFit; }
    void SetBestFit(bool bestFit) { m_bestFit = bestFit; }
    int MinSize() const { return m_minSize; }
    void SetMinSize(int size) { m_minSize = size; }

    /// The size the text is drawn at in a box of `box` canvas units: the font size, or
    /// for a best-fit text the fitted size (engine text metrics).
    int DrawnFontSize(const Vec2& box) const;
    /// True when the text at `fontSize` fits `box` on one line.
    bool FitsOnOneLine(int fontSize, const Vec2& box) const;

private:
    std::string m_text;
    int m_fontSize = 32;
    TextAlignment m_alignment = TextAlignment::MiddleCenter;
    bool m_bestFit = false;
    int m_minSize = 12;
};

} // namespace engine
