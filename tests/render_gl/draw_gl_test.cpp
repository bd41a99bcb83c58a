// Frames drawn by the OpenGL objects and read back.
#include "render_gl/index_gl.h"
#include "render_gl/object_gl.h"
#include "tests/render_gl/gl_fixture.h"
#include "tests/support/blend_cases.h"
#include "tests/support/four_texels.h"

#include <GL/glew.h>

namespace
{
using DrawGLTest = CGLFixture;

TEST_F(DrawGLTest, TexturedScreenQuadShowsItsTexelsTopRowFirst)
{
    // The quad and its texture are built before BeginFrame, so that only the draw lies between the
    // clear to opaque black and the reading of the whole frame.
    C3DObject* quad = MakeFourTexelQuad(Engine());
    ASSERT_NE(quad, nullptr);
    BeginFrame(0xFF000000);
    quad->Draw();
    ExpectFourTexels(ReadFrame());
}

TEST_F(DrawGLTest, BlendingFollowsTheTextureFormatAndTheAlphaSwitch)
{
    // The helper draws its cases through this engine and asks the lambda for the result, which is
    // read at the centre of the 128 by 128 frame.
    ExpectBlendCases(Engine(), P(), 0xC04040, 3, [this] { return Pixel(64, 64); });
}

TEST_F(DrawGLTest, ScreenElementStatesAreSetForEachDraw)
{
    // The colour's alpha is 0x80, so the quad needs blending to show its final value at the end of
    // this test.
    C3DObject* quad = MakeScreenQuad(0, 0, 8, 8, 0x80FF0000);
    // Lighting and the depth test are switched on directly in the context, against what a screen
    // element wants. A renderer that still trusted its memory could leave out the calls that
    // switch them off again, which is why Forget has to come before ApplyRenderStates.
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    // States set behind the renderer's back are no longer the ones it remembers.
    Engine()->Data()->m_States.Forget();
    quad->ApplyRenderStates();
    // The switches and the depth states reach the context with the next draw.
    Engine()->Data()->m_States.Flush();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    // Light 0 keeps its own switch on although lighting as a whole is off: the two are separate
    // states in OpenGL.
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    // The query writes two values, the front and the back mode, so the array needs both places
    // even though the front one alone is compared.
    GLint modes[2] = {};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], GL_FILL);
    // Light 1 follows the world's second light; wireframe follows the world switch.
    P()->m_aLights[1].m_bEnable = 1;
    P()->m_bWireframe = 1;
    quad->ApplyRenderStates();
    Engine()->Data()->m_States.Flush();
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], GL_LINE);

    // Drawn, the quad leaves the default depth state behind and shows its object colour.
    P()->m_bWireframe = 0;
    // Wireframe is off again before this frame, because the pixel read below lies inside the quad
    // and must come from a filled surface.
    BeginFrame(0xFF000000);
    quad->Draw();
    Engine()->Data()->m_States.Flush();
    // ApplyRenderStates had switched the depth test off for the element. It is on again after
    // Draw, so what is drawn next does not inherit the element's state.
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    // Red 0xFF at alpha 0x80 over black gives 255 * 128 / 255 = 128, which is 0x80. The comparison
    // allows for rounding in the blend.
    EXPECT_TRUE(ColourNear(Pixel(4, 4), 0x800000));
}

