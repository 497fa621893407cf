#include "engine/TextMetrics.h"

namespace engine {

namespace {

// Advances in ems of the font's character classes.
constexpr float NARROW_ADVANCE = 0.32f; // space, point, comma, colon, slash
constexpr float DIGIT_ADVANCE = 0.64f;
constexpr float UPPER_ADVANCE = 0.72f;
constexpr float OTHER_ADVANCE = 0.62f;
constexpr float LINE_HEIGHT = 1.17f;

float Advance(unsigned char c)
{
    if (c == ' ' || c == '.' || c == ',' || c == ':' || c == '/' || c == '!' || c == 'i' || c == 'l') {
        return NARROW_ADVANCE;
    }
    if (c >= '0' && c <= '9') {
        return DIGIT_ADVANCE;
    }
    if (c >= 'A' && c <= 'Z') {
        return UPPER_ADVANCE;
    }
    return OTHER_ADVANCE;
}

} // namespace

float TextMetrics::LineWidth(std::string_view text, float fontSize) const
{
    float ems = 0.0f;
    for (char c : text) {
        // Continuation bytes of a UTF-8 sequence add nothing: one advance per character.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ems += Advance(static_cast<unsigned char>(c));
        }
    }
    return ems * fontSize;
}

float TextMetrics::LineHeight(float fontSize) const { return LINE_HEIGHT * fontSize; }

} // namespace engine
