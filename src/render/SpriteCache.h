#pragma once
// Sprite textures by asset path, loaded with SDL_image on first use and kept for the run.
// A sprite that cannot be loaded is logged once and drawn as the white texture, so the
// control still shows its colour.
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
    /// The sprite's texture, or White() when the path is empty or the file is unusable.
    const Texture& Get(const std::string& path);

private:
    Texture Load(const std::string& path) const;

    Texture m_white;
    std::map<std::string, Texture> m_sprites;
};

} // namespace render