TEST_F(DrawGLTest, DepthStatesOfTheRenderFlags)
{
    // Bit 0x8000 asks for the comparison with GL_LESS, and bit 0x10000 asks for depth writes,
    // which also need the switch. Writing without comparing still needs the test on, with
    // GL_ALWAYS, because OpenGL leaves the depth buffer alone while the test is off. With neither
    // in force the test is off, and the write mask may then stay GL_TRUE without effect.
    const struct
    {
        uint32_t m_nFlags;
        uint8_t m_bSwitch;
        bool m_bTest;
        GLint m_nFunction;
        GLboolean m_bWrite;
    } CASES[] = {
        {0x18000, 1, true, GL_LESS, GL_TRUE},   {0x8000, 1, true, GL_LESS, GL_FALSE},
        {0x18000, 0, true, GL_LESS, GL_FALSE},  {0x10000, 1, true, GL_ALWAYS, GL_TRUE},
        {0x10000, 0, false, GL_NEVER, GL_TRUE}, {0, 1, false, GL_NEVER, GL_TRUE},
    };
    for (const auto& c : CASES)
    {
        P()->m_Switch5.m_bCurrent = c.m_bSwitch;
        // The object never gets vertices: its flags and the world's switch are enough to record
        // the states.
        C3DObject* object = Engine()->CreateObject(0x10, c.m_nFlags);
        object->RecordRenderStates();
        // The depth states reach the context with the next draw.
        Engine()->Data()->m_States.Flush();
        // Both variables start from values that OpenGL overwrites, and the queries go to the
        // context itself, so the row checks what arrived there and not what the renderer
        // remembers.
        GLint function = 0;
        GLboolean write = GL_FALSE;
        glGetIntegerv(GL_DEPTH_FUNC, &function);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &write);
        EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST) == GL_TRUE, c.m_bTest) << std::hex << c.m_nFlags;
        EXPECT_EQ(function, c.m_nFunction) << std::hex << c.m_nFlags;
        EXPECT_EQ(write, c.m_bWrite) << std::hex << c.m_nFlags;
        Engine()->ReleaseObject(object);
    }
}

TEST_F(DrawGLTest, CullModesDrawOneFaceOrBoth)
{
    // The strip's first triangle runs top left, bottom left, top right: counter-clockwise on the screen.
    const struct
    {
        // With GL_CW as the front winding, the counter-clockwise strip shows its back and is
        // culled under CULL_CCW. CULL_CW turns the front winding to GL_CCW, so the same strip
        // faces the viewer and stays. The raw value 3 hides the quad, while 7 draws it and leaves
        // GL_CW, as CULL_NONE does.
        uint32_t m_nCullMode;
        bool m_bVisible;
        GLint m_nFrontFace;
    } CASES[] = {{CULL_NONE, true, GL_CW},
                 {CULL_CCW, false, GL_CW},
                 {CULL_CW, true, GL_CCW},
                 {3, false, GL_CW},
                 {7, true, GL_CW}};
    for (const auto& c : CASES)
    {
        // The quad fills the frame, so a black centre can only mean that it was culled.
        C3DObject* quad = MakeScreenQuad(0, 0, 128, 128, 0xFFFFFFFF, 0x28010, 0x20C29, c.m_nCullMode);
        BeginFrame(0xFF000000);
        quad->Draw();
        EXPECT_EQ(Pixel(64, 64), c.m_bVisible ? 0xFFFFFFu : 0u) << c.m_nCullMode;
        GLint front = 0;
        // The winding is read after the draw, which leaves it in the context. Each row therefore
        // sees the value of its own quad and not that of the row before.
        glGetIntegerv(GL_FRONT_FACE, &front);
        EXPECT_EQ(front, c.m_nFrontFace) << c.m_nCullMode;
        Engine()->ReleaseObject(quad);
    }
}

