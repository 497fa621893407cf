/*
 * Reads each path at most once until Destroy(): a failed load is kept too, with texture id 0, so
 * later lookups find it and fall back to white without a second attempt or warning.
 */
#include "render/SpriteCache.h"

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Log.h"

#include <SDL_image.h>

namespace render {

void SpriteCache::Create() { m_white = Texture::White(); }

void SpriteCache::Destroy()
{
    for (auto& [path, texture] : m_sprites) {
        texture.Destroy();
    }
    m_sprites.clear();
    m_white.Destroy();
}

const Texture* SpriteCache::Get(const std::string& path)
{
    if (path.empty()) {
        return &m_white;
    }
    auto found = m_sprites.find(path);
    if (found == m_sprites.end()) {
        // Only a miss asks the budget, and a refusal stores nothing, so the next call for this
        // path tries again.
        if (m_budget != nullptr && !m_budget->Take()) {
            return nullptr;
        }
        found = m_sprites.emplace(path, Load(path)).first;
    }
    return found->second.id != 0 ? &found->second : &m_white;
}

Texture SpriteCache::Load(const std::string& path) const
{
    auto sprite = engine::Engine::Instance().GetAssets().LoadSprite(path);
    if (sprite == nullptr) {
        engine::Log::Warning("render: no sprite " + path);
        return {};
    }
    SDL_Surface* surface = IMG_Load(sprite->file.string().c_str());
    if (surface == nullptr) {
        engine::Log::Warning("render: cannot read sprite " + path + ": " + IMG_GetError());
        return {};
    }
    Texture texture = Texture::FromSurface(surface);
    // The upload worked from a converted copy, so this surface is still ours to free.
    SDL_FreeSurface(surface);
    return texture;
}

} // namespace render
