#pragma once
// Sprite textures by asset path, loaded with SDL_image on first use and kept for the run.
// A sprite that cannot be loaded is logged once and drawn as the white texture, so the
// control still shows its colour. With a limit of reads a frame (the browser's start-up,
// whose page must not stall for all the first screen's sprites at once), a sprite over the
// limit is left out of that frame and read in a later one.
//
// Life cycle: used while a GL context is current; Destroy() before it goes away.

#include "render/Texture.h"

#include <map>
#include <string>

namespace render {

class SpriteCache {
public:
    void Create();
    void Destroy();

    const Texture& White() const { return m_white; }
    /// The sprite's texture, or White() when the path is empty or the file is unusable;
    /// nullptr when this frame has read its limit of sprites already.
    const Texture* Get(const std::string& path);

    /// At most `reads` sprites are read from their files a frame (0: no limit).
    void LimitReadsPerFrame(int reads) { m_readLimit = reads; }
    /// Starts a frame's count of reads.
    void BeginFrame();
    /// Whether a sprite was left out of this frame for a later one.
    bool LeftOut() const { return m_leftOut; }

private:
    Texture Load(const std::string& path) const;

    Texture m_white;
    std::map<std::string, Texture> m_sprites;
    int m_readLimit = 0;
    int m_reads = 0;
    bool m_leftOut = false;
};

} // namespace render
