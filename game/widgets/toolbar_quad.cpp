/*
 * Builds and fills objects in which each quad has a subset, four vertices and four indices to
 * itself, so one quad can be rewritten without touching its neighbours. CreateQuadObject takes the
 * object's lock and gives it back itself, while WriteQuad expects its caller to hold it.
 */
#include "game/widgets/toolbar_quad.h"

#include "engine3d/batch.h"
#include "engine3d/object.h"
#include "game/widgets/quad_object.h"

namespace
{
constexpr uint32_t kVerticesPerQuad = 4;
}

ResultCode CreateQuadObject(C3DObject* object, uint32_t quads)
{
    const uint32_t count = quads * kVerticesPerQuad;
    if (Failed(object->Create(quads, count, count)) || Failed(object->Lock()))
        return RESULT_FAIL;
    object->SetSequentialIndices();
    for (uint32_t k = 0; k < quads; ++k)
    {
        const uint32_t first = k * kVerticesPerQuad;
        object->SetBatch(k, first, kVerticesPerQuad, first, kVerticesPerQuad, 2, PRIMITIVE_TRIANGLE_STRIP,
                         CULL_NONE, -1);
        object->SetIndexRange(first, kVerticesPerQuad);
        // Each quad starts with all corners at the origin, so it covers nothing until WriteQuad
        // gives it a size.
        WriteQuad(object, k, 0.0f, 0.0f, 0.0f, 0.0f, 0xFFFFFFFFu);
    }
    object->Unlock(0);
    return RESULT_OK;
}

void WriteQuad(C3DObject* object, uint32_t subset, float x0, float y0, float x1, float y1, uint32_t color,
               const QuadCell& cell)
{
    SetQuad(object, subset, QuadCorners{x0, y0, x1, y1, cell.m_fU0, cell.m_fV0, cell.m_fU1, cell.m_fV1},
            color);
}
