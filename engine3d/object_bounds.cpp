// Bounds and the ray hit test, read through the object's own vertex getters. Vertex numbers from the
// batches are checked against the counts before any vertex is read.
#include "core/math3d.h"
#include "core/world_private.h"
#include "engine3d/object.h"
#include "engine3d/object_index.h"

#include <cfloat>

namespace
{
constexpr uint32_t NO_VERTEX = 0xFFFFFFFFu;

// The vertex number at an index position of a batch, or NO_VERTEX when either is out of range.
uint32_t BatchVertex(C3DObject* object, C3DObjectIndex* index, const C3DBatch* batch, uint64_t position)
{
    if (position >= index->GetIndexCount())
        return NO_VERTEX;
    const uint64_t vertex =
        static_cast<uint64_t>(object->GetIndex(static_cast<uint32_t>(position))) + batch->m_nFirstVertex;
    return vertex < object->GetVertexCount() ? static_cast<uint32_t>(vertex) : NO_VERTEX;
}

// Calls visit (vertex number) for every valid vertex of the subset, in index order.
template <typename Visit> void ForEachSubsetVertex(C3DObject* object, uint32_t subset, Visit visit)
{
    C3DObjectIndex* index = object->GetIndexBuffer();
    const C3DBatch* batch = SubsetBatch(index, subset);
    if (batch == nullptr)
        return;
    const uint64_t end = static_cast<uint64_t>(batch->m_nFirstIndex) + batch->m_nIndexCount;
    for (uint64_t position = batch->m_nFirstIndex; position < end; ++position)
    {
        const uint32_t vertex = BatchVertex(object, index, batch, position);
        if (vertex != NO_VERTEX)
            visit(vertex);
    }
}

// Calls visit (vertex number) for every vertex of the object when there is no subset, else for every
// valid vertex of the subset.
template <typename Visit> void ForEachVertex(C3DObject* object, const uint32_t* subset, Visit visit)
{
    if (subset != nullptr)
    {
        ForEachSubsetVertex(object, *subset, visit);
        return;
    }
    for (uint32_t vertex = 0; vertex < object->GetVertexCount(); ++vertex)
        visit(vertex);
}

// Running minimum and maximum of n components.
template <int N> struct Bounds
{
    float* m_pMin;
    float* m_pMax;
    bool m_bFirst;

    Bounds(float* minimum, float* maximum) : m_pMin(minimum), m_pMax(maximum), m_bFirst(true)
    {
        for (int i = 0; i < N; ++i)
        {
            m_pMin[i] = FLT_MAX;
            m_pMax[i] = -FLT_MAX;
        }
    }

    void Add(const float* value)
    {
        for (int i = 0; i < N; ++i)
        {
            if (m_bFirst || value[i] < m_pMin[i])
                m_pMin[i] = value[i];
            if (m_bFirst || value[i] > m_pMax[i])
                m_pMax[i] = value[i];
        }
        m_bFirst = false;
    }
};

// The box of the positions (of the whole object when there is no subset), its corners placed by the
// object's matrix when asked.
ResultCode PositionBounds(C3DObject* object, const uint32_t* subset, float* minimum, float* maximum,
                          uint8_t transform)
{
    Bounds<3> bounds(minimum, maximum);
    object->Lock();
    ForEachVertex(object, subset,
                  [&](uint32_t vertex)
                  {
                      const C3DVector3 position = object->GetVertexPosition(vertex);
                      const float value[3] = {position.x, position.y, position.z};
                      bounds.Add(value);
                  });
    if (transform)
    {
        C3DMath* math = object->m_pPrivate->m_p3DMath;
        const float corner0[3] = {minimum[0], minimum[1], minimum[2]};
        const float corner1[3] = {maximum[0], maximum[1], maximum[2]};
        math->Vec3TransformPoint(minimum, corner0, object->GetMatrix());
        math->Vec3TransformPoint(maximum, corner1, object->GetMatrix());
    }
    return object->Unlock(0);
}

// The bounds of one set of texture coordinates, read by the getter.
ResultCode UVBounds(C3DObject* object, const uint32_t* subset, float* minimum, float* maximum,
                    C3DVector2 (C3DObject::*get)(uint32_t))
{
    Bounds<2> bounds(minimum, maximum);
    object->Lock();
    ForEachVertex(object, subset,
                  [&](uint32_t vertex)
                  {
                      const C3DVector2 uv = (object->*get)(vertex);
                      const float value[2] = {uv.x, uv.y};
                      bounds.Add(value);
                  });
    return object->Unlock(0);
}
} // namespace

