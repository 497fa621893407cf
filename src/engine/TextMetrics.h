#pragma once
// How wide a line of text is at a font size, for fitting texts into their boxes. This
// base estimates from the character classes of the game's sans-serif font, so a headless
// run fits texts as a window does within a few percent; the renderer installs exact
// metrics from the font file (Engine::SetTextMetrics).

#include <string_view>

namespace engine {

class TextMetrics {
public:
    virtual ~TextMetrics() = default;

    /// Width of `text` on one line at `fontSize`, in the units of the size.
    virtual float LineWidth(std::string_view text, float fontSize) const;
    /// Height of one line at `fontSize`.
    virtual float LineHeight(float fontSize) const;
};

} // namespace engine
