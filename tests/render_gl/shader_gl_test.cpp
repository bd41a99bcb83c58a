/*
 * Follows a fragment shader from its text to the pixels it changes. The text comes from memory, a
 * file or an archive entry and ends as a linked program. Begin makes that program current and
 * binds the given textures, and End goes back to drawing without one. Results are read from the
 * frame or asked from OpenGL directly, and failed loads have to leave the shader without a program
 * that Begin could use.
 */
#include "render_gl/shader_gl.h"

#include "render_gl/texture_gl.h"
#include "tests/render_gl/gl_fixture.h"
#include "tests/support/archive_file.h"
#include "tests/support/temp_dir.h"

#include <GL/glew.h>

#include <string>

namespace
{
// Samples all three units (the factor, 0 by default, keeps them all in the program); the first one's red
// comes out as blue.
const std::string SWAP_SHADER = "uniform sampler2D Texture0;\n"
                                "uniform float Mix;\n"
                                "uniform sampler2D Texture1;\n"
                                "uniform sampler2D Texture2;\n"
                                "void main()\n"
                                "{\n"
                                "    vec4 c = texture2D(Texture0, gl_TexCoord[0].xy);\n"
                                "    vec4 other = texture2D(Texture1, gl_TexCoord[0].xy) * "
                                "texture2D(Texture2, gl_TexCoord[0].xy);\n"
                                "    gl_FragColor = vec4(c.b, c.g, c.r, 1.0) + Mix * other;\n"
                                "}\n";

class ShaderGLTest : public CGLFixture
{
protected:
    // The cast holds because this fixture's engine is the OpenGL one. A new shader has no program
    // until one of its loaders has made one.
    C3DShaderOpenGL12* NewShader() { return static_cast<C3DShaderOpenGL12*>(Engine()->CreateShader(0, 0)); }
};

TEST_F(ShaderGLTest, ProgramChangesTheColourUntilEnd)
{
    C3DTexture* red = MakeTexture(0x9, 24, 1, 1, {255, 0, 0});
    C3DObject* quad = MakeScreenQuad(0, 0, 128, 128, 0xFFFFFFFF);
    quad->SetTextureAll(red, 0);
    C3DShaderOpenGL12* shader = NewShader();
    // The length is passed along with the text. The path only supplies a name, and just its last
    // part is kept, as the next check shows.
    ASSERT_EQ(shader->MakeFromAddress(SWAP_SHADER.data(), static_cast<uint32_t>(SWAP_SHADER.size()),
                                      u"shaders/swap.glsl"),
              RESULT_OK);
    EXPECT_EQ(std::u16string(shader->GetName()), u"swap.glsl");
    ASSERT_NE(shader->GetProgram(), 0u);

    BeginFrame(0xFF000000);
    // The texel is pure red, and the shader writes the texture's red into blue, so the quad turns
    // from 0xFF0000 to 0x0000FF.
    shader->Begin(red, nullptr, nullptr);
    quad->Draw();
    EXPECT_EQ(Pixel(64, 64), 0x0000FFu);
    shader->End();
    // The same quad is drawn again over the blue one in the same frame. Only the program has
    // changed in between, so the red shows that End took it away.
    quad->Draw();
    EXPECT_EQ(Pixel(64, 64), 0xFF0000u);
}

TEST_F(ShaderGLTest, BeginSetsTheGivenStagesAndEverySampler)
{
    // The texels are never looked at here; the two textures serve only as two different names to
    // find on the units.
    auto* t0 = static_cast<C3DTextureOpenGL12*>(MakeTexture(0x9, 24, 1, 1, {1, 2, 3}));
    auto* t2 = static_cast<C3DTextureOpenGL12*>(MakeTexture(0x9, 24, 1, 1, {4, 5, 6}));
    C3DShaderOpenGL12* shader = NewShader();
    ASSERT_EQ(shader->MakeFromAddress(SWAP_SHADER.data(), static_cast<uint32_t>(SWAP_SHADER.size()), nullptr),
              RESULT_OK);
    for (GLenum unit : {GL_TEXTURE0_ARB, GL_TEXTURE1_ARB, GL_TEXTURE2_ARB})
    {
        // All units are emptied first. The 0 expected on unit 1 then means that Begin binds
        // nothing for a null stage.
        glActiveTextureARB(unit);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    shader->Begin(t0, nullptr, t2);
    const GLuint expected[3] = {t0->GetTextureName(), 0, t2->GetTextureName()};
    const char* const samplers[3] = {"Texture0", "Texture1", "Texture2"};
    for (GLint unit = 0; unit < 3; ++unit)
    {
        // The binding query answers for the active unit only, so the unit has to be selected
        // before each one. The unit constants follow one another, which allows adding the number.
        glActiveTextureARB(GL_TEXTURE0_ARB + unit);
        GLint bound = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), expected[unit]) << unit;
        GLint value = -1;
        glGetUniformivARB(shader->GetProgram(), glGetUniformLocationARB(shader->GetProgram(), samplers[unit]),
                          &value);
        // A sampler holds the number of its unit. Texture1 gets its 1 even though no texture was
        // given for that stage.
        EXPECT_EQ(value, unit);
    }
    shader->End();
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
}

