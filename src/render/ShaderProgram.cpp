#include "render/ShaderProgram.h"

#include "engine/Log.h"

#include <glm/gtc/type_ptr.hpp>

#include <string>

namespace render {

namespace {

// The one set of shaders below compiles as GLSL 3.30 core on the desktop and as GLSL ES 3.00
// (WebGL 2) in the browser; only these first lines differ.
#ifdef __EMSCRIPTEN__
const char* const VERSION_LINES = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
const char* const VERSION_LINES = "#version 330 core\n";
#endif

const char* const VERTEX_SOURCE = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uMvp;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vTint;
void main()
{
    gl_Position = uMvp * vec4(aPosition, 1.0);
    vNormal = aNormal;
    vUv = aUv;
    vColor = aColor;
    vTint = vec4(1.0);
}
)";

// The same, with the transforms and the colour read per instance.
const char* const INSTANCED_VERTEX_SOURCE = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 iMvp;
layout(location = 8) in mat3 iNormalMatrix;
layout(location = 11) in vec4 iColor;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vTint;
void main()
{
    gl_Position = iMvp * vec4(aPosition, 1.0);
    vNormal = iNormalMatrix * aNormal;
    vUv = aUv;
    vColor = aColor;
    vTint = iColor;
}
)";

const char* const FRAGMENT_SOURCE = R"(in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
flat in vec4 vTint;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uLit;
uniform vec3 uLight;
out vec4 fragColor;
void main()
{
    vec4 color = uColor * vTint * vColor * texture(uTexture, vUv);
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        float diffuse = max(dot(n, uLight), 0.0);
        float sky = 0.5 + 0.5 * n.y;
        color.rgb *= 0.30 + 0.15 * sky + 0.62 * diffuse;
    }
    if (color.a < 0.004) {
        discard;
    }
    fragColor = color;
}
)";

// The world shapes' fragments: always lit, and without the texture (theirs is plain
// white) or the discard (their alpha is the instance's, and the batcher leaves out the
// shapes it would discard). Without a discard the depth test runs before the shading, so
// a fragment behind one drawn already costs nearly nothing; a software rasteriser draws
// the factory's overlapping boxes at a fraction of the cost.
const char* const SHAPE_FRAGMENT_SOURCE = R"(in vec3 vNormal;
in vec4 vColor;
flat in vec4 vTint;
uniform vec4 uColor;
uniform vec3 uLight;
out vec4 fragColor;
void main()
{
    vec4 color = uColor * vTint * vColor;
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, uLight), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    color.rgb *= 0.30 + 0.15 * sky + 0.62 * diffuse;
    fragColor = color;
}
)";

} // namespace

GLuint ShaderProgram::Compile(GLenum kind, const char* source)
{
    GLuint shader = glCreateShader(kind);
    const char* const parts[] = {VERSION_LINES, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        engine::Log::Error(std::string("render: shader does not compile: ") + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool ShaderProgram::Create(Vertices vertices)
{
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertices == Vertices::Instanced ? INSTANCED_VERTEX_SOURCE : VERTEX_SOURCE);
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, vertices == Vertices::Instanced ? SHAPE_FRAGMENT_SOURCE : FRAGMENT_SOURCE);
    if (vertex == 0 || fragment == 0) {
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return false;
    }
    m_program = glCreateProgram();
    glAttachShader(m_program, vertex);
    glAttachShader(m_program, fragment);
    glLinkProgram(m_program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetProgramInfoLog(m_program, sizeof(log), nullptr, log);
        engine::Log::Error(std::string("render: shader program does not link: ") + log);
        Destroy();
        return false;
    }
    m_mvp = glGetUniformLocation(m_program, "uMvp");
    m_color = glGetUniformLocation(m_program, "uColor");
    m_lit = glGetUniformLocation(m_program, "uLit");
    m_light = glGetUniformLocation(m_program, "uLight");
    m_texture = glGetUniformLocation(m_program, "uTexture");
    return true;
}

void ShaderProgram::Destroy()
{
    if (m_program != 0) {
        glDeleteProgram(m_program);
        m_program = 0;
    }
}

void ShaderProgram::Use() const
{
    glUseProgram(m_program);
    glUniform1i(m_texture, 0);
}

void ShaderProgram::SetMvp(const engine::Mat4& mvp) const { glUniformMatrix4fv(m_mvp, 1, GL_FALSE, glm::value_ptr(mvp)); }

void ShaderProgram::SetColor(const engine::Vec4& color) const { glUniform4fv(m_color, 1, glm::value_ptr(color)); }

void ShaderProgram::SetLit(bool lit) const { glUniform1i(m_lit, lit ? 1 : 0); }

void ShaderProgram::SetLightDirection(const engine::Vec3& towardLight) const
{
    const engine::Vec3 unit = glm::normalize(towardLight);
    glUniform3fv(m_light, 1, glm::value_ptr(unit));
}

} // namespace render
