/*
 * Checks OpenGL textures in a live context: textures are made through the fixture, and OpenGL
 * itself is asked what it stored. Tables of cases pair a format, depth or frame size with the
 * filter, component or level size OpenGL must report. The query helpers read whatever texture is
 * bound, so they bind first and leave that binding behind. The copy tests also depend on the frame
 * size and camera orientation, which are shared state that they set before each copy.
 */
#include "render_gl/texture_gl.h"

#include "engine3d/camera.h"
#include "tests/render_gl/gl_fixture.h"

#include <GL/glew.h>

namespace
{
using TextureGLTest = CGLFixture;

// OpenGL reads parameters from the bound texture, not from a name passed in, so this leaves the
// texture bound to GL_TEXTURE_2D.
GLint Parameter(const C3DTextureOpenGL12* texture, GLenum name)
{
    glBindTexture(GL_TEXTURE_2D, texture->GetTextureName());
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

// A level that was never defined reports a width and height of 0, which the walk down the mipmap
// chain relies on to end.
GLint LevelParameter(const C3DTexture* texture, GLint level, GLenum name)
{
    glBindTexture(GL_TEXTURE_2D, static_cast<const C3DTextureOpenGL12*>(texture)->GetTextureName());
    GLint value = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, name, &value);
    return value;
}

TEST_F(TextureGLTest, FormatAndFlagsChooseFiltersAndWrapping)
{
    // Flag 0x2 repeats along S and 0x4 along T; without them the edge is clamped. The wrap columns
    // follow the flags alone, the filter columns the format.
    const struct
    {
        uint32_t m_nFormat;
        uint32_t m_nFlags;
        GLint m_nMin;
        GLint m_nMag;
        GLint m_nWrapS;
        GLint m_nWrapT;
    } CASES[] = {
        {0x5, 0, GL_NEAREST, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE},
        {0x404, 0, GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE},
        {0x4, 0x2, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_REPEAT, GL_CLAMP_TO_EDGE},
        {0x6, 0x4, GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_REPEAT},
        {0x52, 0x6, GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT},
        {0x8, 0, GL_LINEAR, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE},
    };
    const std::vector<uint8_t> pixels(4 * 4 * 3, 0x80);
    for (const auto& c : CASES)
    {
        auto* texture =
            static_cast<C3DTextureOpenGL12*>(MakeTexture(c.m_nFormat, 24, 4, 4, pixels, c.m_nFlags));
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(Parameter(texture, GL_TEXTURE_MIN_FILTER), c.m_nMin) << std::hex << c.m_nFormat;
        EXPECT_EQ(Parameter(texture, GL_TEXTURE_MAG_FILTER), c.m_nMag) << std::hex << c.m_nFormat;
        EXPECT_EQ(Parameter(texture, GL_TEXTURE_WRAP_S), c.m_nWrapS) << std::hex << c.m_nFormat;
        EXPECT_EQ(Parameter(texture, GL_TEXTURE_WRAP_T), c.m_nWrapT) << std::hex << c.m_nFormat;
    }
}

TEST_F(TextureGLTest, DepthsGiveTheirPixelFormats)
{
    // The same 8 bits must become alpha with format 0x40 and luminance without it, so a case names
    // one component that has bits and one that has none.
    const struct
    {
        uint32_t m_nBits;
        uint32_t m_nFormat;
        GLenum m_nSize; // the component reported with bits
        GLenum m_nAbsent;
    } CASES[] = {
        {8, 0x40, GL_TEXTURE_ALPHA_SIZE, GL_TEXTURE_LUMINANCE_SIZE},
        {8, 0x00, GL_TEXTURE_LUMINANCE_SIZE, GL_TEXTURE_ALPHA_SIZE},
        {16, 0x00, GL_TEXTURE_LUMINANCE_SIZE, GL_TEXTURE_RED_SIZE},
        {24, 0x00, GL_TEXTURE_RED_SIZE, GL_TEXTURE_ALPHA_SIZE},
        {32, 0x00, GL_TEXTURE_ALPHA_SIZE, GL_TEXTURE_LUMINANCE_SIZE},
    };
    for (const auto& c : CASES)
    {
        // The multiplication comes first: 2 x 2 pixels take 4 bytes at 8 bits and 16 bytes at 32
        // bits.
        const std::vector<uint8_t> pixels(2 * 2 * c.m_nBits / 8, 0x80);
        C3DTexture* texture = MakeTexture(c.m_nFormat, c.m_nBits, 2, 2, pixels);
        ASSERT_NE(texture, nullptr) << c.m_nBits;
        EXPECT_EQ(texture->GetBitsPerPixel(), c.m_nBits);
        EXPECT_GT(LevelParameter(texture, 0, c.m_nSize), 0) << c.m_nBits << " " << c.m_nFormat;
        EXPECT_EQ(LevelParameter(texture, 0, c.m_nAbsent), 0) << c.m_nBits << " " << c.m_nFormat;
    }
    // Asks for the exact sized format, where the table only asks for more than 0 bits.
    EXPECT_EQ(
        LevelParameter(MakeTexture(0x40, 8, 2, 2, std::vector<uint8_t>(4, 1)), 0, GL_TEXTURE_INTERNAL_FORMAT),
        GL_ALPHA8);

    // Other depths and missing pixels make no texture.
    C3DTexture* texture = Engine()->CreateTexture(0, 0);
    // 64 bytes are more than four pixels need at 12 or 24 bits, so the first call fails for its
    // depth and the second for its null pointer.
    const std::vector<uint8_t> pixels(64, 0);
    EXPECT_EQ(texture->CreateFromPixels(2, 2, 12, pixels.data(), nullptr), RESULT_FAIL);
    EXPECT_EQ(texture->CreateFromPixels(2, 2, 24, nullptr, nullptr), RESULT_FAIL);
    EXPECT_EQ(static_cast<C3DTextureOpenGL12*>(texture)->GetTextureName(), 0u);
    EXPECT_EQ(texture->GetPixel(0.5f, 0.5f), 0u);
}

TEST_F(TextureGLTest, LargeImagesGetTheWholeMipmapChain)
{
    const std::vector<uint8_t> pixels(1000 * 700 * 3, 0x40);
    C3DTexture* texture = MakeTexture(0x4, 24, 1000, 700, pixels);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), 1000);
    EXPECT_EQ(texture->GetHeight(), 700);
    // Halving 1000 x 700 gives 500 x 350, 250 x 175 and so on to 3 x 2 and 1 x 1 at level 9. A
    // base enlarged to 1024 would need ten halvings, so 9 is a lower bound.
    GLint level = 0;
    while (LevelParameter(texture, level, GL_TEXTURE_WIDTH) > 1 ||
           LevelParameter(texture, level, GL_TEXTURE_HEIGHT) > 1)
        ++level;
    EXPECT_GE(level, 9);
    // An undefined level of size 0 ends the loop too; a width of 1 shows that the chain really
    // reaches its last level.
    EXPECT_EQ(LevelParameter(texture, level, GL_TEXTURE_WIDTH), 1);
}

