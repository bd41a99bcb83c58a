// The same scenes through the Direct3D and the OpenGL renderer, frame against frame.
#include "engine3d/stencil_shadow.h"
#include "tests/render_d3d8/dx81_fixture.h"
#include "tests/support/both_renderers.h"
#include "tests/support/lit_shapes_scene.h"

#include <functional>
#include <vector>

namespace
{
constexpr uint32_t GREY = 0xFF404040;
constexpr uint32_t FRAME_COLOUR = 0xFF3366CC;
// Pixels of outlines that a rasteriser may place apart.
constexpr int kEdgePixels = 64;

// Builds its objects on the engine, begins the frame and draws; the frame is read back after.
typedef std::function<void(C3DEngine* engine, CWorldPrivate* world, C3DMath* math)> SceneFunction;

struct Scene
{
    const char* m_szName;
    SceneFunction m_Draw;
};

void Begin(C3DEngine* engine, CWorldPrivate* world, uint32_t clearColour)
{
    world->m_nClearColor = clearColour;
    ASSERT_EQ(engine->BeginFrame(), RESULT_OK);
}

C3DObject* TexturedScreenQuad(C3DEngine* engine, float x, float y, float w, float h, uint32_t colour,
                              uint32_t format, uint32_t bits, uint32_t size,
                              const std::vector<uint8_t>& pixels, uint32_t textureFlags = 0)
{
    C3DObject* quad = MakeScreenQuad(engine, x, y, w, h, colour);
    C3DTexture* texture = MakeTexture(engine, format, bits, size, size, pixels, textureFlags);
    EXPECT_NE(quad, nullptr);
    EXPECT_NE(texture, nullptr);
    if (quad != nullptr && texture != nullptr)
        quad->SetTextureAll(texture, 0);
    return quad;
}

// A 3D square of the kit moved to (x, y).
C3DObject* PlacedQuad(C3DEngine* engine, uint32_t format, uint32_t flags, float x, float y, float z,
                      float half, uint32_t colour)
{
    C3DObject* quad = Make3DQuad(engine, format, flags, z, half, colour);
    EXPECT_NE(quad, nullptr);
    if (quad != nullptr)
    {
        const float position[3] = {x, y, 0.0f};
        quad->SetPosition(position);
    }
    return quad;
}

void DrawTintedTexture(C3DEngine* engine, CWorldPrivate* world, C3DMath*)
{
    // 2 x 2, 32 bits, bottom row first, one texel half transparent.
    const std::vector<uint8_t> texels = {0, 0, 255, 255, 255, 255, 255, 128, 255, 0, 0, 255, 0, 255, 0, 255};
    C3DObject* quad = TexturedScreenQuad(engine, 16, 24, 96, 80, 0xFFC0FFC0, 0x49, 32, 2, texels);
    Begin(engine, world, GREY);
    quad->Draw();
}

// Strips of the blending cases over a grey frame: blended, alpha switch off, no alpha bit, 8-bit
// coverage with and without the alpha bit.
void DrawBlendModes(C3DEngine* engine, CWorldPrivate* world, C3DMath*)
{
    const std::vector<uint8_t> halfRed = {255, 0, 0, 128};
    const std::vector<uint8_t> coverage = {128};
    C3DObject* blended = TexturedScreenQuad(engine, 0, 0, 24, 128, 0xFFFFFFFF, 0x49, 32, 1, halfRed);
    C3DObject* unblended = TexturedScreenQuad(engine, 24, 0, 24, 128, 0xFFFFFFFF, 0x49, 32, 1, halfRed);
    C3DObject* opaque = TexturedScreenQuad(engine, 48, 0, 24, 128, 0xFFFFFFFF, 0x09, 32, 1, halfRed);
    C3DObject* glyph = TexturedScreenQuad(engine, 72, 0, 28, 128, 0xFF00FF00, 0x49, 8, 1, coverage);
    C3DObject* grey = TexturedScreenQuad(engine, 100, 0, 28, 128, 0xFFFFFFFF, 0x09, 8, 1, coverage);
    Begin(engine, world, GREY);
    blended->Draw();
    world->m_AlphaBlending.m_bCurrent = 0;
    unblended->Draw();
    world->m_AlphaBlending.m_bCurrent = 1;
    opaque->Draw();
    glyph->Draw();
    grey->Draw();
}

// Strips of the same counter-clockwise screen quad with the cull modes 0, 1, 2, 3 and one outside the
// table.
void DrawCullModes(C3DEngine* engine, CWorldPrivate* world, C3DMath*)
{
    const uint32_t MODES[] = {CULL_NONE, CULL_CCW, CULL_CW, 3, 7};
    std::vector<C3DObject*> strips;
    for (uint32_t i = 0; i < 5; ++i)
        strips.push_back(
            MakeScreenQuad(engine, 24.0f * i, 0, 24, 128, 0xFFFFFFFF, 0x28010, 0x20C29, MODES[i]));
    Begin(engine, world, GREY);
    for (C3DObject* strip : strips)
        strip->Draw();
}

// A half transparent red screen quad of the additive format over the grey frame.
void DrawAdditive(C3DEngine* engine, CWorldPrivate* world, C3DMath*)
{
    const std::vector<uint8_t> halfRed = {255, 0, 0, 128};
    C3DObject* quad = TexturedScreenQuad(engine, 0, 0, 128, 128, 0xFFFFFFFF, 0xC9, 32, 1, halfRed);
    Begin(engine, world, GREY);
    quad->Draw();
}

// A 4 x 4 checker stretched twice over a quad with repeat and linear filters.
void DrawFilteredRepeat(C3DEngine* engine, CWorldPrivate* world, C3DMath*)
{
    std::vector<uint8_t> checker;
    for (int i = 0; i < 16; ++i)
    {
        const uint8_t v = ((i % 4 + i / 4) % 2) != 0 ? 220 : 40;
        checker.insert(checker.end(), {v, static_cast<uint8_t>(255 - v), 128});
    }
    C3DObject* quad = TexturedScreenQuad(engine, 0, 0, 128, 128, 0xFFFFFFFF, 0x2, 24, 4, checker,
                                         TEXTURE_REPEAT_U | TEXTURE_REPEAT_V);
    quad->Lock();
    for (uint32_t v = 0; v < 4; ++v)
    {
        const C3DVector2 uv = quad->GetVertexUV(v);
        quad->SetVertexUV(v, 2 * uv.x, 2 * uv.y);
    }
    quad->Unlock(1);
    Begin(engine, world, GREY);
    quad->Draw();
}

// Three squares side by side: lit and textured, the two-stage format with one texture, and the
// object colour without a texture.
void DrawVertexFormats(C3DEngine* engine, CWorldPrivate* world, C3DMath*)
{
    const std::vector<uint8_t> yellow = {255, 255, 0};
    const std::vector<uint8_t> cyan = {0, 255, 255};
    C3DTexture* first = MakeTexture(engine, 0x9, 24, 1, 1, yellow);
    C3DTexture* second = MakeTexture(engine, 0x9, 24, 1, 1, cyan);
    C3DObject* lit = PlacedQuad(engine, 0x2, 0x8C00, -26, 0, 100, 10, 0xFFFFFFFF);
    C3DObject* stages = PlacedQuad(engine, 0x4, 0x8C00, 0, 0, 100, 10, 0xFFFFFFFF);
    C3DObject* coloured = PlacedQuad(engine, 0x2, 0x28400, 26, 0, 100, 10, 0xFFFF00FF);
    lit->SetTextureAll(first, 0);
    stages->SetTextureAll(second, 0);
    Begin(engine, world, 0xFF000000);
    lit->Draw();
    stages->Draw();
    coloured->Draw();
}

// The two-stage format with a texture on each stage.
void DrawTwoStages(C3DEngine* engine, CWorldPrivate* world, C3DMath*)
{
    const std::vector<uint8_t> yellow = {255, 255, 0};
    const std::vector<uint8_t> cyan = {0, 255, 255};
    C3DObject* quad = PlacedQuad(engine, 0x4, 0x9C00, 0, 0, 100, 30, 0xFFFFFFFF);
    quad->SetTextureAll(MakeTexture(engine, 0x9, 24, 1, 1, yellow), 0);
    quad->SetTextureAll(MakeTexture(engine, 0x9, 24, 1, 1, cyan), 1);
    Begin(engine, world, 0xFF000000);
    quad->Draw();
}

// A near green square drawn first, a far red one over it: the depth buffer keeps the green.
void DrawDepthOrder(C3DEngine* engine, CWorldPrivate* world, C3DMath*)
{
    const uint32_t flags = 0x20400 | RENDER_DEPTH_TEST | RENDER_DEPTH_WRITE;
    C3DObject* nearSquare = PlacedQuad(engine, 0x2, flags, -10, 5, 100, 15, 0xFF00FF00);
    C3DObject* farSquare = PlacedQuad(engine, 0x2, flags, 10, -5, 200, 45, 0xFFFF0000);
    Begin(engine, world, 0xFF000000);
    nearSquare->Draw();
    farSquare->Draw();
}

// The sphere and the box lit from the left, after an unlit screen quad in the corner. Direct3D adds the
// world's ambient colour, OpenGL its fixed ambient of 0.2: the world's is set to the same.
void DrawLitShapes(C3DEngine* engine, CWorldPrivate* world, C3DMath* math, uint32_t flags)
{
    lit_shapes::SetLight(world, -1.0f, 0.0f, -0.2f);
    world->m_nAmbientColor = 0xFF333333;
    C3DObject* corner = MakeScreenQuad(engine, 0, 0, 8, 8, 0xFFFFFFFF);
    C3DObject* sphere = lit_shapes::MakeSphere(engine, flags);
    C3DObject* box = lit_shapes::MakeBox(engine, math, flags);
    ASSERT_NE(sphere, nullptr);
    ASSERT_NE(box, nullptr);
    Begin(engine, world, 0xFF000000u | lit_shapes::BACKGROUND);
    ASSERT_EQ(engine->LightingInit(1), RESULT_OK);
    corner->Draw();
    sphere->Draw();
    box->Draw();
}

// A lit white square facing the camera with its matrix scaled, lit 60 degrees off its normal.
void DrawScaledLitSquare(C3DEngine* engine, CWorldPrivate* world, C3DMath* math, float scale)
{
    lit_shapes::SetLight(world, 0.8660254f, 0.0f, -0.5f);
    world->m_nAmbientColor = 0xFF333333;
    const uint32_t flags = RENDER_LIGHTS | RENDER_LIGHTING | RENDER_STATES_PER_DRAW | RENDER_COLOR_MATERIAL;
    C3DObject* square = Make3DQuad(engine, OBJECT_FORMAT_LIT, flags, 0.0f, 20.0f, 0xFFFFFFFF);
    ASSERT_NE(square, nullptr);
    math->MatrixScaleUniform(square->GetMatrix(), scale);
    const float position[3] = {0.0f, 0.0f, 100.0f};
    square->SetPosition(position);
    Begin(engine, world, 0xFF000000);
    ASSERT_EQ(engine->LightingInit(1), RESULT_OK);
    square->Draw();
}

// A white wall at depth 200 and the shadow of a square halfway to it, lit from behind the camera.
void DrawShadow(C3DEngine* engine, CWorldPrivate* world, uint32_t value)
{
    world->m_aLights[0].m_fPosZ = -1000.0f;
    C3DObject* caster = Make3DQuad(engine, 0x2, 0x20000, 100.0f, 30.0f, 0xFFFFFFFF);
    C3DObject* wall = Make3DQuad(engine, 0x2, 0x38400, 200.0f, 100.0f, 0xFFFFFFFF);
    Begin(engine, world, 0xFF000000);
    wall->Draw();
    C3DStencilShadow* shadow = MakeShadow(engine, caster, value);
    ASSERT_NE(shadow, nullptr);
    shadow->Render(0);
}

// A square halfway into the fog's range.
void DrawFog(C3DEngine* engine, CWorldPrivate* world, C3DMath*)
{
    FogRecord& fog = world->m_Fog;
    fog.m_bEnable = fog.m_bEnableSetting = 1;
    fog.m_nColor = 0xFF0000FF;
    fog.m_fStart = 50.0f;
    fog.m_fEnd = 150.0f;
    fog.m_fDensity = 1.0f;
    C3DObject* square = PlacedQuad(engine, 0x2, 0x28400 | RENDER_FOG, 0, 0, 100, 30, 0xFFFFFFFF);
    Begin(engine, world, 0xFF000000);
    square->Draw();
}

// An untextured frame of ten vertices in one strip around the window's centre, lit by nothing: light 0
// on, lighting off, colour material, states per draw; unlocked with or without recording its states.
C3DObject* VertexColourFrame(C3DEngine* engine, uint8_t recordStates)
{
    C3DObject* frame = engine->CreateObject(OBJECT_FORMAT_INDEX16 | OBJECT_FORMAT_COLOR_TEX,
                                            RENDER_LIGHTS | RENDER_COLOR_MATERIAL | RENDER_STATES_PER_DRAW);
    EXPECT_NE(frame, nullptr);
    if (frame == nullptr || Failed(frame->Create(1, 10, 10)))
        return nullptr;
    frame->Lock();
    // Corners clockwise from the top left, the inner vertex of each before the outer one.
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (uint32_t k = 0; k < 10; ++k)
    {
        const float* corner = corners[(k / 2) % 4];
        const float half = (k % 2) != 0 ? 48.0f : 32.0f;
        frame->SetVertex(k, corner[0] * half, corner[1] * half, 0, FRAME_COLOUR, 0, 0, 0, 0, 0, 0);
    }
    frame->SetIndexRange(0, 10);
    frame->SetBatch(0, 0, 10, 0, 10, 8, PRIMITIVE_TRIANGLE_STRIP, CULL_NONE, -1);
    frame->Unlock(recordStates);
    const float centre[3] = {64.0f, 64.0f, 0.0f};
    frame->SetPosition(centre);
    return frame;
}

// The frame with the world's light 0 on, alone or after a textured screen element in the corner.
SceneFunction FrameScene(uint8_t recordStates, bool afterTexture)
{
    return [=](C3DEngine* engine, CWorldPrivate* world, C3DMath*)
    {
        LightRecord& light = world->m_aLights[0];
        light.m_bEnable = light.m_bEnableSetting = 1;
        light.m_nType = 1;
        light.m_fPosZ = -5000.0f;
        light.m_fDiffuse = 2.0f;
        light.m_fAmbient = 0.03f;
        const std::vector<uint8_t> red = {255, 0, 0};
        C3DObject* element =
            afterTexture ? TexturedScreenQuad(engine, 0, 0, 8, 8, 0xFFFFFFFF, 0x9, 24, 1, red) : nullptr;
        C3DObject* frame = VertexColourFrame(engine, recordStates);
        ASSERT_NE(frame, nullptr);
        Begin(engine, world, GREY);
        if (element != nullptr)
            element->Draw();
        frame->Draw();
    };
}

class CompareGLTest : public CBothRenderersFixture<CDX81Fixture>
{
protected:
    // The settings a scene may change, as each scene starts.
    void ResetWorld()
    {
        CWorldPrivate* p = P();
        p->m_AlphaBlending = SwitchPair{1, 1};
        p->m_Switch5 = SwitchPair{1, 1};
        p->m_aLights[0] = p->m_aLights[1] = LightRecord{};
        p->m_Fog = FogRecord{};
        p->m_nAmbientColor = 0;
    }

