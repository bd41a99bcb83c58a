/*
 * Builds shadow volumes on the CPU as plain triangle lists, one volume per caster record. Create
 * makes the records, SetCaster then binds an object and allocates its point arrays, and
 * BuildVolume refills those arrays for the current light and matrix. Within BuildVolume, lit
 * triangles yield silhouette edges, each edge is extruded and clamped to the caster's box, and the
 * results become side quads and caps. Release must run before destruction, since the destructor
 * frees only the records. Objects and matrices are borrowed pointers and must outlive their use
 * here.
 */
#include "engine3d/stencil_shadow.h"

#include "core/math3d.h"
#include "core/param.h"
#include "core/world_private.h"
#include "engine3d/object.h"

#include <cfloat>
#include <cstring>
#include <new>
#include <vector>

C3DStencilShadow::C3DStencilShadow(CWorldPrivate* privateBlock)
    : m_pPrivate(privateBlock), m_nValue(0), m_mMatrix{}, m_bShowConstruct(0), m_pCasters(nullptr),
      m_nCasterCount(0)
{
}

C3DStencilShadow::~C3DStencilShadow()
{
    delete[] m_pCasters;
}

// The zero capacity matters as much as the null pointers: AddPoint then refuses each point before
// touching an array.
void C3DStencilShadow::FreePoints(C3DShadowCaster* caster)
{
    delete[] caster->m_pSidePoints;
    delete[] caster->m_pCapPoints;
    caster->m_pSidePoints = nullptr;
    caster->m_pCapPoints = nullptr;
    caster->m_nCapacity = 0;
    caster->m_nSideCount = 0;
    caster->m_nCapCount = 0;
}

namespace
{
// Fresh records hold indeterminate pointers, so they are overwritten here, not passed to
// FreePoints, which would delete garbage. The extreme bounds make the box unlimited until
// SetCaster supplies one.
void ResetCaster(C3DShadowCaster* caster)
{
    caster->m_pObject = nullptr;
    caster->m_pMatrix = nullptr;
    for (int i = 0; i < 3; ++i)
    {
        caster->m_vUpper[i] = FLT_MAX;
        caster->m_vLower[i] = -FLT_MAX;
    }
    caster->m_pSidePoints = nullptr;
    caster->m_nCapacity = 0;
    caster->m_nSideCount = 0;
    caster->m_pCapPoints = nullptr;
    caster->m_nCapCount = 0;
}
} // namespace

ResultCode C3DStencilShadow::Create(uint32_t casterCount, uint32_t value)
{
    // Point arrays are reachable only through the records, so they go first. The count drops to 0
    // before the allocation, so that after a failure GetCaster answers null for every index.
    Release();
    delete[] m_pCasters;
    m_nCasterCount = 0;
    m_pCasters = new (std::nothrow) C3DShadowCaster[casterCount];
    if (m_pCasters == nullptr)
        return RESULT_FAIL;
    m_nCasterCount = casterCount;
    m_bShowConstruct = 0;
    if (m_pPrivate->m_pParamWorld != nullptr)
        m_bShowConstruct =
            m_pPrivate->m_pParamWorld->GetBool(u"STENCIL_SHADOW", u"SHOW_CONSTRUCT", 0) ? 1 : 0;
    m_nValue = value;
    m_pPrivate->m_p3DMath->MatrixIdentity(m_mMatrix);
    for (uint32_t caster = 0; caster < casterCount; ++caster)
        ResetCaster(&m_pCasters[caster]);
    return RESULT_OK;
}

ResultCode C3DStencilShadow::Release()
{
    // The records keep their object, matrix and box, but with capacity 0 a later BuildVolume
    // stores no points until SetCaster allocates again.
    for (uint32_t caster = 0; caster < m_nCasterCount; ++caster)
        FreePoints(&m_pCasters[caster]);
    return RESULT_OK;
}

ResultCode C3DStencilShadow::SetCaster(uint32_t caster, C3DObject* object, float* matrix, const float* upper,
                                       const float* lower)
{
    C3DShadowCaster* record = GetCaster(caster);
    if (record == nullptr)
        return RESULT_FAIL;
    FreePoints(record);
    record->m_pObject = object;
    // Only the pointer is kept, so BuildVolume sees later changes to the matrix; the bounds below
    // are copied.
    record->m_pMatrix = matrix;
    for (int i = 0; i < 3; ++i)
    {
        record->m_vUpper[i] = upper[i];
        record->m_vLower[i] = lower[i];
    }
    if (object == nullptr)
        return RESULT_OK;
    // Room for 200 points per vertex in each array: 24 vertices give 4800 points, or 14400 floats.
    // The 64-bit product cannot wrap, and the limit keeps three times the capacity within 32 bits.
    const uint64_t capacity = 200ull * object->GetVertexCount();
    if (capacity > 0xFFFFFFFFull / 3)
        return RESULT_FAIL;
    record->m_pSidePoints = new (std::nothrow) float[3 * capacity];
    record->m_pCapPoints = new (std::nothrow) float[3 * capacity];
    if (record->m_pSidePoints == nullptr || record->m_pCapPoints == nullptr)
    {
        // One of the two allocations may have succeeded; FreePoints deletes it and accepts the
        // null one.
        FreePoints(record);
        return RESULT_FAIL;
    }
    record->m_nCapacity = static_cast<uint32_t>(capacity);
    return RESULT_OK;
}