ResultCode C3DObject::GetBoundingBox(float* minimum, float* maximum, uint8_t transform)
{
    return PositionBounds(this, nullptr, minimum, maximum, transform);
}

ResultCode C3DObject::GetSubsetBoundingBox(uint32_t subset, float* minimum, float* maximum, uint8_t transform)
{
    return PositionBounds(this, &subset, minimum, maximum, transform);
}

ResultCode C3DObject::GetUVBounds(float* minimum, float* maximum)
{
    return UVBounds(this, nullptr, minimum, maximum, &C3DObject::GetVertexUV);
}

ResultCode C3DObject::GetSubsetUVBounds(uint32_t subset, float* minimum, float* maximum)
{
    return UVBounds(this, &subset, minimum, maximum, &C3DObject::GetVertexUV);
}

ResultCode C3DObject::GetUV2Bounds(float* minimum, float* maximum)
{
    return UVBounds(this, nullptr, minimum, maximum, &C3DObject::GetVertexUV2);
}

ResultCode C3DObject::GetSubsetUV2Bounds(uint32_t subset, float* minimum, float* maximum)
{
    return UVBounds(this, &subset, minimum, maximum, &C3DObject::GetVertexUV2);
}

namespace
{
// The ray test against one triangle given by vertex numbers, in the object's current placement.
float TestTriangle(C3DObject* object, C3DMath* math, const float* origin, const float* direction,
                   const uint32_t* vertices)
{
    float corners[3][3];
    for (int i = 0; i < 3; ++i)
    {
        const C3DVector3 position = object->GetVertexPosition(vertices[i]);
        const float local[3] = {position.x, position.y, position.z};
        math->Vec3TransformPoint(corners[i], local, object->GetMatrix());
    }
    return math->IntersectRayTriangle(origin, direction, corners[0], corners[1], corners[2], nullptr,
                                      nullptr);
}
} // namespace

float C3DObject::HitTest(const float* from, const float* through, uint32_t* cache)
{
    C3DMath* math = m_pPrivate->m_p3DMath;
    Lock();
    const float delta[3] = {through[0] - from[0], through[1] - from[1], through[2] - from[2]};
    float direction[3];
    math->Vec3Normalize(direction, delta);

    if (cache != nullptr && cache[0] != NO_VERTEX)
    {
        // A cache left by another mesh may name vertices this one lacks: a miss.
        if (cache[0] < m_nVertexCount && cache[1] < m_nVertexCount && cache[2] < m_nVertexCount)
        {
            const float result = TestTriangle(this, math, through, direction, cache);
            if (result < 0.0f)
            {
                Unlock(0);
                return result;
            }
        }
        cache[0] = NO_VERTEX;
    }

    float result = 0.0f;
    C3DObjectIndex* index = m_pIndex;
    for (uint32_t subset = 0; subset < m_nSubsetCount; ++subset)
    {
        const C3DBatch* batch = SubsetBatch(index, subset);
        if (batch == nullptr || batch->m_nPrimitiveType != PRIMITIVE_TRIANGLE_LIST)
            continue;
        const uint64_t end = static_cast<uint64_t>(batch->m_nFirstIndex) + batch->m_nIndexCount;
        for (uint64_t position = batch->m_nFirstIndex; position < end; position += 3)
        {
            uint32_t vertices[3];
            bool valid = true;
            for (int i = 0; i < 3; ++i)
            {
                vertices[i] = BatchVertex(this, index, batch, position + i);
                valid = valid && vertices[i] != NO_VERTEX;
            }
            if (!valid)
                continue;
            result = TestTriangle(this, math, through, direction, vertices);
            if (result < 0.0f)
            {
                if (cache != nullptr)
                {
                    cache[0] = vertices[0];
                    cache[1] = vertices[1];
                    cache[2] = vertices[2];
                }
                Unlock(0);
                return result;
            }
        }
    }
    Unlock(0);
    return result;
}