TEST_F(TextureGLTest, ProjectedTextureLeavesTheDrawingItsOwnTransform)
{
    P()->m_aLights[0].m_fPosX = 0.0f;
    P()->m_aLights[0].m_fPosY = 100.0f;
    P()->m_aLights[0].m_fPosZ = 100.0f;
    C3DTexture* texture = MakeTexture(0x404, 24, 4, 4, std::vector<uint8_t>(4 * 4 * 3, 0x80));
    ASSERT_NE(texture, nullptr);
    // Column by column, a scale of 2 and a move by (5, 6, 7): a modelview reset to the identity
    // instead of restored would show.
    const GLfloat placed[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 5, 6, 7, 1};
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(placed);
    texture->ApplyStageStates(0, 0);
    // Shows that the projection was set up; otherwise the matrix could be unchanged merely because
    // nothing was done.
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_Q));
    GLfloat after[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(after[i], placed[i]) << i;
    glLoadIdentity();
}

TEST_F(TextureGLTest, ReleaseDeletesTheOpenGLTexture)
{
    auto* texture = static_cast<C3DTextureOpenGL12*>(MakeTexture(0x2, 24, 1, 1, {1, 2, 3}));
    // Kept because the object forgets its name on release, while glIsTexture has to be asked about
    // the old one.
    const GLuint name = texture->GetTextureName();
    ASSERT_TRUE(glIsTexture(name));
    EXPECT_EQ(texture->Release(), RESULT_OK);
    EXPECT_EQ(texture->GetTextureName(), 0u);
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_FALSE(texture->IsCreated());
}

