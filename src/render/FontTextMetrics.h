#pragma once
// Exact text metrics from the font the interface is drawn with, for best-fit texts:
// measured once at a reference size and scaled, with a small margin for hinting at
// the drawn size.
//
// Life cycle: installed with Engine::SetTextMetrics after the TextCache opened its font;
// removed (SetTextMetrics(nullptr)) before the cache closes.

#include "engine/TextMetrics.h"

namespace render {

class TextCache;

class FontTextMetrics : public engine::TextMetrics {
public:
    explicit FontTextMetrics(TextCache& texts) : m_texts(texts) {}

    float LineWidth(std::string_view text, float fontSize) const override;
    float LineHeight(float fontSize) const override;

private:
    static constexpr int REFERENCE_SIZE = 100;
    static constexpr float HINTING_MARGIN = 1.03f;

    TextCache& m_texts;
};

} // namespace render
