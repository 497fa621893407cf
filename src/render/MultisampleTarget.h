#pragma once
// An off-screen frame buffer with 4 samples per pixel (colour and depth) that a frame is
// drawn into and then resolved onto the window, smoothing every edge. Where the GL
// refuses it (fewer samples, or an incomplete buffer) frames are drawn straight onto the
// window instead; the refusal is logged once. So they are on a software rasteriser (a
// machine without a graphics driver): there the samples cost more than all the rest of
// a frame, and the window would take several processor cores to draw its 60 frames.
//
// Life cycle: with a GL context current, Begin(w, h) before drawing a frame (it makes or
// remakes the buffer for that size) and End() after; Destroy() before the context goes.

#include "render/GlApi.h"

#include <string_view>

namespace render {

class MultisampleTarget {
public:
    static constexpr int SAMPLES = 4;

    /// Binds the buffer for a frame of that size; false (drawing goes to the window) when
    /// there is none.
    bool Begin(int width, int height);
    /// Resolves the frame onto the window's frame buffer and binds that again.
    void End();
    void Destroy();

    /// Whether the GL's renderer name is that of a rasteriser running on the processor.
    static bool SoftwareRenderer(std::string_view renderer);

private:
    bool Create(int width, int height);

    GLuint m_frameBuffer = 0;
    GLuint m_colour = 0;
    GLuint m_depth = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_refused = false;
};

} // namespace render
