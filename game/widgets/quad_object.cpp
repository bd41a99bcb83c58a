/*
 * Builds and rewrites meshes of flat quads, each four strip-ordered vertices in a subset of its
 * own. MakeQuadBuffers sizes an object, locks it and lays down batches and indices; SetQuad then
 * fills only vertices, relying on subset k owning vertices 4k to 4k + 3. WriteQuadSubset and
 * WriteFrameStrip instead take their first vertex from the caller and write their batch and
 * indices too, so they suit objects that mix shapes. Creation, vertex writing and unlocking follow
 * in that order.
 */
#include "game/widgets/quad_object.h"

#include "engine3d/batch.h"
#include "engine3d/engine.h"
#include "engine3d/object.h"

// A null object is passed over, so a second call does nothing. The pointer is cleared even when
// the world has no engine to take the object back.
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
    // The same corner order as QuadUV, so k picks a position and its texture coordinate together.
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
    // k / 2 picks the corner and the odd k the outer rectangle: k = 5 gives corner 2 at (outerX,
    // outerY). For k = 8 and 9 the remainder returns to corner 0, which repeats the first pair and
    // closes the ring.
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

namespace
{
constexpr uint32_t kVerticesPerQuad = 4;
// The buffers of a made object for count quads with their batches (subset k on vertices and indices 4k to
// 4k + 3, a strip culled as cullMode), left locked.
ResultCode MakeQuadBuffers(C3DObject* object, uint32_t count, uint32_t cullMode)
{
    const uint32_t vertices = count * kVerticesPerQuad;
    // A strip names each vertex once, so indices equal vertices: 3 quads take 3 subsets, 12
    // vertices and 12 indices. On failure the object stays with the caller.
    if (Failed(object->Create(count, vertices, vertices)) || Failed(object->Lock()))
        return RESULT_FAIL;
    for (uint32_t k = 0; k < count; ++k)
    {
        const uint32_t first = kVerticesPerQuad * k;
        object->SetBatch(k, first, kVerticesPerQuad, first, kVerticesPerQuad, 2, PRIMITIVE_TRIANGLE_STRIP,
                         cullMode, -1);
        object->SetIndexRange(first, kVerticesPerQuad);
    }
    return RESULT_OK;
}
} // namespace

// y grows downwards, so the top is the negative half: side 64 spans -32 to 32 both ways.
QuadCorners CenteredSquare(float side, float u0, float v0, float u1, float v1)
{
    const float h = side / 2.0f;
    return QuadCorners{-h, -h, h, h, u0, v0, u1, v1};
}

C3DObject* CreateQuadObject(CWorldPrivate* privateBlock, uint32_t format, uint32_t renderFlags,
                            uint32_t count)
{
    C3DEngine* engine = WorldEngine(privateBlock);
    C3DObject* object = engine != nullptr ? engine->CreateObject(format, renderFlags) : nullptr;
    if (object == nullptr)
        return nullptr;
    // The engine made the object, so it must go back there before null is returned, or it would be
    // lost.
    if (Failed(MakeQuadBuffers(object, count, CULL_CCW)))
    {
        engine->ReleaseObject(object);
        return nullptr;
    }
    return object;
}

// Touches no batch or index, so the subset must come from MakeQuadBuffers or follow its 4k layout.
// The subset is not checked against the object's size.
void SetQuad(C3DObject* object, uint32_t subset, const QuadCorners& q, uint32_t color)
{
    const uint32_t v = kVerticesPerQuad * subset;
    object->SetVertex(v, q.m_fLeft, q.m_fTop, 0.0f, color, q.m_fU0, q.m_fV0, 0.0f, 0.0f, 0.0f, 0);
    object->SetVertex(v + 1, q.m_fRight, q.m_fTop, 0.0f, color, q.m_fU1, q.m_fV0, 0.0f, 0.0f, 0.0f, 0);
    object->SetVertex(v + 2, q.m_fLeft, q.m_fBottom, 0.0f, color, q.m_fU0, q.m_fV1, 0.0f, 0.0f, 0.0f, 0);
    object->SetVertex(v + 3, q.m_fRight, q.m_fBottom, 0.0f, color, q.m_fU1, q.m_fV1, 0.0f, 0.0f, 0.0f, 0);
}

C3DObject* CreateSquareObject(CWorldPrivate* privateBlock, uint32_t format, uint32_t renderFlags,
                              const QuadCorners* quads, uint32_t count)
{
    C3DObject* object = CreateQuadObject(privateBlock, format, renderFlags, count);
    if (object == nullptr)
        return nullptr;
    for (uint32_t k = 0; k < count; ++k)
        SetQuad(object, k, quads[k], 0xFFFFFFFF);
    object->Unlock(1);
    return object;
}

// Culling is off, so a later WriteQuad with swapped corners, which reverses the winding, still
// shows. Until then the quads have no area. On failure the object is not released here.
ResultCode CreateBlankQuads(C3DObject* object, uint32_t quads)
{
    if (Failed(MakeQuadBuffers(object, quads, CULL_NONE)))
        return RESULT_FAIL;
    for (uint32_t k = 0; k < quads; ++k)
        WriteQuad(object, k, 0.0f, 0.0f, 0.0f, 0.0f, 0xFFFFFFFFu);
    object->Unlock(0);
    return RESULT_OK;
}

void WriteQuad(C3DObject* object, uint32_t subset, float x0, float y0, float x1, float y1, uint32_t color,
               const QuadCell& cell)
{
    SetQuad(object, subset, QuadCorners{x0, y0, x1, y1, cell.m_fU0, cell.m_fV0, cell.m_fU1, cell.m_fV1},
            color);
}