    // Every scene through Direct3D, then through OpenGL on the same window.
    void DrawBoth(const std::vector<Scene>& scenes)
    {
        ForEachRenderer(
            [&](const RendererTurn& turn)
            {
                for (const Scene& scene : scenes)
                {
                    ResetWorld();
                    scene.m_Draw(turn.m_pEngine, P(), Math());
                    (turn.m_bOpenGL ? m_aOpenGL : m_aDirect3D).push_back(turn.m_fnReadFrame());
                    turn.m_pEngine->EndFrame();
                }
            });
    }

    static bool Uniform(const CPixelFrame& frame)
    {
        for (int y = 0; y < frame.Size(); ++y)
            for (int x = 0; x < frame.Size(); ++x)
                if (frame.At(x, y) != frame.At(0, 0))
                    return false;
        return true;
    }

    // Pixels further apart than the tolerance in any channel.
    static int Different(const CPixelFrame& a, const CPixelFrame& b, int tolerance)
    {
        int count = 0;
        for (int y = 0; y < a.Size(); ++y)
            for (int x = 0; x < a.Size(); ++x)
                count += !ColourNear(a.At(x, y), b.At(x, y), tolerance);
        return count;
    }

    std::vector<CPixelFrame> m_aDirect3D;
    std::vector<CPixelFrame> m_aOpenGL;
};
} // namespace