TEST_F(DrawGLTest, EveryVertexFormatDraws)
{
    // One texel of three bytes in the order red, green, blue gives the whole texture a single
    // colour, so the expected results do not depend on texture coordinates or filtering.
    const std::vector<uint8_t> yellow = {255, 255, 0};
    const std::vector<uint8_t> cyan = {0, 255, 255};
    C3DTexture* first = MakeTexture(0x9, 24, 1, 1, yellow);
    C3DTexture* second = MakeTexture(0x9, 24, 1, 1, cyan);
    const struct
    {
        // The expected colours are products per channel. Yellow 0xFFFF00 times cyan 0x00FFFF
        // leaves 0x00FF00 when both stages are applied. With a single unit the second texture
        // replaces the first and cyan remains. Grey 0x808080 times yellow gives 0x808000.
        const char* m_szName;
        uint32_t m_nFormat;
        uint32_t m_nFlags;
        uint32_t m_nColour;
        C3DTexture* m_pStage0;
        C3DTexture* m_pStage1;
        uint8_t m_bMultitexture;
        uint32_t m_nExpected;
    } CASES[] = {
        {"lit, textured, through a list", 0x2, 0x8C00, 0xFFFFFFFF, first, nullptr, 1, 0xFFFF00},
        {"two stages modulated", 0x4, 0x9C00, 0xFFFFFFFF, first, second, 1, 0x00FF00},
        {"two stages on one unit: the second wins", 0x4, 0x9C00, 0xFFFFFFFF, first, second, 0, 0x00FFFF},
        {"vertex colours only", 0x8, 0x8400, 0xFFFF00FF, nullptr, nullptr, 1, 0xFF00FF},
        {"screen-space format in 3D flags", 0x10, 0x8C00, 0xFF808080, first, nullptr, 1, 0x808000},
    };
    for (const auto& c : CASES)
    {
        // An implementation with one unit never leaves another one on.
        glActiveTextureARB(GL_TEXTURE1_ARB);
        glDisable(GL_TEXTURE_2D);
        glActiveTextureARB(GL_TEXTURE0_ARB);
        Engine()->Data()->m_States.Forget();
        // Clearing the flag in the engine's data makes the draw take the path for one texture
        // unit, even on a context that has several.
        Engine()->Data()->m_bMultitexture = c.m_bMultitexture;
        // The screen-space format is given pixel coordinates: from 32 over 64 pixels it reaches
        // 96, so it covers the centre and leaves the corner free. The other formats get a 3D quad
        // that has to land on the centre too.
        C3DObject* object = (c.m_nFormat == 0x10)
                                ? MakeScreenQuad(32, 32, 64, 64, c.m_nColour, 0x10, c.m_nFlags)
                                : Make3DQuad(c.m_nFormat, c.m_nFlags, 100.0f, 20.0f, c.m_nColour);
        ASSERT_NE(object, nullptr) << c.m_szName;
        if (c.m_pStage0 != nullptr)
            object->SetTextureAll(c.m_pStage0, 0);
        if (c.m_pStage1 != nullptr)
            object->SetTextureAll(c.m_pStage1, 1);
        BeginFrame(0xFF000000);
        object->Draw();
        EXPECT_TRUE(ColourNear(Pixel(64, 64), c.m_nExpected)) << c.m_szName;
        // The corner must stay black, which shows that the shape has its intended extent and has
        // not flooded the frame.
        EXPECT_EQ(Pixel(2, 2), 0u) << c.m_szName;
        Engine()->ReleaseObject(object);
    }
    Engine()->Data()->m_bMultitexture = 1;
}

TEST_F(DrawGLTest, SixteenAndThirtyTwoBitIndicesDraw)
{
    const struct
    {
        // Bit 0x8000 of the format gives indices of 2 bytes and bit 0x10000 gives 4. Bit 0x20000
        // is set in the first two rows and clear in the last two, and it makes no difference to
        // the size.
        uint32_t m_nFormat;
        uint8_t m_nIndexSize;
    } CASES[] = {{0x28010, 2}, {0x30010, 4}, {0x8010, 2}, {0x10010, 4}};
    for (const auto& c : CASES)
    {
        // The quad spans 16 to 48 in both directions, so (32, 32) is its middle and (50, 32) lies
        // just past its right edge. Indices read at the wrong width would not give this shape.
        C3DObject* quad = MakeScreenQuad(16, 16, 32, 32, 0xFF00FF00, c.m_nFormat, 0x400);
        uint8_t size = 0;
        EXPECT_NE(quad->GetIndices(&size), nullptr);
        EXPECT_EQ(size, c.m_nIndexSize) << std::hex << c.m_nFormat;
        BeginFrame(0xFF000000);
        quad->Draw();
        EXPECT_EQ(Pixel(32, 32), 0x00FF00u) << std::hex << c.m_nFormat;
        EXPECT_EQ(Pixel(50, 32), 0u) << std::hex << c.m_nFormat;
        Engine()->ReleaseObject(quad);
    }
}

