#pragma once
// The size of the drawing surface in pixels. Headless runs keep the default phone shape.

#include "engine/VectorMath.h"

namespace engine {

class Screen {
public:
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetSize(int width, int height);
    /// Width and height as a vector, for pixel maths.
    Vec2 Size() const { return {static_cast<float>(m_width), static_cast<float>(m_height)}; }
    float Aspect() const { return static_cast<float>(m_width) / static_cast<float>(m_height); }

private:
    int m_width = 540;
    int m_height = 960;
};

} // namespace engine