TEST_F(TextureGLTest, CopiesTakePowerOfTwoSizes)
{
    C3DTexture* texture = MakeTexture(0x2, 24, 4, 4, std::vector<uint8_t>(48, 0));
    // Each side is rounded up on its own. With orientation 3 the sides change places: 1000 x 300
    // gives a width of 300 raised to 512 and a height of 1000 raised to 1024. A height of 0 gives
    // 2.
    const struct
    {
        uint16_t m_nWidth;
        uint16_t m_nHeight;
        uint32_t m_nOrientation;
        GLint m_nCopyWidth;
        GLint m_nCopyHeight;
    } CASES[] = {{1000, 700, 1, 1024, 1024}, {1000, 300, 3, 512, 1024}, {128, 0, 1, 128, 2}};
    for (const auto& c : CASES)
    {
        P()->m_nRealWidth = c.m_nWidth;
        P()->m_nRealHeight = c.m_nHeight;
        Engine()->GetCamera()->SetOrientation(c.m_nOrientation);
        EXPECT_EQ(texture->CopyFromRenderTarget(0, 1, 0, 0), RESULT_OK);
        EXPECT_EQ(LevelParameter(texture, 0, GL_TEXTURE_WIDTH), c.m_nCopyWidth) << c.m_nWidth;
        EXPECT_EQ(LevelParameter(texture, 0, GL_TEXTURE_HEIGHT), c.m_nCopyHeight) << c.m_nHeight;
        Engine()->GetCamera()->SetOrientation(1);
    }
    // Zero is the special case: it gives 2, while 1 is already a power of two and stays.
    EXPECT_EQ(RoundUpPowerOfTwo(0), 2u);
    EXPECT_EQ(RoundUpPowerOfTwo(1), 1u);
    EXPECT_EQ(RoundUpPowerOfTwo(513), 1024u);
}

TEST_F(TextureGLTest, CopiedFramesShowAgainOnAQuad)
{
    const struct
    {
        uint8_t m_bGrey;
        uint32_t m_nExpected;
    } CASES[] = {{0, 0xFF8000}, {1, 0xFFFFFF}};
    for (const auto& c : CASES)
    {
        // Starts out black, so a copy that did nothing would show as black on the quad.
        C3DTexture* texture = MakeTexture(0x9, 24, 128, 128, std::vector<uint8_t>(128 * 128 * 3, 0));
        BeginFrame(0xFFFF8000);
        texture->CopyFromRenderTarget(0, 0, c.m_bGrey, 0);
        // White vertices leave the texture's colours as they are when the two are multiplied.
        C3DObject* quad = MakeScreenQuad(0, 0, 128, 128, 0xFFFFFFFF);
        quad->SetTextureAll(texture, 0);
        // Clears the copied colour from the frame, so what is read at the centre can only come
        // from the quad.
        BeginFrame(0xFF000000);
        quad->Draw();
        // A grey copy keeps the luminance of the first channel.
        EXPECT_TRUE(ColourNear(Pixel(64, 64), c.m_nExpected)) << int(c.m_bGrey);
        Engine()->ReleaseObject(quad);
    }
}
} // namespace