TEST_F(CompareGLTest, BothRenderersDrawTheSamePictures)
{
    const uint32_t litFlags =
        lit_shapes::LIT_FLAGS | lit_shapes::DEPTH_FLAGS | RENDER_STATES_PER_DRAW | RENDER_COLOR_MATERIAL;
    const std::vector<Scene> scenes = {
        {"tinted texture, one texel half transparent", DrawTintedTexture},
        {"blend modes", DrawBlendModes},
        {"linear filter, repeated", DrawFilteredRepeat},
        {"vertex formats", DrawVertexFormats},
        {"cull modes", DrawCullModes},
        {"depth order", DrawDepthOrder},
        {"lit shapes", [=](C3DEngine* e, CWorldPrivate* w, C3DMath* m) { DrawLitShapes(e, w, m, litFlags); }},
        // Without flag 0x400 an object keeps the states of the draw before: the shapes come out unlit
        // after the screen quad.
        {"lit shapes without their states per draw", [](C3DEngine* e, CWorldPrivate* w, C3DMath* m)
         { DrawLitShapes(e, w, m, lit_shapes::LIT_FLAGS | lit_shapes::DEPTH_FLAGS); }},
        {"stencil shadow of grey",
         [](C3DEngine* e, CWorldPrivate* w, C3DMath*) { DrawShadow(e, w, 0x80808080u); }},
    };
    DrawBoth(scenes);
    ASSERT_EQ(m_aDirect3D.size(), scenes.size());
    ASSERT_EQ(m_aOpenGL.size(), scenes.size());
    for (size_t i = 0; i < scenes.size(); ++i)
    {
        EXPECT_LE(Different(m_aDirect3D[i], m_aOpenGL[i], 3), kEdgePixels) << scenes[i].m_szName;
        EXPECT_FALSE(Uniform(m_aDirect3D[i])) << scenes[i].m_szName;
    }
}

