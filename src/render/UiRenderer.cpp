/*
 * Builds the interface as triangles in canvas units and draws it one control at a time. Draw()
 * fits the canvas into the drawable, then takes each graphic through ClipTo() and DrawGraphic(),
 * which hands it to DrawImage() or DrawText(). Those choose rectangles in the control's own space;
 * AddRect() and AddRadial() transform them on the CPU into m_vertices, and Flush() draws and
 * empties that list. m_canvas and m_pixelsPerUnit are set at the start of Draw() and the later
 * steps rely on them.
 */
#include "render/UiRenderer.h"

#include "render/ShaderProgram.h"
#include "render/SpriteCache.h"
#include "render/TextCache.h"
#include "render/UiParticles.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectMask.h"
#include "engine/Text.h"
#include "engine/UIRaycast.h"
#include "engine/UIRect.h"
#include "engine/UIRoot.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace render {

namespace {

using engine::Color;
using engine::Mat4;
using engine::Rect;
using engine::Vec2;
using engine::Vec3;

constexpr float PRESSED_SHADE = 0.72f;
constexpr float PRESSED_SCALE = 0.94f;
constexpr float DISABLED_SHADE = 0.55f;
constexpr int RADIAL_SEGMENTS = 48;

Vec2 ToCanvas(const Mat4& matrix, const Vec2& local) { return Vec2(matrix * engine::Vec4(local, 0.0f, 1.0f)); }

// Climbs from the node itself towards the root, and the first button met wins. The root is tested
// after its own button check, so a button on the root counts but one above it does not.
const engine::Button* NearestButton(const engine::Transform& node, const engine::UIRoot& root)
{
    for (const engine::Transform* at = &node; at != nullptr; at = at->Parent()) {
        if (const auto* button = at->gameObject().GetComponent<engine::Button>()) {
            return button;
        }
        if (at == &root.transform()) {
            break;
        }
    }
    return nullptr;
}

TextCache::Align LineAlign(engine::TextAlignment alignment)
{
    switch (alignment) {
    case engine::TextAlignment::UpperLeft:
    case engine::TextAlignment::MiddleLeft:
    case engine::TextAlignment::LowerLeft:
        return TextCache::Align::Left;
    case engine::TextAlignment::UpperRight:
    case engine::TextAlignment::MiddleRight:
    case engine::TextAlignment::LowerRight:
        return TextCache::Align::Right;
    default:
        return TextCache::Align::Center;
    }
}

/// 0 top, 1 middle, 2 bottom.
int RowOf(engine::TextAlignment alignment) { return static_cast<int>(alignment) / 3; }

} // namespace

UiRenderer::UiRenderer(const ShaderProgram& shader, SpriteCache& sprites, TextCache& texts)
    : m_shader(shader), m_sprites(sprites), m_texts(texts)
{
}

void UiRenderer::Destroy() { m_stream.Destroy(); }

void UiRenderer::Draw(int drawableWidth, int drawableHeight)
{
    const Vec2 drawable(static_cast<float>(drawableWidth), static_cast<float>(drawableHeight));
    m_canvas = engine::UIRoot::CanvasSizeFor(drawable);
    // The smaller ratio keeps the whole canvas visible, and the space left over is split evenly.
    // An 800 x 600 canvas in a 1000 x 600 drawable gets scale 1 and a viewport starting at x =
    // 100.
    const float scale = std::min(drawable.x / m_canvas.x, drawable.y / m_canvas.y);
    const int width = static_cast<int>(std::lround(m_canvas.x * scale));
    const int height = static_cast<int>(std::lround(m_canvas.y * scale));
    glViewport((drawableWidth - width) / 2, (drawableHeight - height) / 2, width, height);
    m_pixelsPerUnit = scale;

    // Draw order alone decides what covers what. The depth test is not turned back on here, so
    // depth-tested drawing must enable it itself.
    glDisable(GL_DEPTH_TEST);
    m_shader.Use();
    m_shader.SetLit(false);
    m_shader.SetColor(engine::COLOR_WHITE);
    // One projection serves the whole interface, because vertices arrive already in canvas units.
    m_shader.SetMvp(glm::ortho(0.0f, m_canvas.x, 0.0f, m_canvas.y));
    glActiveTexture(GL_TEXTURE0);
    for (const engine::Graphic* graphic : engine::UIRaycast::DrawOrder()) {
        if (ClipTo(engine::RectMask::ClipOf(graphic->transform()))) {
            DrawGraphic(*graphic);
        }
    }
    // The last control's clip may still be set, and it must not cut the particles.
    glDisable(GL_SCISSOR_TEST);
    DrawParticles();
    glViewport(0, 0, drawableWidth, drawableHeight);
}

