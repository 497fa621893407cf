#pragma once
// A GL program: position, normal, texture coordinate and vertex colour in; a colour, a
// texture and an optional directional light as uniforms. Made in one of two kinds: per
// draw (the clip transform a uniform; interface, labels, particles) or instanced (the
// clip transform, normal matrix and a colour read per instance; the lit world shapes).
//
// Life cycle: Create() once a GL context is current; Use() before drawing; the GL objects
// are freed by Destroy() while the context still exists.

#include "engine/VectorMath.h"

#include "render/GlApi.h"

namespace render {

class ShaderProgram {
public:
    enum class Vertices { PerDraw, Instanced };
    /// The per-draw program discards fragments fainter than this (0.004 in its source).
    static constexpr float INVISIBLE_ALPHA = 0.004f;

    /// False (reason logged) when a shader does not compile or link.
    bool Create(Vertices vertices);
    void Destroy();
    void Use() const;

    void SetMvp(const engine::Mat4& mvp) const;
    void SetColor(const engine::Vec4& color) const;
    void SetLit(bool lit) const;
    void SetLightDirection(const engine::Vec3& towardLight) const;

private:
    static GLuint Compile(GLenum kind, const char* source);

    GLuint m_program = 0;
    GLint m_mvp = -1;
    GLint m_color = -1;
    GLint m_lit = -1;
    GLint m_light = -1;
    GLint m_texture = -1;
};

} // namespace render