TEST_F(CompareGLTest, ScaledObjectsAreLitWithUnitNormals)
{
    // Scaling the matrix scales the normals too; both renderers make them unit length again, so the
    // light falls on the square as it does unscaled: half the light at 60 degrees.
    const float SCALES[] = {1.0f, 0.5f, 2.0f};
    std::vector<Scene> scenes;
    for (float scale : SCALES)
        scenes.push_back({"scaled lit square", [scale](C3DEngine* e, CWorldPrivate* w, C3DMath* m)
                          { DrawScaledLitSquare(e, w, m, scale); }});
    DrawBoth(scenes);
    ASSERT_EQ(m_aDirect3D.size(), 3u);
    ASSERT_EQ(m_aOpenGL.size(), 3u);
    const PixelRect middle = {56, 56, 72, 72};
    for (const std::vector<CPixelFrame>* frames : {&m_aDirect3D, &m_aOpenGL})
    {
        const double unscaled = (*frames)[0].Brightness(middle);
        EXPECT_GT(unscaled, 150.0);
        EXPECT_LT(unscaled, 230.0);
        for (size_t i = 1; i < 3; ++i)
            EXPECT_NEAR((*frames)[i].Brightness(middle), unscaled, 3.0)
                << (frames == &m_aDirect3D ? "Direct3D" : "OpenGL") << ", scale " << SCALES[i];
    }
}

