/*
 * Builds OpenGL programs from generated shader source and keeps one for each key. A lookup that
 * misses compiles both shaders, links them, then reads the uniform locations and assigns the
 * texture units. A failed build is kept too, as an entry without a GL name, so callers must check
 * the name before use. Building and dropping programs call OpenGL and need the device's context to
 * be current.
 */
#include "platform/d3d8/program_cache.h"

#include "platform/d3d8/program_source.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// The order must match the uniform indices, because Build stores each location under the same
// index. An array is looked up by its first element.
const char* const kUniformNames[kUniformCount] = {
    "uWorldViewProj",
    "uWorldView",
    "uNormalMatrix",
    "uViewport",
    "uPoint",
    "uPointScale",
    "uFog",
    "uMaterial[0]",
    "uPower",
    "uAmbient",
    "uLightDiffuse[0]",
    "uLightSpecular[0]",
    "uLightAmbient[0]",
    "uLightPosition[0]",
    "uLightDirection[0]",
    "uLightAttenuation[0]",
    "uLightSpot[0]",
    "uTFactor",
    "uFogColor",
    "uAlphaRef",
    "uPsConst[0]",
};

// Returns a shader that the caller must delete, or 0 with the log and the source in the error
// text.
GLuint Compile(GLenum type, const std::string& source, std::string* error)
{
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The extra byte keeps the buffer terminated even when the driver reports a log of length 0.
    std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    *error = std::string(log.data()) + "\n" + source;
    glDeleteShader(shader);
    return 0;
}
} // namespace

// The pixel shader is read only on a miss and must be the one the key refers to. The cache owns
// the result; its address survives later insertions, but not ForgetPixelShader or Clear.
CProgram* CProgramCache::Get(const CProgramKey& key, const CPixelShaderCode* pixelShader)
{
    const auto found = m_mapPrograms.find(key);
    if (found != m_mapPrograms.end())
        return found->second.get();
    std::unique_ptr<CProgram> program = Build(key, pixelShader);
    CProgram* result = program.get();
    // Failures are stored as well, so a bad shader is compiled and reported once, not at each
    // request.
    m_mapPrograms.emplace(key, std::move(program));
    return result;
}

std::unique_ptr<CProgram> CProgramCache::Build(const CProgramKey& key, const CPixelShaderCode* pixelShader)
{
    auto program = std::make_unique<CProgram>();
    program->m_nPixelShader = key.m_nPixelShader;
    // All ones instead of zero, so that a version counter still at zero does not match a new
    // program.
    for (uint64_t& version : program->m_aVersion)
        version = ~0ull;
    std::string error;
    const GLuint vertex = Compile(GL_VERTEX_SHADER, VertexShaderSource(key), &error);
    const GLuint fragment =
        vertex != 0 ? Compile(GL_FRAGMENT_SHADER, FragmentShaderSource(key, pixelShader), &error) : 0;
    if (vertex == 0 || fragment == 0)
    {
        // Reached with a live vertex shader when only the fragment shader failed.
        if (vertex != 0)
            glDeleteShader(vertex);
        std::fprintf(stderr, "d3d8: a shader did not compile: %s\n", error.c_str());
        return program;
    }
    const GLuint name = glCreateProgram();
    glAttachShader(name, vertex);
    glAttachShader(name, fragment);
    glLinkProgram(name);
    // A shader that is still attached would only be marked for deletion; once detached it is freed
    // at once, and the linked program no longer needs it.
    glDetachShader(name, vertex);
    glDetachShader(name, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(name, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        char log[2048] = {};
        glGetProgramInfoLog(name, sizeof log - 1, nullptr, log);
        std::fprintf(stderr, "d3d8: a program did not link: %s\n", log);
        glDeleteProgram(name);
        return program;
    }
    // The name is set only after a successful link, so a nonzero name means a usable program.
    program->m_nName = name;
    // A uniform that the program does not use gets -1, which glUniform calls ignore.
    for (int i = 0; i < kUniformCount; ++i)
        program->m_aLocation[i] = glGetUniformLocation(name, kUniformNames[i]);
    for (GLint unit = 0; unit < static_cast<GLint>(kKeyStages); ++unit)
    {
        const std::string sampler = "uTex" + std::to_string(unit);
        const GLint location = glGetUniformLocation(name, sampler.c_str());
        // Sets the sampler without making the program current, so the program remembered by
        // CGlState stays right. The value stays with the program, so once is enough.
        if (location >= 0)
            glProgramUniform1i(name, location, unit);
    }
    return program;
}

// One pixel shader can be part of several programs, so the whole map is searched. Pointers that
// Get returned for them become invalid.
void CProgramCache::ForgetPixelShader(uint32_t serial)
{
    for (auto it = m_mapPrograms.begin(); it != m_mapPrograms.end();)
    {
        if (it->second->m_nPixelShader == serial)
        {
            if (it->second->m_nName != 0)
                glDeleteProgram(it->second->m_nName);
            it = m_mapPrograms.erase(it);
        }
        else
            ++it;
    }
}

// The cache stays usable afterwards: the next Get builds its program again.
void CProgramCache::Clear()
{
    for (auto& entry : m_mapPrograms)
        if (entry.second->m_nName != 0)
            glDeleteProgram(entry.second->m_nName);
    m_mapPrograms.clear();
}
