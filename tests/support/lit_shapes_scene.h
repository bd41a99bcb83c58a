#pragma once
// A lit sphere and box made as procedural shapes, for the renderers' pixel tests: the scene, its screen
// regions and the checks of where the shapes land, which side the light brightens and that faces turned
// away are culled. Each renderer's test supplies the frame: draw both shapes with given flags, read back.
#include "core/math3d.h"
#include "core/world_private.h"
#include "engine3d/engine.h"
#include "engine3d/object.h"
#include "engine3d/primitives.h"
#include "tests/support/pixel_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace lit_shapes
{
constexpr uint32_t BACKGROUND = 0x203040u;
constexpr uint32_t LIT_FLAGS = RENDER_LIGHTS | RENDER_LIGHTING | RENDER_CULL_MODE_1;
constexpr uint32_t DEPTH_FLAGS = RENDER_DEPTH_TEST | RENDER_DEPTH_WRITE;

using Rect = PixelRect;

// The sphere (radius 15 at (-20, 0, 100)) covers a disc of radius about 23 around (33, 64); the box
// (half size 10 at (22, 0, 100), turned 45 degrees about y) shows two faces meeting near x = 103, between
// x 76 and 120 and y 46 and 82.
constexpr float SPHERE_CX = 33.0f, SPHERE_CY = 64.0f, SPHERE_R = 23.4f;
constexpr Rect BOX_BOUNDS = {76, 46, 121, 83};
constexpr Rect SPHERE_LEFT = {16, 58, 28, 70};
constexpr Rect SPHERE_RIGHT = {38, 58, 50, 70};
constexpr Rect SPHERE_MIDDLE = {28, 58, 38, 70};
constexpr Rect BOX_LEFT_FACE = {82, 56, 98, 72};
constexpr Rect BOX_RIGHT_FACE = {107, 58, 116, 70};

using Frame = CPixelFrame;

inline bool InSphere(int x, int y, float scale)
{
    const float dx = x + 0.5f - SPHERE_CX, dy = y + 0.5f - SPHERE_CY;
    return std::sqrt(dx * dx + dy * dy) < SPHERE_R * scale;
}

inline bool InRect(int x, int y, const Rect& r, int margin)
{
    return x >= r.x0 - margin && x < r.x1 + margin && y >= r.y0 - margin && y < r.y1 + margin;
}

// A white directional light towards (x, y, z), no specular.
inline void SetLight(CWorldPrivate* privateBlock, float x, float y, float z)
{
    LightRecord& light = privateBlock->m_aLights[0];
    light = LightRecord{};
    light.m_bEnable = light.m_bEnableSetting = 1;
    light.m_nType = 0;
    light.m_fPosX = x;
    light.m_fPosY = y;
    light.m_fPosZ = z;
    light.m_fDiffuse = 1.0f;
    light.m_fAmbient = 0.1f;
}

inline C3DObject* MakeSphere(C3DEngine* engine, uint32_t flags)
{
    C3DObject* sphere = engine->CreateObject(OBJECT_FORMAT_LIT, flags);
    C3DPrimitiveSphere record{15.0f, 24, 0xFFFFFFFFu, 0xFF000000u};
    if (sphere == nullptr || Failed(sphere->CreatePrimitive(PRIMITIVE_KIND_SPHERE, &record)))
        return nullptr;
    const float position[3] = {-20.0f, 0.0f, 100.0f};
    sphere->SetPosition(position);
    return sphere;
}

inline C3DObject* MakeBox(C3DEngine* engine, C3DMath* math, uint32_t flags)
{
    C3DObject* box = engine->CreateObject(OBJECT_FORMAT_LIT, flags);
    C3DPrimitiveBox record{10.0f, 10.0f, 10.0f, 0, 0xFFFFFFFFu, 0xFF000000u, 0.0f, 1.0f};
    if (box == nullptr || Failed(box->CreatePrimitive(PRIMITIVE_KIND_BOX, &record)))
        return nullptr;
    math->MatrixRotateY(box->GetMatrix(), 0.7853982f);
    const float position[3] = {22.0f, 0.0f, 100.0f};
    box->SetPosition(position);
    return box;
}

// Draws both shapes with the given render flags in one frame and reads it back.
typedef std::function<Frame(uint32_t flags)> DrawFunction;

// Both shapes drawn in one frame with the light set before and read back by `read`, then given back.
inline DrawFunction ShapeDrawer(C3DEngine* engine, C3DMath* math, CWorldPrivate* privateBlock,
                                std::function<Frame()> read)
{
    return [=](uint32_t flags)
    {
        C3DObject* sphere = MakeSphere(engine, flags);
        C3DObject* box = MakeBox(engine, math, flags);
        EXPECT_NE(sphere, nullptr);
        EXPECT_NE(box, nullptr);
        privateBlock->m_nClearColor = 0xFF000000u | BACKGROUND;
        EXPECT_EQ(engine->BeginFrame(), RESULT_OK);
        EXPECT_EQ(engine->LightingInit(1), RESULT_OK);
        if (sphere != nullptr)
            sphere->Draw();
        if (box != nullptr)
            box->Draw();
        Frame frame = read();
        engine->EndFrame();
        engine->ReleaseObject(sphere);
        engine->ReleaseObject(box);
        return frame;
    };
}

inline void ExpectCoverageAndLightSide(CWorldPrivate* privateBlock, const DrawFunction& draw)
{
    SetLight(privateBlock, -1.0f, 0.0f, -0.2f); // from the left, a little from the camera
    const Frame frame = draw(LIT_FLAGS | DEPTH_FLAGS);

    int missing = 0, stray = 0;
    for (int y = 0; y < frame.Size(); ++y)
        for (int x = 0; x < frame.Size(); ++x)
        {
            const bool drawn = frame.At(x, y) != BACKGROUND;
            if (InSphere(x, y, 0.9f) || InRect(x, y, BOX_LEFT_FACE, 0) || InRect(x, y, BOX_RIGHT_FACE, 0))
                missing += !drawn;
            else if (!InSphere(x, y, 1.1f) && !InRect(x, y, BOX_BOUNDS, 2))
                stray += drawn;
        }
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(stray, 0);
    EXPECT_EQ(frame.At(64, 64), BACKGROUND); // between the shapes

    // The light runs to the left: the side facing it is well lit, the side turned away keeps the ambient.
    EXPECT_GT(frame.Brightness(SPHERE_LEFT), 80.0);
    EXPECT_LT(frame.Brightness(SPHERE_RIGHT), 40.0);
    EXPECT_GT(frame.Brightness(BOX_LEFT_FACE), 150.0);
    EXPECT_LT(frame.Brightness(BOX_RIGHT_FACE), 40.0);
    // Each box face is flat: one normal across it.
    EXPECT_NEAR(frame.Brightness({82, 56, 90, 72}), frame.Brightness({90, 56, 98, 72}), 4.0);
}

inline void ExpectFarFacesCulled(CWorldPrivate* privateBlock, const DrawFunction& draw)
{
    // Lit from the camera, the faces towards it are bright and the far faces, seen from inside, dark.
    SetLight(privateBlock, 0.0f, 0.0f, -1.0f);
    const Frame withDepth = draw(LIT_FLAGS | DEPTH_FLAGS);
    const Rect REGIONS[] = {SPHERE_LEFT, SPHERE_MIDDLE, SPHERE_RIGHT, BOX_LEFT_FACE, BOX_RIGHT_FACE};
    EXPECT_GT(withDepth.Brightness(SPHERE_MIDDLE), 220.0);
    EXPECT_GT(withDepth.Brightness(BOX_LEFT_FACE), 150.0);
    EXPECT_GT(withDepth.Brightness(BOX_RIGHT_FACE), 150.0);

    // Without the depth buffer the picture stays the same.
    const Frame withoutDepth = draw(LIT_FLAGS);
    for (const Rect& r : REGIONS)
        EXPECT_NEAR(withoutDepth.Brightness(r), withDepth.Brightness(r), 2.0) << r.x0 << ", " << r.y0;

    // The other cull mode keeps just the far faces: the same outline, only the ambient light.
    const Frame farFaces = draw((LIT_FLAGS & ~RENDER_CULL_MODE_1) | RENDER_CULL_MODE_2);
    for (const Rect& r : REGIONS)
        EXPECT_LT(farFaces.Brightness(r), 20.0) << r.x0 << ", " << r.y0;
    EXPECT_NE(farFaces.At(static_cast<int>(SPHERE_CX), static_cast<int>(SPHERE_CY)), BACKGROUND);
}
} // namespace lit_shapes
