#pragma once
// A GL texture with its size in pixels. Row 0 of the image is at texture v = 0.

#include "render/GlApi.h"

struct SDL_Surface;

namespace render {

struct Texture {
    GLuint id = 0;
    int width = 0;
    int height = 0;

    /// Uploads any SDL surface as RGBA; an empty texture when the surface is null.
    static Texture FromSurface(SDL_Surface* surface);
    /// A 1 x 1 opaque white texture (untextured draws multiply by it).
    static Texture White();
    void Destroy();
};

} // namespace render
