/*
 * Turns strings into textures and keeps them under every parameter that shapes their pixels. On a
 * miss, Get() fetches the font at that size, asks the budget, renders a surface and uploads it; on
 * a hit it goes straight to the stored entry. Either way the entry is stamped with m_frame, which
 * EndFrame() advances and compares to decide what to free.
 */
#include "render/TextCache.h"

#include "engine/Log.h"

#include <SDL_ttf.h>


namespace render {

bool TextCache::Open(const std::filesystem::path& fontFile)
{
    m_fontFile = fontFile;
    // Opening one size now shows whether the file is usable; other sizes are opened when first
    // asked for.
    if (Font(32) == nullptr) {
        engine::Log::Error("render: cannot open font " + fontFile.string() + ": " + TTF_GetError());
        return false;
    }
    return true;
}

void TextCache::Close()
{
    for (auto& [key, entry] : m_entries) {
        entry.texture.Destroy();
    }
    m_entries.clear();
    for (auto& [size, font] : m_fonts) {
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
    }
    m_fonts.clear();
}

TTF_Font* TextCache::Font(int pixelSize)
{
    auto found = m_fonts.find(pixelSize);
    if (found == m_fonts.end()) {
        // A failed open is stored as null, so that size is not tried again until Close().
        found = m_fonts.emplace(pixelSize, TTF_OpenFont(m_fontFile.string().c_str(), pixelSize)).first;
    }
    return found->second;
}

int TextCache::LineHeight(int pixelSize)
{
    TTF_Font* font = Font(pixelSize);
    return font != nullptr ? TTF_FontHeight(font) : pixelSize;
}

int TextCache::LineWidth(const std::string& text, int pixelSize)
{
    TTF_Font* font = Font(pixelSize);
    int width = 0;
    int height = 0;
    if (font == nullptr || text.empty() || TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) {
        return 0;
    }
    return width;
}

const Texture* TextCache::Get(const std::string& text, int pixelSize, int wrapWidth, Align align, int outline)
{
    if (text.empty() || pixelSize <= 0) {
        return nullptr;
    }
    Key key{text, pixelSize, wrapWidth, align, outline};
    auto found = m_entries.find(key);
    if (found == m_entries.end()) {
        TTF_Font* font = Font(pixelSize);
        // The font is tested first, so a size that cannot be opened takes nothing from the budget.
        if (font == nullptr || (m_budget != nullptr && !m_budget->Take())) {
            return nullptr;
        }
        SDL_Surface* surface = outline > 0 ? RenderOutlined(font, text, outline) : Render(font, text, wrapWidth, align);
        // A failed render is cached as an empty texture, so it is not repeated on each call while
        // the text stays in use.
        Entry entry{Texture::FromSurface(surface), m_frame};
        SDL_FreeSurface(surface);
        found = m_entries.emplace(std::move(key), entry).first;
    }
    found->second.lastUsed = m_frame;
    return found->second.texture.id != 0 ? &found->second.texture : nullptr;
}

SDL_Surface* TextCache::Render(TTF_Font* font, const std::string& text, int wrapWidth, Align align)
{
    const SDL_Color white{255, 255, 255, 255};
    if (wrapWidth <= 0) {
        return TTF_RenderUTF8_Blended(font, text.c_str(), white);
    }
    TTF_SetFontWrappedAlign(font, align == Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                          : TTF_WRAPPED_ALIGN_CENTER);
    return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrapWidth));
}

SDL_Surface* TextCache::RenderOutlined(TTF_Font* font, const std::string& text, int outline)
{
    // The outline is the same glyphs drawn fatter in black; the fill goes on top of it.
    TTF_SetFontOutline(font, outline);
    SDL_Surface* ring = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{0, 0, 0, 255});
    // The font is shared through m_fonts: left set, the outline would fatten the fill and later
    // plain texts.
    TTF_SetFontOutline(font, 0);
    SDL_Surface* fill = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (ring != nullptr && fill != nullptr) {
        SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
        SDL_Rect at{outline, outline, fill->w, fill->h};
        SDL_BlitSurface(fill, nullptr, ring, &at);
    }
    SDL_FreeSurface(fill);
    return ring;
}

void TextCache::EndFrame()
{
    ++m_frame;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // An entry last used in frame 10 survives while m_frame is at most 100 and goes at 101.
        // Pointers that Get() returned for it end here.
        if (m_frame - it->second.lastUsed > KEEP_FRAMES) {
            it->second.texture.Destroy();
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace render