bool UiRenderer::ClipTo(const std::optional<Rect>& clip)
{
    if (!clip) {
        glDisable(GL_SCISSOR_TEST);
        return true;
    }
    if (clip->size.x <= 0.0f || clip->size.y <= 0.0f) {
        // An empty mask hides the control. The scissor keeps its earlier state, which does no harm
        // because the caller skips the draw.
        return false;
    }
    // The canvas fills the current viewport; the scissor is in drawable pixels.
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const Vec2 origin(static_cast<float>(viewport[0]), static_cast<float>(viewport[1]));
    const Vec2 low = origin + clip->min * m_pixelsPerUnit;
    const Vec2 high = origin + clip->Max() * m_pixelsPerUnit;
    // Rounding the low edge down and the high edge up keeps partly covered pixels: 10.4 to 20.2
    // becomes x = 10 with width 11.
    const auto x = static_cast<int>(std::floor(low.x));
    const auto y = static_cast<int>(std::floor(low.y));
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, static_cast<int>(std::ceil(high.x)) - x, static_cast<int>(std::ceil(high.y)) - y);
    return true;
}

void UiRenderer::DrawGraphic(const engine::Graphic& graphic)
{
    const engine::Transform& node = graphic.transform();
    const auto* rect = node.gameObject().GetComponent<engine::UIRect>();
    const engine::UIRoot* root = engine::UIRoot::Of(node);
    if (rect == nullptr || root == nullptr) {
        return;
    }
    Color color = graphic.GetColor();
    // The effective alpha replaces the colour's own alpha; it is not multiplied with it here.
    color.a = graphic.EffectiveAlpha();
    if (color.a <= 0.0f) {
        return;
    }
    // Root space has its origin at the canvas centre, canvas units at the bottom left.
    const Mat4 rootToCanvas = glm::translate(Mat4(1.0f), Vec3(m_canvas * 0.5f, 0.0f));
    Placement placement{rootToCanvas * root->NodeToRoot(node), rect->LocalRect()};
    if (const engine::Button* button = NearestButton(node, *root)) {
        float scale = 1.0f;
        color = ButtonLook(*button, color, scale);
        if (scale != 1.0f) {
            const auto* buttonRect = button->gameObject().GetComponent<engine::UIRect>();
            const Mat4 buttonToCanvas = rootToCanvas * root->NodeToRoot(button->transform());
            const Vec2 centre = ToCanvas(buttonToCanvas, buttonRect != nullptr ? buttonRect->LocalRect().Center() : Vec2(0.0f));
            // Read from right to left: move the button's centre to the origin, scale, move back.
            // Using the button's centre, not the graphic's, makes its image and label shrink
            // together: with the centre at x = 100, a point at 200 lands on 194.
            placement.toCanvas = glm::translate(Mat4(1.0f), Vec3(centre, 0.0f)) *
                                 glm::scale(Mat4(1.0f), Vec3(scale, scale, 1.0f)) *
                                 glm::translate(Mat4(1.0f), Vec3(-centre, 0.0f)) * placement.toCanvas;
        }
    }
    if (const auto* image = dynamic_cast<const engine::Image*>(&graphic)) {
        DrawImage(*image, placement, color);
    } else if (const auto* text = dynamic_cast<const engine::Text*>(&graphic)) {
        DrawText(*text, placement, color);
    }
}

