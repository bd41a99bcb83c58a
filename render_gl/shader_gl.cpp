/*
 * Holds one fragment shader and the program linked from it, through the ARB shader object calls.
 * The three loaders share one path: Release drops the old objects, the base gets the source,
 * CreateShaderObject makes the shader, and FinishProgram compiles and links the text. Begin and
 * End bracket the drawing that uses the program. A program id of 0 turns Begin, End and
 * CaptureToTexture into calls that do nothing.
 */
#include "render_gl/shader_gl.h"

#include "core/world_private.h"
#include "engine3d/shader_entry.h"
#include "engine3d/texture.h"
#include "platform/win32/file_io.h"
#include "render_gl/engine_gl_data.h"

#include <GL/glew.h>

#include <cstdio>
#include <vector>

namespace
{
// The stage states a shader's textures get: of these flags only the alpha blending bit matters.
constexpr uint32_t SHADER_STAGE_FLAGS = 0x18C3F;
} // namespace

C3DShaderOpenGL12::C3DShaderOpenGL12(CWorldPrivate* privateBlock)
    : C3DShader(privateBlock), m_nShader(0), m_nProgram(0)
{
}

C3DShaderOpenGL12::~C3DShaderOpenGL12()
{
    DeleteObjects();
}

bool C3DShaderOpenGL12::HasShaderObjects() const
{
    const C3DEngineOpenGL12Data* data = OpenGLData(m_pPrivate);
    return data != nullptr && data->m_Extensions.m_bShaderObjects;
}

void C3DShaderOpenGL12::DeleteObjects()
{
    // Without the extension its functions cannot be called, so the ids are merely forgotten.
    if (!HasShaderObjects())
    {
        m_nProgram = 0;
        m_nShader = 0;
        return;
    }
    // An attached shader would be marked for deletion only and live on with its program, hence the
    // detach first.
    if (m_nProgram != 0 && m_nShader != 0)
        glDetachObjectARB(m_nProgram, m_nShader);
    if (m_nProgram != 0)
        glDeleteObjectARB(m_nProgram);
    if (m_nShader != 0)
        glDeleteObjectARB(m_nShader);
    // Zeroed ids let the destructor run this again after a Release without deleting twice.
    m_nProgram = 0;
    m_nShader = 0;
}

ResultCode C3DShaderOpenGL12::Release()
{
    // When the base fails, the OpenGL objects are kept.
    if (Failed(C3DShader::Release()))
        return RESULT_FAIL;
    DeleteObjects();
    return RESULT_OK;
}

ResultCode C3DShaderOpenGL12::CreateShaderObject()
{
    if (!HasShaderObjects())
    {
        m_pPrivate->m_nLastError = RESULT_SYSTEM;
        return RESULT_SYSTEM;
    }
    m_nShader = glCreateShaderObjectARB(GL_FRAGMENT_SHADER_ARB);
    if (m_nShader == 0)
    {
        m_pPrivate->m_nLastError = RESULT_SYSTEM;
        return RESULT_SYSTEM;
    }
    return RESULT_OK;
}

ResultCode C3DShaderOpenGL12::FinishProgram(const char* text, size_t size)
{
    const GLcharARB* source = text;
    // The length is passed along, so the text needs no terminating zero.
    const GLint length = static_cast<GLint>(size);
    glShaderSourceARB(m_nShader, 1, &source, &length);
    glCompileShaderARB(m_nShader);
    m_nProgram = glCreateProgramObjectARB();
    if (m_nProgram == 0)
    {
        m_pPrivate->m_nLastError = RESULT_SYSTEM;
        return RESULT_SYSTEM;
    }
    glAttachObjectARB(m_nProgram, m_nShader);
    glLinkProgramARB(m_nProgram);
    return RESULT_OK;
}

ResultCode C3DShaderOpenGL12::MakeFromAddress(const void* address, uint32_t size, const WCHAR* name)
{
    if (Failed(Release()))
        return RESULT_FAIL;
    C3DShader::MakeFromAddress(address, size, name);
    const ResultCode created = CreateShaderObject();
    if (Failed(created))
        return created;
    // The length becomes a signed 32-bit GLint in FinishProgram, so larger sizes are refused.
    if (address == nullptr || size > 0x7FFFFFFFu)
        return RESULT_FAIL;
    return FinishProgram(static_cast<const char*>(address), size);
}

ResultCode C3DShaderOpenGL12::LoadFromPacker(PackerRecord* record)
{
    if (Failed(Release()))
        return RESULT_FAIL;
    C3DShader::LoadFromPacker(record);
    const ResultCode created = CreateShaderObject();
    if (Failed(created))
        return created;
    std::vector<char> text;
    if (!ReadPackerEntryText(record, &text))
        return RESULT_FAIL;
    // The last character of the text is not counted as source, so the text must hold at least that
    // one.
    return FinishProgram(text.data(), text.size() - 1);
}

ResultCode C3DShaderOpenGL12::LoadFromFile(const WCHAR* path)
{
    if (Failed(Release()))
        return RESULT_FAIL;
    C3DShader::LoadFromFile(path);
    const ResultCode created = CreateShaderObject();
    if (Failed(created))
        return created;
    // A null path is reported like a file that cannot be opened.
    FILE* file = path != nullptr ? _wfopen(path, u"rb") : nullptr;
    if (file == nullptr)
    {
        m_pPrivate->m_nLastError = RESULT_FILE_OPEN;
        return RESULT_FILE_OPEN;
    }
    std::vector<char> text;
    const bool read = ReadRemainingText(file, &text);
    // Closed before the result is looked at, so a failed read does not leave the file open.
    std::fclose(file);
    if (!read)
        return RESULT_FAIL;
    return FinishProgram(text.data(), text.size() - 1);
}

ResultCode C3DShaderOpenGL12::Begin()
{
    return Begin(nullptr, nullptr, nullptr);
}

ResultCode C3DShaderOpenGL12::Begin(C3DTexture* texture0, C3DTexture* texture1, C3DTexture* texture2)
{
    if (m_nProgram == 0)
        return RESULT_OK;
    glUseProgramObjectARB(m_nProgram);
    C3DTexture* const textures[3] = {texture0, texture1, texture2};
    // The test comes before the decrement, so the unsigned counter runs 2, 1, 0 and stage 0 is set
    // last.
    for (uint32_t stage = 3; stage-- > 0;)
        if (textures[stage] != nullptr)
            textures[stage]->ApplyStageStates(SHADER_STAGE_FLAGS, stage);
    static const char* const SAMPLERS[3] = {"Texture0", "Texture1", "Texture2"};
    // Uniforms go to the program in use, so this has to follow glUseProgramObjectARB. A sampler
    // the shader does not use has location -1, which OpenGL ignores.
    for (GLint unit = 0; unit < 3; ++unit)
        glUniform1iARB(glGetUniformLocationARB(m_nProgram, SAMPLERS[unit]), unit);
    return RESULT_OK;
}

ResultCode C3DShaderOpenGL12::End()
{
    if (m_nProgram != 0)
        glUseProgramObjectARB(0);
    return RESULT_OK;
}

void C3DShaderOpenGL12::CaptureToTexture(C3DTexture* texture, uint32_t level)
{
    if (m_nProgram != 0 && texture != nullptr)
        texture->CopyFromRenderTarget(0, 1, 0, level);
}
