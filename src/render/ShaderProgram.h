#pragma once
// The one GL program every draw uses: position, normal, texture coordinate and vertex
// colour in; a colour, a texture and an optional directional light as uniforms.
//
// Life cycle: Create() once a GL context is current; Use() before drawing; the GL objects
// are freed by Destroy() while the context still exists.

#include "engine/VectorMath.h"

#include <epoxy/gl.h>

namespace render {

class ShaderProgram {
public:
    /// False (reason logged) when a shader does not compile or link.
    bool Create();
    void Destroy();
    void Use() const;

    void SetMvp(const engine::Mat4& mvp) const;
    void SetModel(const engine::Mat4& model) const;
    void SetColor(const engine::Vec4& color) const;
    void SetLit(bool lit) const;
    void SetLightDirection(const engine::Vec3& towardLight) const;

private:
    static GLuint Compile(GLenum kind, const char* source);

    GLuint m_program = 0;
    GLint m_mvp = -1;
    GLint m_normalMatrix = -1;
    GLint m_color = -1;
    GLint m_lit = -1;
    GLint m_light = -1;
    GLint m_texture = -1;
};

} // namespace render