TEST_F(DrawGLTest, ListsKeepTheVerticesOfTheLastCommittedUnlock)
{
    C3DObject* quad = MakeScreenQuad(0, 0, 128, 128, 0xFFFF0000, 0x8010, 0x400);
    // The pointer leads to the index buffer that belongs to the quad, so it may be used only until
    // the quad is released.
    const auto* index = static_cast<C3DObjectIndexOpenGL12*>(quad->GetIndexBuffer());
    const uint32_t list = index->GetListId(0);
    // Zero is not a valid list name in OpenGL, and GetListId uses it to say that a batch has no
    // list.
    ASSERT_NE(list, 0u);
    EXPECT_TRUE(glIsList(list));

    // The new colour goes into the vertices while the object is locked, but the draw below still
    // runs the compiled list. An edit stays invisible until an unlock commits it.
    quad->Lock();
    for (uint32_t v = 0; v < 4; ++v)
        quad->SetVertexColor(v, 0xFF0000FF);
    BeginFrame(0xFF000000);
    quad->Draw();
    EXPECT_EQ(Pixel(64, 64), 0xFF0000u); // the list still holds red
    quad->Unlock(0);
    EXPECT_EQ(index->GetListId(0), list); // no new list without commit
    // Nothing is changed under this second lock. The blue written earlier was kept by the
    // uncommitted unlock, and this commit compiles it.
    quad->Lock();
    quad->Unlock(1);
    BeginFrame(0xFF000000);
    quad->Draw();
    EXPECT_EQ(Pixel(64, 64), 0x0000FFu);
    // The name is taken again after the commit, which may have made another list, and before the
    // release, after which the index buffer can no longer be asked.
    const uint32_t compiled = index->GetListId(0);
    ASSERT_NE(compiled, 0u);

    // The lists go with the buffer.
    Engine()->ReleaseObject(quad);
    EXPECT_FALSE(glIsList(compiled));
}

TEST_F(DrawGLTest, DynamicObjectsAndUncommittedUnlocksGetNoLists)
{
    C3DObject* screen = MakeScreenQuad(0, 0, 8, 8, 0xFFFFFFFF); // 0x20C29: object colour, dynamic
    EXPECT_EQ(static_cast<C3DObjectIndexOpenGL12*>(screen->GetIndexBuffer())->GetListId(0), 0u);

    // Format and flags are those of the quad that got a list in the test above, so the missing
    // list can only come from the argument of Unlock.
    C3DObject* plain = Engine()->CreateObject(0x8010, 0x400);
    ASSERT_EQ(plain->Create(1, 4, 4), RESULT_OK);
    plain->Lock();
    plain->SetIndexRange(0, 4);
    // A strip of n triangles takes n + 2 indices, so 4 indices make the 2 triangles of this batch.
    plain->SetBatch(0, 0, 4, 0, 4, 2, PRIMITIVE_TRIANGLE_STRIP, CULL_NONE, -1);
    plain->Unlock(0);
    EXPECT_EQ(static_cast<C3DObjectIndexOpenGL12*>(plain->GetIndexBuffer())->GetListId(0), 0u);
}

