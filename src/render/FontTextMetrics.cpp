/*
 * Scales the text cache's whole-number measurements to the asked size: a width of 200 at font size
 * 20 gives 200 * 1.03 * 20 / 100 = 41.2.
 */
#include "render/FontTextMetrics.h"

#include "render/TextCache.h"

#include <string>

namespace render {

float FontTextMetrics::LineWidth(std::string_view text, float fontSize) const
{
    const int width = m_texts.LineWidth(std::string(text), REFERENCE_SIZE);
    // Without a usable measurement the base class answers, and no margin is added.
    if (width <= 0) {
        return engine::TextMetrics::LineWidth(text, fontSize);
    }
    return static_cast<float>(width) * HINTING_MARGIN * fontSize / static_cast<float>(REFERENCE_SIZE);
}

float FontTextMetrics::LineHeight(float fontSize) const
{
    return static_cast<float>(m_texts.LineHeight(REFERENCE_SIZE)) * fontSize / static_cast<float>(REFERENCE_SIZE);
}

} // namespace render