namespace
{
struct CEdge
{
    uint32_t m_nA;
    uint32_t m_nB;
};

// A silhouette edge's ends near the caster (clamped) and pushed away from the light.
struct CExtrudedEdge
{
    float m_vA[3];
    float m_vB[3];
    float m_vFarA[3];
    float m_vFarB[3];
};

// An edge met a second time (in either direction) is shared by two lit triangles and goes; what stays
// are the silhouette edges.
void AddEdge(std::vector<CEdge>* edges, uint32_t a, uint32_t b)
{
    // Triangles 0 1 2 and 2 1 3 share edge 1-2: the second visit removes it, leaving 0-1, 2-0, 1-3
    // and 3-2. Matching goes by index, so vertices duplicated at one position do not cancel.
    // Removal moves the last edge into the gap, as order does not matter.
    for (size_t i = 0; i < edges->size(); ++i)
    {
        const CEdge& edge = (*edges)[i];
        if ((edge.m_nA == a && edge.m_nB == b) || (edge.m_nA == b && edge.m_nB == a))
        {
            (*edges)[i] = edges->back();
            edges->pop_back();
            return;
        }
    }
    edges->push_back(CEdge{a, b});
}

// Appends one point while the array has room.
void AddPoint(float* points, uint32_t capacity, uint32_t* count, const float* point)
{
    // Points past the capacity are dropped silently; the count never exceeds it.
    if (*count >= capacity)
        return;
    float* at = points + 3 * static_cast<size_t>(*count);
    at[0] = point[0];
    at[1] = point[1];
    at[2] = point[2];
    ++*count;
}
} // namespace

void C3DStencilShadow::TransformedPosition(C3DObject* object, uint32_t vertex, const float* matrix,
                                           float* out) const
{
    const C3DVector3 position = object->GetVertexPosition(vertex);
    const float in[3] = {position.x, position.y, position.z};
    m_pPrivate->m_p3DMath->Vec3TransformPoint(out, in, matrix);
}

