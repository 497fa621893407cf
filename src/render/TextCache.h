#pragma once
// Text drawn by SDL_ttf into white textures (the draw colour multiplies them), one font
// file opened at each pixel size in use. Texts change often (counters), so a texture not
// used for a number of frames is freed at EndFrame(). With a frame budget, a text over it
// is left out of that frame and rendered in a later one.
//
// Life cycle: Open() after TTF_Init with a GL context current; Close() before either
// goes away.

#include "render/FrameBudget.h"
#include "render/Texture.h"

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace render {

class TextCache {
public:
    /// False (reason logged) when the font file cannot be opened.
    bool Open(const std::filesystem::path& fontFile);
    void Close();

    enum class Align { Left, Center, Right };

    /// White text at `pixelSize`, wrapped at `wrapWidth` pixels (0: one line) with its
    /// lines aligned, optionally ringed by a black outline `outline` pixels wide; nullptr
    /// for empty text, when nothing can be drawn, or when the frame budget has no room left
    /// to render it.
    const Texture* Get(const std::string& text, int pixelSize, int wrapWidth, Align align = Align::Center,
                       int outline = 0);
    /// Each text rendered takes from `budget` (null: none; it must outlive the cache).
    void SetBudget(FrameBudget* budget) { m_budget = budget; }
    /// Height of one line at `pixelSize`, in pixels.
    int LineHeight(int pixelSize);
    /// Width of `text` on one line at `pixelSize`, in pixels (0 when it cannot be measured).
    int LineWidth(const std::string& text, int pixelSize);
    void EndFrame();

private:
    static constexpr long long KEEP_FRAMES = 90;

    struct Entry {
        Texture texture;
        long long lastUsed = 0;
    };
    using Key = std::tuple<std::string, int, int, Align, int>;

    TTF_Font* Font(int pixelSize);
    SDL_Surface* Render(TTF_Font* font, const std::string& text, int wrapWidth, Align align);
    SDL_Surface* RenderOutlined(TTF_Font* font, const std::string& text, int outline);

    std::filesystem::path m_fontFile;
    std::map<int, TTF_Font*> m_fonts;
    std::map<Key, Entry> m_entries;
    long long m_frame = 0;
    FrameBudget* m_budget = nullptr;
};

} // namespace render
