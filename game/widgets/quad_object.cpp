#include "game/widgets/quad_object.h"

#include "core/result.h"
#include "engine3d/engine.h"
#include "engine3d/object.h"

int32_t ReleaseQuadObject(CWorldPrivate* privateBlock, C3DObject** object)
{
    if (*object != nullptr)
    {
        C3DEngine* engine = WorldEngine(privateBlock);
        if (engine != nullptr)
            engine->ReleaseObject(*object);
        *object = nullptr;
    }
    return RESULT_OK;
}

void WriteQuadSubset(C3DObject* object, uint32_t subset, uint32_t first, float x0, float y0, float x1,
                     float y1, uint32_t color, const QuadUV& uv)
{
    const float corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    for (uint32_t k = 0; k < 4; ++k)
        object->SetVertex(first + k, corners[k][0], corners[k][1], 0.0f, color, uv.m_afUV[k][0],
                          uv.m_afUV[k][1], 0.0f, 0.0f, 0.0f, 0);
    object->SetBatch(subset, first, 4, first, 4, 2, PRIMITIVE_TRIANGLE_STRIP, CULL_CCW, -1);
    object->SetIndexRange(first, 4);
}

void SetQuadUV(C3DObject* object, uint32_t first, const QuadUV& uv)
{
    for (uint32_t k = 0; k < 4; ++k)
        object->SetVertexUV(first + k, uv.m_afUV[k][0], uv.m_afUV[k][1]);
}

void WriteFrameStrip(C3DObject* object, uint32_t subset, uint32_t first, float innerX, float innerY,
                     float outerX, float outerY, uint32_t color)
{
    // Corners clockwise on the screen from the top-left, the inner vertex of each before the outer one.
    const float corners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    for (uint32_t k = 0; k < FRAME_STRIP_VERTICES; ++k)
    {
        const float* corner = corners[(k / 2) % 4];
        const bool outer = (k % 2) != 0;
        const float x = corner[0] * (outer ? outerX : innerX);
        const float y = corner[1] * (outer ? outerY : innerY);
        object->SetVertex(first + k, x, y, 0.0f, color, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    }
    object->SetBatch(subset, first, FRAME_STRIP_VERTICES, first, FRAME_STRIP_VERTICES,
                     FRAME_STRIP_VERTICES - 2, PRIMITIVE_TRIANGLE_STRIP, CULL_NONE, -1);
    object->SetIndexRange(first, FRAME_STRIP_VERTICES);
}
