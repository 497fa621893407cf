/*
 * Makes GL textures from SDL surfaces or a single white pixel; both ways end in Upload(), which
 * leaves the new texture bound.
 */
#include "render/Texture.h"

#include <SDL.h>

namespace render {

namespace {

Texture Upload(int width, int height, const void* pixels)
{
    Texture texture;
    texture.width = width;
    texture.height = height;
    glGenTextures(1, &texture.id);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

} // namespace

Texture Texture::FromSurface(SDL_Surface* surface)
{
    if (surface == nullptr) {
        return {};
    }
    // ABGR8888 is R, G, B, A in memory on little-endian machines: GL's RGBA bytes.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    if (rgba == nullptr) {
        return {};
    }
    SDL_LockSurface(rgba);
    // GL counts the row length in pixels and the pitch is in bytes: a 10-pixel row padded to 48
    // bytes gives 12, so the padding is skipped.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    Texture texture = Upload(rgba->w, rgba->h, rgba->pixels);
    // This setting outlives the call; 0 makes later uploads take their own width again.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return texture;
}

Texture Texture::White()
{
    const unsigned char white[4] = {255, 255, 255, 255};
    return Upload(1, 1, white);
}

void Texture::Destroy()
{
    if (id != 0) {
        glDeleteTextures(1, &id);
        // Clearing the id makes a second call do nothing, but copies of this struct keep the old
        // one.
        id = 0;
    }
}

} // namespace render
