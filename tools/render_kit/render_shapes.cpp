/*
 * Builds the small set of things a render needs: a camera put back to its plain state, flat quads,
 * a texture from raw pixels and a stencil shadow. Each maker asks the engine for the object, fills
 * it and hands back the pointer, or null when a step it checks fails, so callers test the result
 * before use.
 */
#include "tools/render_kit/render_shapes.h"

#include "engine3d/camera.h"

#include <cfloat>

void PrepareCamera(C3DEngine* engine)
{
    C3DCamera* camera = engine->GetCamera();
    camera->ResetView();
    camera->SetProjection();
    camera->SetFullViewport();
}

// The corners go left pair then right pair, because a strip reuses the last two vertices: 0, 1, 2
// and 1, 2, 3 cover the rectangle. With x = 10 and w = 20 the right pair lies at 30.
C3DObject* MakeScreenQuad(C3DEngine* engine, float x, float y, float w, float h, uint32_t colour,
                          uint32_t format, uint32_t renderFlags, uint32_t cullMode)
{
    C3DObject* object = engine->CreateObject(format, renderFlags);
    if (object == nullptr || Failed(object->Create(1, 4, 4)))
        return nullptr;
    object->Lock();
    object->SetVertex(0, x, y, 0, colour, 0, 0, 0, 0, -1, 0);
    object->SetVertex(1, x, y + h, 0, colour, 0, 1, 0, 0, -1, 0);
    object->SetVertex(2, x + w, y, 0, colour, 1, 0, 0, 0, -1, 0);
    object->SetVertex(3, x + w, y + h, 0, colour, 1, 1, 0, 0, -1, 0);
    object->SetIndexRange(0, 4);
    object->SetBatch(0, 0, 4, 0, 4, 2, PRIMITIVE_TRIANGLE_STRIP, cullMode, -1);
    object->Unlock(1);
    object->SetColor(colour);
    return object;
}

C3DObject* Make3DQuad(C3DEngine* engine, uint32_t format, uint32_t renderFlags, float z, float half,
                      uint32_t colour)
{
    C3DObject* object = engine->CreateObject(format, renderFlags);
    if (object == nullptr || Failed(object->Create(1, 4, 6)))
        return nullptr;
    object->Lock();
    // Top left, top right, bottom right, bottom left: clockwise as the camera sees it (y up).
    object->SetVertex(0, -half, half, z, colour, 0, 0, 0, 0, -1, 0xFF000000);
    object->SetVertex(1, half, half, z, colour, 1, 0, 0, 0, -1, 0xFF000000);
    object->SetVertex(2, half, -half, z, colour, 1, 1, 0, 0, -1, 0xFF000000);
    object->SetVertex(3, -half, -half, z, colour, 0, 1, 0, 0, -1, 0xFF000000);
    // A list shares nothing between triangles, so the corners on the diagonal, 0 and 2, appear
    // twice: six indices for four vertices.
    static const uint32_t INDICES[6] = {0, 1, 2, 0, 2, 3};
    for (uint32_t i = 0; i < 6; ++i)
        object->SetIndex(i, INDICES[i]);
    object->SetBatch(0, 0, 4, 0, 6, 2, PRIMITIVE_TRIANGLE_LIST, CULL_NONE, -1);
    object->Unlock(1);
    object->SetColor(colour);
    return object;
}

// The vector's length is not passed on, so it must already match width, height and bits.
C3DTexture* MakeTexture(C3DEngine* engine, uint32_t format, uint32_t bits, uint32_t width, uint32_t height,
                        const std::vector<uint8_t>& pixels, uint32_t flags)
{
    C3DTexture* texture = engine->CreateTexture(flags, format);
    if (texture == nullptr || Failed(texture->CreateFromPixels(width, height, bits, pixels.data(), u"test")))
        return nullptr;
    return texture;
}

C3DStencilShadow* MakeShadow(C3DEngine* engine, C3DObject* caster, uint32_t value, bool build)
{
    C3DStencilShadow* shadow = engine->CreateStencilShadow(1, value);
    if (shadow == nullptr)
        return nullptr;
    // The widest finite bounds, so no real caster position falls outside them.
    const float upper[3] = {FLT_MAX, FLT_MAX, FLT_MAX};
    const float lower[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    shadow->SetCaster(0, caster, caster->GetOwnMatrix(), upper, lower);
    // Without build, the caller gets a shadow with its caster set but its volume not yet built
    // here.
    if (build)
        shadow->BuildVolume(0);
    return shadow;
}
