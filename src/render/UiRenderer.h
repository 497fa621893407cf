#pragma once
// Draws the interface over the world: the canvas in the window's shape (UIRoot), the layer roots in sort order and their controls in UIRaycast's draw
// order. Images show their sprite (or plain colour) with fill amount; texts are drawn
// by SDL_ttf inside their rectangle; a pressed button darkens and shrinks a little, a
// button that cannot be used is greyed; fade groups scale the alpha; a control under a
// RectMask is clipped to the mask (scissor). Particles that live in the interface
// (UiParticles) are drawn over all controls as plain squares.
//
// Life cycle: made once a GL context is current; Draw() every frame after the world;
// Destroy() before the context goes away.

#include "render/GpuMesh.h"

#include "engine/Color.h"
#include "engine/Rect.h"
#include "engine/VectorMath.h"

#include <optional>
#include <vector>

namespace engine {
class Button;
class Graphic;
class Image;
class Text;
} // namespace engine

namespace render {

class ShaderProgram;
class SpriteCache;
class TextCache;

class UiRenderer {
public:
    UiRenderer(const ShaderProgram& shader, SpriteCache& sprites, TextCache& texts);

    void Destroy();
    /// Draws every active root into the canvas's part of a drawable of that size.
    void Draw(int drawableWidth, int drawableHeight);

private:
    /// Local rectangle space of a control to canvas units.
    struct Placement {
        engine::Mat4 toCanvas{1.0f};
        engine::Rect rect;
    };

    /// Sets the scissor for a control's clip (none: no scissor); false when nothing of it shows.
    bool ClipTo(const std::optional<engine::Rect>& clip);
    void DrawGraphic(const engine::Graphic& graphic);
    void DrawImage(const engine::Image& image, const Placement& placement, const engine::Color& color);
    void DrawText(const engine::Text& text, const Placement& placement, const engine::Color& color);
    void DrawParticles();
    void AddRect(const Placement& placement, const engine::Rect& local, const engine::Rect& uv,
                 const engine::Color& color);
    void AddRadial(const Placement& placement, float fill, const engine::Color& color);
    void Flush(unsigned texture);
    /// The colour (and in `scale` the size) a button's graphics show in its state.
    static engine::Color ButtonLook(const engine::Button& button, engine::Color color, float& scale);

    const ShaderProgram& m_shader;
    SpriteCache& m_sprites;
    TextCache& m_texts;
    GpuMesh m_stream;
    std::vector<Vertex> m_vertices;
    float m_pixelsPerUnit = 1.0f;
    engine::Vec2 m_canvas{1.0f};
};

} // namespace render