TEST_F(CompareGLTest, WhereTheRenderersDifferTheFramesShowIt)
{
    DrawBoth({{"fog", DrawFog},
              {"shadow of opaque black",
               [](C3DEngine* e, CWorldPrivate* w, C3DMath*) { DrawShadow(e, w, 0xFF000000u); }},
              {"shadow of transparent white",
               [](C3DEngine* e, CWorldPrivate* w, C3DMath*) { DrawShadow(e, w, 0x00FFFFFFu); }},
              {"additive", DrawAdditive},
              {"two stages", DrawTwoStages}});
    ASSERT_EQ(m_aDirect3D.size(), 5u);
    ASSERT_EQ(m_aOpenGL.size(), 5u);
    const CPixelFrame* d = m_aDirect3D.data();
    const CPixelFrame* o = m_aOpenGL.data();
    // Direct3D's fog mode is the world's, which is none: the square stays white. OpenGL's fog is linear:
    // halfway through its range the square is half the fog's blue.
    EXPECT_TRUE(ColourNear(d[0].At(64, 64), 0xFFFFFF));
    EXPECT_TRUE(ColourNear(o[0].At(64, 64), 0x8080FF, 4));
    // A Direct3D shadow multiplies the wall by its colour; an OpenGL one darkens it by its alpha.
    EXPECT_TRUE(ColourNear(d[1].At(64, 64), 0x000000));
    EXPECT_TRUE(ColourNear(o[1].At(64, 64), 0xFFFFFF));
    EXPECT_TRUE(ColourNear(d[2].At(64, 64), 0xFFFFFF));
    EXPECT_TRUE(ColourNear(o[2].At(64, 64), 0x000000));
    // An additive screen element doubles its alpha in Direct3D only.
    EXPECT_TRUE(ColourNear(d[3].At(64, 64), 0xFF4040));
    EXPECT_TRUE(ColourNear(o[3].At(64, 64), 0xC04040));
    // Direct3D's second stage takes its texture with the vertex colour; OpenGL's modulates the first.
    EXPECT_TRUE(ColourNear(d[4].At(64, 64), 0x00FFFF));
    EXPECT_TRUE(ColourNear(o[4].At(64, 64), 0x00FF00));
    for (size_t i : {0, 1, 2, 4})
        EXPECT_TRUE(ColourNear(d[i].At(3, 3), o[i].At(3, 3))) << "beside the difference, " << i;
}

