#pragma once
// Sprite textures by asset path, loaded with SDL_image on first use and kept for the run.
// A sprite that cannot be loaded is logged once and drawn as the white texture, so the
// control still shows its colour. With a frame budget (the browser's start-up, whose page
// must not stall for all the first screen's sprites at once), a sprite over the budget is
// left out of that frame and read in a later one.
//
// Life cycle: used while a GL context is current; Destroy() before it goes away.

#include "render/FrameBudget.h"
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
    /// nullptr when the frame budget has no room left to read it.
    const Texture* Get(const std::string& path);
    /// Each sprite read takes from `budget` (null: none; it must outlive the cache).
    void SetBudget(FrameBudget* budget) { m_budget = budget; }

private:
    Texture Load(const std::string& path) const;

    Texture m_white;
    std::map<std::string, Texture> m_sprites;
    FrameBudget* m_budget = nullptr;
};

} // namespace render
