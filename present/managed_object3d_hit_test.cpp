// Whether a screen point lies on one part of the element's collision object.
#include "present/managed_object3d.h"

#include "core/math3d.h"
#include "engine3d/object.h"
#include "engine3d/object_index.h"
#include "present/element_game_data.h"
#include "present/element_kind.h"

namespace
{
// Stands in when there is no game data to supply a view matrix; the corners then keep their model
// coordinates.
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The three corners of the triangle at index position i of the batch, transformed by the matrix; false
// when an index names no vertex.
bool TriangleCorners(C3DObject* object, C3DMath* math, const C3DBatch& batch, uint32_t i, const float* matrix,
                     uint32_t* vertices, float corners[3][3])
{
    for (uint32_t k = 0; k < 3; ++k)
    {
        // Added in 64 bits so that a large first vertex cannot wrap into range: 0xFFFFFFF0 + 0x20
        // would become 0x10 in 32 bits, but here stays above any 32-bit vertex count and is
        // refused.
        const uint64_t vertex = static_cast<uint64_t>(batch.m_nFirstVertex) + object->GetIndex(i + k);
        if (vertex >= object->GetVertexCount())
            return false;
        vertices[k] = static_cast<uint32_t>(vertex);
        const C3DVector3 position = object->GetVertexPosition(vertices[k]);
        const float point[3] = {position.x, position.y, position.z};
        math->Vec3TransformPoint(corners[k], point, matrix);
    }
    return true;
}
} // namespace

// Sends a ray along the z axis through the screen point and tests it against the part's triangles,
// brought to the screen by the matrix that suits the element. u and v are written only on a hit,
// and only when both are given.
ResultCode CManagedObject3D::HitTestPart(uint32_t part, float x, float y, float* u, float* v)
{
    C3DObject* object = m_pCollisionObject;
    C3DMath* math = m_pPrivate != nullptr ? m_pPrivate->m_p3DMath : nullptr;
    // The part number indexes two things, the part array and the subsets of the collision object,
    // so it has to be within both.
    if (object == nullptr || math == nullptr || part >= PartsHeld() || part >= object->GetSubsetCount() ||
        object->GetIndexBuffer() == nullptr)
        return RESULT_FAIL;

    const ElementGameData* data = GetElementGameData(m_pPrivate);
    const CManagedPart& record = m_pParts[part];
    float offset[3] = {0.0f, 0.0f, 0.0f};
    if (data != nullptr)
    {
        // A parallax of 20 with a view direction of 0.5 shifts the part by 10 units. Without game
        // data the shift stays 0.
        offset[0] = record.m_fParallaxX * data->m_vViewDirection[0];
        offset[1] = record.m_fParallaxY * data->m_vViewDirection[1];
    }
    const float* matrix = kIdentity;
    // Tested before the pinned flag, so a tooltip element uses its object's own matrix whatever
    // its parts' flags say. Here and for pinned parts the offset is used as it is, not turned or
    // scaled.
    if ((m_nKind & ELEMENT_FAMILY_TOOLTIP) != 0)
    {
        matrix = object->GetMatrix();
    }
    else if ((record.m_nFlags & PART_PINNED) != 0)
    {
        if (data != nullptr)
            matrix = data->m_mFitView;
    }
    else if (data != nullptr)
    {
        // The offset turned and scaled by the scene view, without its translation.
        matrix = data->m_mCamera;
        float moved[3];
        float translation[3];
        // Transforming a point also adds the translation, which a shift must not have. With a
        // scale of 2 and a translation of 100, an offset of 10 becomes 120, and taking off 100
        // leaves 20.
        math->Vec3TransformPoint(moved, offset, matrix);
        math->GetTranslation(translation, matrix);
        for (int k = 0; k < 3; ++k)
            offset[k] = moved[k] - translation[k];
    }

    // Moving the point back by the offset equals moving every corner forward by it, and costs one
    // subtraction instead of one per corner. The ray changes only in z, so it keeps the x and y of
    // the point.
    const float origin[3] = {x - offset[0], y - offset[1], 1.0f};
    const float direction[3] = {0.0f, 0.0f, -1.0f};
    // The vertices and indices are read between Lock and Unlock. From here on the code must not
    // return before the Unlock at the end, which is why failures only leave hit false.
    if (Failed(object->Lock()))
        return RESULT_FAIL;
    C3DBatch batch = {};
    bool hit = false;
    if (!Failed(object->GetBatchRecord(part, &batch)))
    {
        const uint32_t indexCount = object->GetIndexBuffer()->GetIndexCount();
        // Also a 64-bit sum, so it cannot wrap. With a first index of 6 and a count of 7 the end
        // is 13: triangles start at 6 and 9, and the spare index at 12 is left out.
        const uint64_t end = static_cast<uint64_t>(batch.m_nFirstIndex) + batch.m_nIndexCount;
        // Three at a time as a triangle list, never past the batch or the buffer.
        for (uint64_t i = batch.m_nFirstIndex; i + 2 < end && i + 2 < indexCount && !hit; i += 3)
        {
            uint32_t vertices[3];
            float corners[3][3];
            // An index that names no vertex ends the search as a miss; the triangles after it are
            // not tried.
            if (!TriangleCorners(object, math, batch, static_cast<uint32_t>(i), matrix, vertices, corners))
                break;
            float b1 = 0.0f;
            float b2 = 0.0f;
            // A result of 0 means that the ray misses the triangle; otherwise b1 and b2 are the
            // weights of the second and third corners at the hit.
            if (math->IntersectRayTriangle(origin, direction, corners[0], corners[1], corners[2], &b1, &b2) ==
                0.0f)
                continue;
            // Ends the loop, so the first triangle hit in index order decides the texture
            // coordinates, not the nearest one.
            hit = true;
            if (u != nullptr && v != nullptr)
            {
                // Blends the corners' coordinates by the weights: with corners (0,0), (1,0) and
                // (0,1), b1 = 0.25 and b2 = 0.5 give u = 0.25 and v = 0.5.
                const C3DVector2 t0 = object->GetVertexUV(vertices[0]);
                const C3DVector2 t1 = object->GetVertexUV(vertices[1]);
                const C3DVector2 t2 = object->GetVertexUV(vertices[2]);
                *u = t0.x + (t1.x - t0.x) * b1 + (t2.x - t0.x) * b2;
                *v = t0.y + (t1.y - t0.y) * b1 + (t2.y - t0.y) * b2;
            }
        }
    }
    object->Unlock(0);
    return hit ? RESULT_OK : RESULT_FAIL;
}
