/*
 * Manages the off-screen buffer and its resolve. Begin() calls Create() when the size differs from
 * the stored one, and End() copies the result to frame buffer 0. A failed Create() sets m_refused,
 * which Destroy() leaves set, so later Begin() calls return false without trying again. End()
 * belongs after a Begin() that returned true.
 */
#include "render/MultisampleTarget.h"

#include "engine/Log.h"

#include <array>
#include <string>

namespace render {

bool MultisampleTarget::SoftwareRenderer(std::string_view renderer)
{
    constexpr std::array<std::string_view, 4> SOFTWARE = {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"};
    for (std::string_view name : SOFTWARE) {
        // Looks for a part of the name, as drivers add details such as versions around it.
        if (renderer.find(name) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

bool MultisampleTarget::Begin(int width, int height)
{
    // An empty size, such as a minimised window may report, is turned down for this frame only and
    // does not set m_refused.
    if (m_refused || width <= 0 || height <= 0) {
        return false;
    }
    if ((width != m_width || height != m_height) && !Create(width, height)) {
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
    return true;
}

void MultisampleTarget::End()
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_frameBuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Resolving samples needs source and target rectangles of the same size. Only colour is
    // copied; the depth samples stay behind.
    glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool MultisampleTarget::Create(int width, int height)
{
    // Also zeroes the stored size, so a failed attempt cannot leave the old size looking usable.
    Destroy();
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    if (most < SAMPLES) {
        engine::Log::Info("render: " + std::to_string(most) + " samples at most; drawing without multisampling");
        m_refused = true;
        return false;
    }
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (renderer != nullptr && SoftwareRenderer(renderer)) {
        engine::Log::Info(std::string("render: software rasteriser (") + renderer + "); drawing without multisampling");
        m_refused = true;
        return false;
    }
    glGenRenderbuffers(1, &m_colour);
    glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, SAMPLES, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &m_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, SAMPLES, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &m_frameBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Binds the window again before either outcome, so that after a failure drawing lands there.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        engine::Log::Info("render: no multisampled frame buffer; drawing without multisampling");
        Destroy();
        m_refused = true;
        return false;
    }
    m_width = width;
    m_height = height;
    return true;
}

void MultisampleTarget::Destroy()
{
    if (m_frameBuffer != 0) {
        glDeleteFramebuffers(1, &m_frameBuffer);
    }
    if (m_colour != 0) {
        glDeleteRenderbuffers(1, &m_colour);
    }
    if (m_depth != 0) {
        glDeleteRenderbuffers(1, &m_depth);
    }
    m_frameBuffer = m_colour = m_depth = 0;
    // A size of zero never equals one that Begin() accepts, so the next Begin() makes the buffer
    // anew.
    m_width = m_height = 0;
}

} // namespace render