Color UiRenderer::ButtonLook(const engine::Button& button, Color color, float& scale)
{
    // The disabled state is tested first, so such a button never shrinks, even if pressed. Both
    // shades leave alpha alone.
    if (!button.IsInteractable()) {
        color = Color(Vec3(color) * DISABLED_SHADE, color.a);
    } else if (button.IsPressed()) {
        color = Color(Vec3(color) * PRESSED_SHADE, color.a);
        scale = PRESSED_SCALE;
    }
    return color;
}

void UiRenderer::DrawImage(const engine::Image& image, const Placement& placement, const Color& color)
{
    const Rect& full = placement.rect;
    // The fill amount counts only for filled images; other types are drawn whole.
    const float fill = image.Type() == engine::ImageType::Filled ? image.FillAmount() : 1.0f;
    if (fill <= 0.0f) {
        return;
    }
    // A sprite left for a later frame is not drawn in this one.
    const Texture* sprite = m_sprites.Get(image.SpritePath());
    // Leaving before any vertex is added matters: leftovers would be drawn with the next control's
    // texture.
    if (sprite == nullptr) {
        return;
    }
    if (fill >= 1.0f) {
        AddRect(placement, full, Rect{Vec2(0.0f), Vec2(1.0f)}, color);
    } else if (image.GetFillMethod() == engine::FillMethod::Horizontal) {
        // The texture is cut by the same share as the rectangle, so the sprite is uncovered rather
        // than squeezed.
        AddRect(placement, Rect{full.min, Vec2(full.size.x * fill, full.size.y)}, Rect{Vec2(0.0f), Vec2(fill, 1.0f)},
                color);
    } else if (image.GetFillMethod() == engine::FillMethod::Vertical) {
        // Fills from the bottom. As v = 0 is the image's top, a fill of 0.25 shows v from 0.75 to
        // 1.
        AddRect(placement, Rect{full.min, Vec2(full.size.x, full.size.y * fill)},
                Rect{Vec2(0.0f, 1.0f - fill), Vec2(1.0f, fill)}, color);
    } else {
        AddRadial(placement, fill, color);
    }
    Flush(sprite->id);
}

void UiRenderer::DrawText(const engine::Text& text, const Placement& placement, const Color& color)
{
    const Rect& box = placement.rect;
    const float fontSize = static_cast<float>(text.DrawnFontSize(box.size));
    // Text is rendered at its size on screen, not in canvas units, so it stays sharp when the
    // canvas is scaled: size 20 at 1.5 pixels per unit is rendered at 30.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * m_pixelsPerUnit)));
    // A best-fit text is one line by definition; others wrap at the box's width.
    const int wrap = text.BestFit() ? 0 : std::max(1, static_cast<int>(std::lround(box.size.x * m_pixelsPerUnit)));
    const Texture* texture = m_texts.Get(text.GetText(), pixelSize, wrap, LineAlign(text.Alignment()));
    if (texture == nullptr) {
        return;
    }
    // Back to canvas units: at 1.5 pixels per unit, a texture 90 pixels wide covers 60 units.
    const Vec2 size = Vec2(static_cast<float>(texture->width), static_cast<float>(texture->height)) / m_pixelsPerUnit;
    Vec2 corner = box.min;
    switch (LineAlign(text.Alignment())) {
    case TextCache::Align::Left:
        break;
    case TextCache::Align::Center:
        corner.x += (box.size.x - size.x) * 0.5f;
        break;
    case TextCache::Align::Right:
        corner.x += box.size.x - size.x;
        break;
    }
    const int row = RowOf(text.Alignment());
    // With y up, the top row needs all the free height added: a text 20 high in a box of 50 moves
    // up by 30 for top, 15 for middle and 0 for bottom.
    corner.y += row == 0 ? box.size.y - size.y : row == 1 ? (box.size.y - size.y) * 0.5f : 0.0f;
    AddRect(placement, Rect{corner, size}, Rect{Vec2(0.0f), Vec2(1.0f)}, color);
    Flush(texture->id);
}