bool C3DStencilShadow::FacesLight(C3DObject* object, uint32_t a, uint32_t b, uint32_t c,
                                  const float* light) const
{
    C3DMath* math = m_pPrivate->m_p3DMath;
    float p0[3];
    float p1[3];
    float p2[3];
    // BuildVolume has already installed the caster's matrix, if it has one, so GetMatrix gives the
    // caster's placement here.
    TransformedPosition(object, a, object->GetMatrix(), p0);
    TransformedPosition(object, b, object->GetMatrix(), p1);
    TransformedPosition(object, c, object->GetMatrix(), p2);
    const float u[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    const float v[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
    float normal[3];
    // The winding a, b, c decides the normal's side. A degenerate triangle has a zero normal and
    // counts as lit, because the test includes 0.
    math->Vec3Cross(normal, u, v);
    return math->Vec3Dot(normal, light) >= 0.0f;
}

ResultCode C3DStencilShadow::BuildVolume(uint32_t caster)
{
    C3DShadowCaster* record = GetCaster(caster);
    if (record == nullptr)
        return RESULT_FAIL;
    C3DObject* object = record->m_pObject;
    if (object == nullptr)
        return RESULT_OK;
    C3DMath* math = m_pPrivate->m_p3DMath;
    record->m_nSideCount = 0;
    record->m_nCapCount = 0;

    float matrix[16];
    if (record->m_pMatrix != nullptr)
        std::memcpy(matrix, record->m_pMatrix, sizeof(matrix));
    else
        math->MatrixIdentity(matrix);
    const LightRecord& firstLight = m_pPrivate->m_aLights[0];
    // The light's position serves as a direction from the origin, both for the facing test and for
    // the extrusion, so its length also scales how far edges are pushed.
    const float light[3] = {firstLight.m_fPosX, firstLight.m_fPosY, firstLight.m_fPosZ};

    // The caster's matrix is the object's current one only while the volume is built.
    float* previous = object->GetMatrix();
    if (record->m_pMatrix != nullptr)
        object->SetMatrixPointer(record->m_pMatrix);
    // Positions and indices are read between Lock and Unlock. The loop leaves a subset only by
    // continue, so both the unlock and the matrix restore below are reached; an added early return
    // would have to do them too.
    object->Lock();
    std::vector<CEdge> edges;
    std::vector<CExtrudedEdge> quads;
    for (uint32_t subset = 0; subset < object->GetSubsetCount(); ++subset)
    {
        C3DBatch own = {};
        C3DBatch batch = {};
        // The subset's own record supplies only the id; the record found under that id supplies
        // the geometry.
        if (Failed(object->GetBatchRecord(subset, &own)) || Failed(object->GetBatchRecord(own.m_nId, &batch)))
            continue;
        const auto vertexAt = [&](uint32_t position)
        { return object->GetIndex(batch.m_nFirstIndex + position) + batch.m_nFirstVertex; };
        // Edges cancel only within one subset, so each subset gets a closed volume of its own,
        // while the point counts run on across subsets.
        edges.clear();
        edges.reserve(3 * static_cast<size_t>(batch.m_nPrimitiveCount));
        if (batch.m_nPrimitiveType == PRIMITIVE_TRIANGLE_LIST)
        {
            for (uint32_t t = 0; t < batch.m_nPrimitiveCount; ++t)
            {
                const uint32_t a = vertexAt(3 * t);
                const uint32_t b = vertexAt(3 * t + 1);
                const uint32_t c = vertexAt(3 * t + 2);
                if (FacesLight(object, a, b, c, light))
                {
                    AddEdge(&edges, a, b);
                    AddEdge(&edges, b, c);
                    AddEdge(&edges, c, a);
                }
            }
        }
        else if (batch.m_nPrimitiveType == PRIMITIVE_TRIANGLE_FAN)
        {
            // Every triangle of the fan, from the batch's own first index: only rim edges count.
            const uint32_t centre = vertexAt(0);
            // A fan of n triangles uses n + 2 indices: for 4 triangles the last rim edge joins
            // positions 4 and 5.
            for (uint32_t i = 1; i <= batch.m_nPrimitiveCount; ++i)
            {
                const uint32_t a = vertexAt(i);
                const uint32_t b = vertexAt(i + 1);
                if (FacesLight(object, centre, a, b, light))
                    AddEdge(&edges, a, b);
            }
        }
        // Unlit subsets and other primitive types end here, which also keeps the division below
        // from dividing by zero.
        if (edges.empty())
            continue;

        // Every edge adds two ends, so the weight 1 / (2n) makes each centre the mean of the
        // clamped ends; 4 edges give 0.125.
        const float f = 1.0f / (2.0f * static_cast<float>(edges.size()));
        float nearCentre[3] = {0.0f, 0.0f, 0.0f};
        float farCentre[3] = {0.0f, 0.0f, 0.0f};
        const auto extrude = [&](const CEdge& edge, float* pa, float* pb, float* ea, float* eb)
        {
            TransformedPosition(object, edge.m_nA, matrix, pa);
            TransformedPosition(object, edge.m_nB, matrix, pb);
            for (int i = 0; i < 3; ++i)
            {
                // The far ends must be taken before the near ends are clamped. With light (0, 5,
                // 0), the point (1, 2, 3) goes to (1, -48, 3), and a box bottom at y = 0 then
                // lifts it to (1, 0, 3).
                ea[i] = pa[i] - 10.0f * light[i];
                eb[i] = pb[i] - 10.0f * light[i];
            }
            math->Vec3Clamp(pa, record->m_vUpper, record->m_vLower);
            math->Vec3Clamp(pb, record->m_vUpper, record->m_vLower);
            math->Vec3Clamp(ea, record->m_vUpper, record->m_vLower);
            math->Vec3Clamp(eb, record->m_vUpper, record->m_vLower);
        };
        quads.resize(edges.size());
        for (size_t k = 0; k < edges.size(); ++k)
        {
            // An edge keeps the direction it had in its lit triangle, and the winding of sides and
            // caps relies on that. Each edge asks for six side points and six cap points.
            CExtrudedEdge& q = quads[k];
            extrude(edges[k], q.m_vA, q.m_vB, q.m_vFarA, q.m_vFarB);
            for (int i = 0; i < 3; ++i)
            {
                nearCentre[i] += f * (q.m_vA[i] + q.m_vB[i]);
                farCentre[i] += f * (q.m_vFarA[i] + q.m_vFarB[i]);
            }
            // The quad Pb, Pa, Ea, Eb faces out of the volume, as the caps do: the two passes then count
            // entering and leaving faces with opposite signs.
            for (const float* point : {q.m_vB, q.m_vA, q.m_vFarA, q.m_vB, q.m_vFarA, q.m_vFarB})
                AddPoint(record->m_pSidePoints, record->m_nCapacity, &record->m_nSideCount, point);
        }
        // The caps close on the centres, known once every edge is in.
        for (const CExtrudedEdge& q : quads)
        {
            // The near cap faces the light, the far cap away from it.
            const float* const cap[6] = {nearCentre, q.m_vA, q.m_vB, farCentre, q.m_vFarB, q.m_vFarA};
            for (const float* point : cap)
                AddPoint(record->m_pCapPoints, record->m_nCapacity, &record->m_nCapCount, point);
        }
    }
    object->Unlock(0);
    // Restored even when no caster matrix was installed; the pointer is then simply set to itself.
    object->SetMatrixPointer(previous);
    return RESULT_OK;
}

ResultCode C3DStencilShadow::Render(uint32_t)
{
    return RESULT_OK;
}
