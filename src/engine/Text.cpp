/*
 * Loads a label's settings and picks the size it is drawn at. DrawnFontSize guesses a best-fit
 * size from one width measurement, then steps down until FitsOnOneLine agrees, both using the
 * metrics Engine currently holds.
 */
#include "engine/Text.h"

#include "engine/Engine.h"
#include "engine/JsonSettings.h"
#include "engine/TextMetrics.h"

#include <algorithm>

namespace engine {

void Text::Load(const nlohmann::json& settings)
{
    Graphic::Load(settings);
    m_text = JsonSettings::String(settings, "text", m_text);
    m_fontSize = JsonSettings::Int(settings, "fontSize", m_fontSize);
    // The position in this list becomes the enum value, so the names must keep TextAlignment's
    // order.
    m_alignment = static_cast<TextAlignment>(JsonSettings::Choice(
        settings, "alignment",
        {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
         "LowerCenter", "LowerRight"},
        static_cast<int>(m_alignment)));
    m_bestFit = JsonSettings::Bool(settings, "bestFit", m_bestFit);
    m_minSize = JsonSettings::Int(settings, "minSize", m_minSize);
}

bool Text::FitsOnOneLine(int fontSize, const Vec2& box) const
{
    const TextMetrics& metrics = Engine::Instance().GetTextMetrics();
    const auto size = static_cast<float>(fontSize);
    return metrics.LineWidth(m_text, size) <= box.x && metrics.LineHeight(size) <= box.y;
}

int Text::DrawnFontSize(const Vec2& box) const
{
    if (!m_bestFit) {
        return m_fontSize;
    }
    // A minimum above the font size is lowered to it, so fitting cannot enlarge the text.
    const int smallest = std::min(m_minSize, m_fontSize);
    int size = m_fontSize;
    // Widths grow with the size: start at the proportional guess, then step down.
    const float width = Engine::Instance().GetTextMetrics().LineWidth(m_text, static_cast<float>(m_fontSize));
    if (width > box.x && width > 0.0f) {
        // The added 1 makes up for truncation: size 32, width 400 and box 200 give 17, tried
        // before 16.
        size = std::max(smallest, static_cast<int>(static_cast<float>(m_fontSize) * box.x / width) + 1);
    }
    while (size > smallest && !FitsOnOneLine(size, box)) {
        --size;
    }
    return size;
}

} // namespace engine