void UiRenderer::DrawParticles()
{
    // Particles are already in canvas units, so the identity matrix is enough.
    const Placement canvas{Mat4(1.0f), Rect{}};
    for (const UiParticles::Square& square : UiParticles::Collect(engine::Engine::Instance().GetScene(), m_canvas)) {
        const Vec2 half(square.size * 0.5f);
        AddRect(canvas, Rect{square.centre - half, half * 2.0f}, Rect{Vec2(0.0f), Vec2(1.0f)}, square.color);
    }
    // All squares share the white texture, so a single flush draws them.
    if (!m_vertices.empty()) {
        Flush(m_sprites.White().id);
    }
}

void UiRenderer::AddRect(const Placement& placement, const Rect& local, const Rect& uv, const Color& color)
{
    const Vec2 max = local.Max();
    // Corners run clockwise from the top left, and the uvs follow the same order, so v = 0 meets
    // the upper edge. The index list below splits them into two triangles along the diagonal from
    // corner 0 to corner 2.
    const Vec2 corners[4] = {Vec2(local.min.x, max.y), max, Vec2(max.x, local.min.y), local.min};
    const Vec2 uvMax = uv.Max();
    const Vec2 uvs[4] = {uv.min, Vec2(uvMax.x, uv.min.y), uvMax, Vec2(uv.min.x, uvMax.y)};
    for (int i : {0, 1, 2, 0, 2, 3}) {
        m_vertices.push_back(Vertex{Vec3(ToCanvas(placement.toCanvas, corners[i]), 0.0f), Vec3(0, 0, 1), uvs[i], color});
    }
}

void UiRenderer::AddRadial(const Placement& placement, float fill, const Color& color)
{
    // Clockwise from twelve o'clock, the way a timer empties.
    const Rect& box = placement.rect;
    const Vec2 centre = box.Center();
    const Vec2 half = box.size * 0.5f;
    auto vertexAt = [&](const Vec2& local) {
        // v is flipped because local y grows upwards while the image's rows run down.
        const Vec2 uv((local.x - box.min.x) / box.size.x, 1.0f - (local.y - box.min.y) / box.size.y);
        return Vertex{Vec3(ToCanvas(placement.toCanvas, local), 0.0f), Vec3(0, 0, 1), uv, color};
    };
    auto edgePoint = [&](float angle) {
        // Sine for x and cosine for y make angle 0 point up and larger angles turn clockwise.
        const Vec2 direction(std::sin(angle), std::cos(angle));
        // Distance along the ray to the vertical sides; the next line does the same for the
        // horizontal ones, and the nearer hit is the edge. A ray nearly parallel to a side gets a
        // huge distance instead of a division by zero: with half (50, 30) and angle 0, ty = 30
        // wins.
        const float tx = std::abs(direction.x) > 1e-6f ? half.x / std::abs(direction.x) : 1e9f;
        const float ty = std::abs(direction.y) > 1e-6f ? half.y / std::abs(direction.y) : 1e9f;
        return centre + direction * std::min(tx, ty);
    };
    const float total = fill * 2.0f * 3.14159265f;
    // Steps grow with the fill, so slices stay about equally wide: 0.25 gives 12 steps of 7.5
    // degrees. At least one keeps the division below valid.
    const int steps = std::max(1, static_cast<int>(std::ceil(fill * RADIAL_SEGMENTS)));
    for (int i = 0; i < steps; ++i) {
        const float a0 = total * static_cast<float>(i) / static_cast<float>(steps);
        const float a1 = total * static_cast<float>(i + 1) / static_cast<float>(steps);
        m_vertices.push_back(vertexAt(centre));
        m_vertices.push_back(vertexAt(edgePoint(a0)));
        m_vertices.push_back(vertexAt(edgePoint(a1)));
    }
}

void UiRenderer::Flush(unsigned texture)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    m_stream.Stream(m_vertices);
    // Emptied after each draw, so the next control starts with no vertices of this one.
    m_vertices.clear();
}

} // namespace render