TEST_F(DrawGLTest, PreparedSubsetsDrawTheirOwnRecord)
{
    // Two quads over the same vertices; subset 0 names record 1 as its id.
    C3DObject* object = Engine()->CreateObject(0x28010, 0x20C29);
    ASSERT_EQ(object->Create(2, 8, 8), RESULT_OK);
    object->Lock();
    for (uint32_t k = 0; k < 2; ++k)
    {
        // The first pass fills vertices 0 to 3 with the left half, x from 0 to 64, and the second
        // fills 4 to 7 with the right half, 64 to 128. Each group runs top left, bottom left, top
        // right, bottom right, as a strip needs.
        const float x = 64.0f * k;
        object->SetVertex(4 * k + 0, x, 0, 0, 0xFFFFFFFF, 0, 0, 0, 0, 0, 0);
        object->SetVertex(4 * k + 1, x, 128, 0, 0xFFFFFFFF, 0, 1, 0, 0, 0, 0);
        object->SetVertex(4 * k + 2, x + 64, 0, 0, 0xFFFFFFFF, 1, 0, 0, 0, 0, 0);
        object->SetVertex(4 * k + 3, x + 64, 128, 0, 0xFFFFFFFF, 1, 1, 0, 0, 0, 0);
    }
    // Index i names vertex i, so the batch that starts at index 4 draws vertices 4 to 7.
    object->SetSequentialIndices();
    // The last argument is the record's id. DrawSubset follows it and so draws record 1 when asked
    // for 0. Record 1 carries -1 instead.
    object->SetBatch(0, 0, 8, 0, 4, 2, PRIMITIVE_TRIANGLE_STRIP, CULL_NONE, 1);
    object->SetBatch(1, 0, 8, 4, 4, 2, PRIMITIVE_TRIANGLE_STRIP, CULL_NONE, -1);
    object->Unlock(1);
    object->SetColor(0xFFFFFFFF);

    BeginFrame(0xFF000000);
    object->DrawSubset(0); // record 1: the right half
    EXPECT_EQ(Pixel(32, 64), 0u);
    EXPECT_EQ(Pixel(96, 64), 0xFFFFFFu);

    BeginFrame(0xFF000000);
    // The three calls belong together in this order: the states are prepared, the record is drawn,
    // then the draw is ended. The number given to DrawPreparedSubset is the record itself, without
    // the detour through its id.
    object->PrepareSubset(0);
    object->DrawPreparedSubset(0, 0, 0, 0, 0); // record 0 itself: the left half
    object->EndDraw(0);
    EXPECT_EQ(Pixel(32, 64), 0xFFFFFFu);
    EXPECT_EQ(Pixel(96, 64), 0u);

    // Every draw gives back the matrix it pushed.
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    // The modelview stack has a depth of 1 when nothing is pushed. A push left over from either
    // way of drawing would show here as a larger number.
    EXPECT_EQ(depth, 1);
}

TEST_F(DrawGLTest, ScreenQuadsIgnoreTheViewMatrix)
{
    // A shift of 500 would carry the quad far out of the 128 pixel frame if the view were applied
    // to it.
    P()->m_p3DMath->MatrixTranslate(P()->m_mView, 500.0f, 0.0f, 0.0f);
    C3DObject* quad = MakeScreenQuad(0, 0, 32, 32, 0xFFFFFFFF, 0x28010, 0x20C29);
    // The quad's corner moves from 0 to 64, so it covers 64 to 96. Pixel (80, 80) is its new
    // middle, and (16, 16), the middle of its unmoved place, has to stay black. The temporary
    // vector lives only until the call returns.
    quad->SetPosition(std::vector<float>{64, 64, 0}.data());
    BeginFrame(0xFF000000);
    quad->Draw();
    EXPECT_EQ(Pixel(80, 80), 0xFFFFFFu);
    EXPECT_EQ(Pixel(16, 16), 0u);
}

TEST(OpenGLIndexCountTest, PrimitiveCountsGiveIndexCounts)
{
    // Fans and strips share vertices and take n + 2 indices, a line strip takes n + 1, and the
    // lists take 3, 2 or 1 for each primitive. An unknown type such as 9 gives 0, so there is
    // nothing to draw.
    const struct
    {
        uint32_t m_nType;
        uint32_t m_nPrimitives;
        uint32_t m_nIndices;
    } CASES[] = {{PRIMITIVE_TRIANGLE_FAN, 4, 6},
                 {PRIMITIVE_TRIANGLE_STRIP, 2, 4},
                 {PRIMITIVE_LINE_STRIP, 3, 4},
                 {PRIMITIVE_TRIANGLE_LIST, 2, 6},
                 {PRIMITIVE_LINE_LIST, 3, 6},
                 {PRIMITIVE_POINT_LIST, 5, 5},
                 {9, 5, 0}};
    for (const auto& c : CASES)
        EXPECT_EQ(IndexCountForPrimitives(c.m_nType, c.m_nPrimitives), c.m_nIndices) << c.m_nType;
}
} // namespace