TEST_F(ShaderGLTest, LoadersReportFilesAndBrokenTextsAsTheyAre)
{
    TempDir dir;
    // An empty file can be opened but holds no shader, so it fails with a different result than a
    // missing one.
    dir.Write("empty.glsl", "");
    dir.Write("good.glsl", SWAP_SHADER);
    dir.Write("broken.glsl", "void main( { nonsense");
    C3DShaderOpenGL12* shader = NewShader();

    // The error is reset first, so that the value checked below must come from this load.
    P()->m_nLastError = RESULT_OK;
    EXPECT_EQ(shader->LoadFromFile(dir.WideFile("missing.glsl").c_str()), RESULT_FILE_OPEN);
    EXPECT_EQ(P()->m_nLastError, RESULT_FILE_OPEN);
    EXPECT_EQ(shader->GetProgram(), 0u);
    shader->Begin(); // nothing to make current
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);

    EXPECT_EQ(shader->LoadFromFile(dir.WideFile("empty.glsl").c_str()), RESULT_FAIL);
    EXPECT_EQ(shader->GetProgram(), 0u);

    // A text that does not compile still makes a program.
    EXPECT_EQ(shader->LoadFromFile(dir.WideFile("broken.glsl").c_str()), RESULT_OK);
    EXPECT_NE(shader->GetProgram(), 0u);
    // The same shader object is loaded again over the broken program. The link status below tells
    // the two apart, since both loads returned RESULT_OK.
    EXPECT_EQ(shader->LoadFromFile(dir.WideFile("good.glsl").c_str()), RESULT_OK);
    GLint linked = 0;
    glGetObjectParameterivARB(shader->GetProgram(), GL_OBJECT_LINK_STATUS_ARB, &linked);
    EXPECT_EQ(linked, 1);

    // Release has to clear both names, the program's and the shader object's.
    EXPECT_EQ(shader->Release(), RESULT_OK);
    EXPECT_EQ(shader->GetProgram(), 0u);
    EXPECT_EQ(shader->GetShaderObject(), 0u);
}

TEST_F(ShaderGLTest, ArchiveEntriesAreReadOnlyWithinTheFile)
{
    const struct
    {
        // The entry claims exactly the text's length, the largest 32-bit number, or one byte too
        // many. The largest one matters because a 32-bit sum of offset and size could wrap around
        // and seem to fit.
        uint32_t m_nEntrySize;
        ResultCode m_nResult;
    } CASES[] = {{static_cast<uint32_t>(SWAP_SHADER.size()), RESULT_OK},
                 {0xFFFFFFFFu, RESULT_FAIL},
                 {static_cast<uint32_t>(SWAP_SHADER.size()) + 1, RESULT_FAIL}};
    for (const auto& c : CASES)
    {
        ArchiveFile archive(SWAP_SHADER);
        // Only the size in the record is changed; the archive still holds the same text.
        archive.Record()->m_nEntrySize = c.m_nEntrySize;
        C3DShaderOpenGL12* shader = NewShader();
        EXPECT_EQ(shader->LoadFromPacker(archive.Record()), c.m_nResult) << c.m_nEntrySize;
        // A program must exist exactly when the load succeeded, so a refused entry leaves nothing
        // half built.
        EXPECT_EQ(shader->GetProgram() != 0, c.m_nResult == RESULT_OK) << c.m_nEntrySize;
        Engine()->ReleaseShader(shader);
    }
}

TEST_F(ShaderGLTest, WithoutShaderObjectsNothingIsBuilt)
{
    // The flag is cleared before the shader is made, so the shader sees a context without shader
    // objects from the start.
    Engine()->Data()->m_Extensions.m_bShaderObjects = 0;
    C3DShaderOpenGL12* shader = NewShader();
    P()->m_nLastError = RESULT_OK;
    EXPECT_EQ(shader->MakeFromAddress(SWAP_SHADER.data(), static_cast<uint32_t>(SWAP_SHADER.size()), nullptr),
              RESULT_SYSTEM);
    EXPECT_EQ(P()->m_nLastError, RESULT_SYSTEM);
    EXPECT_EQ(shader->GetProgram(), 0u);
    // Begin and End still succeed without a program, so drawing code can call them without asking
    // first whether shaders are supported.
    EXPECT_EQ(shader->Begin(), RESULT_OK);
    EXPECT_EQ(shader->End(), RESULT_OK);
}

TEST_F(ShaderGLTest, CaptureMakesAWindowSizedPicture)
{
    C3DShaderOpenGL12* shader = NewShader();
    // 4 by 4 texels of 3 bytes make the 48 bytes of the picture.
    C3DTexture* target = MakeTexture(0x2, 24, 4, 4, std::vector<uint8_t>(48, 0));
    shader->CaptureToTexture(target, 0); // no program: nothing
    // The size query answers for the bound texture, so the target is bound by hand rather than
    // relying on what the capture left.
    glBindTexture(GL_TEXTURE_2D, static_cast<C3DTextureOpenGL12*>(target)->GetTextureName());
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 4);

    ASSERT_EQ(shader->MakeFromAddress(SWAP_SHADER.data(), static_cast<uint32_t>(SWAP_SHADER.size()), nullptr),
              RESULT_OK);
    shader->CaptureToTexture(target, 0);
    // The texture's name is asked for again instead of being kept from before the capture, so the
    // check holds even if the texture got a new one.
    glBindTexture(GL_TEXTURE_2D, static_cast<C3DTextureOpenGL12*>(target)->GetTextureName());
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    // The picture has grown from 4 to the window's 128, so the capture replaces the texture's size
    // as well as its content.
    EXPECT_EQ(width, GL_TEST_SIZE);
}
} // namespace