TEST_F(CompareGLTest, AnUnlitUntexturedFrameShowsItsVertexColours)
{
    // Light 0 without lighting lights nothing, colour material has nothing to drive and no stage holds a
    // texture: the vertices' colour shows, first on a fresh device, after a textured draw, and whether
    // or not the frame recorded its states when it was unlocked.
    const std::vector<Scene> scenes = {
        {"frame first on the device, states not recorded", FrameScene(0, false)},
        {"frame after a texture, states not recorded", FrameScene(0, true)},
        {"frame after a texture, states recorded", FrameScene(1, true)},
    };
    DrawBoth(scenes);
    ASSERT_EQ(m_aDirect3D.size(), scenes.size());
    ASSERT_EQ(m_aOpenGL.size(), scenes.size());
    for (size_t i = 0; i < scenes.size(); ++i)
    {
        SCOPED_TRACE(scenes[i].m_szName);
        EXPECT_LE(Different(m_aDirect3D[i], m_aOpenGL[i], 3), kEdgePixels);
        for (const CPixelFrame* frame : {&m_aDirect3D[i], &m_aOpenGL[i]})
        {
            const char* renderer = frame == &m_aDirect3D[i] ? "Direct3D" : "OpenGL";
            EXPECT_TRUE(ColourNear(frame->At(24, 64), FRAME_COLOUR & 0xFFFFFF)) << renderer;
            EXPECT_TRUE(ColourNear(frame->At(64, 104), FRAME_COLOUR & 0xFFFFFF)) << renderer;
            EXPECT_TRUE(ColourNear(frame->At(64, 64), GREY & 0xFFFFFF)) << renderer << ", inside the frame";
        }
    }
}
