// Vertex normals from the triangles of every batch: a running renormalised sum, or the mean of the
// unit face normals welded across vertices that share a position.
#include "core/math3d.h"
#include "core/world_private.h"
#include "engine3d/object_index.h"
#include "engine3d/object_private.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace
{
// Marks an entry of leader or size that has not been filled in yet. In size it stays for vertices
// that do not lead a group, and it is not read there.
constexpr uint32_t UNASSIGNED = 0xFFFFFFFFu;

// Calls visit (a, b, c) for every triangle of the batch in walk order: strips swap the first two corners
// of every second triangle, fans share the batch's first index. Triangles with a corner outside the index
// buffer or the vertices are skipped.
template <typename Visit> void ForEachTriangle(C3DObject* object, const C3DBatch& batch, Visit visit)
{
    const C3DObjectIndex* index = object->GetIndexBuffer();
    if (index == nullptr)
        return;
    // Positions are counted in 64 bits, so adding a batch's first index and its count cannot wrap
    // past the bounds tests.
    const uint64_t indexCount = index->GetIndexCount();
    const uint64_t first = batch.m_nFirstIndex;
    const auto corner = [&](uint64_t position, uint32_t* vertex)
    {
        if (position >= indexCount)
            return false;
        // Indices are relative to the batch: index 4 in a batch whose first vertex is 100 means
        // vertex 104.
        const uint64_t number =
            static_cast<uint64_t>(object->GetIndex(static_cast<uint32_t>(position))) + batch.m_nFirstVertex;
        if (number >= object->GetVertexCount())
            return false;
        *vertex = static_cast<uint32_t>(number);
        return true;
    };
    const auto triangle = [&](uint64_t p0, uint64_t p1, uint64_t p2)
    {
        uint32_t a, b, c;
        // One bad corner drops the whole triangle. A triangle that repeats a vertex is still
        // visited.
        if (corner(p0, &a) && corner(p1, &b) && corner(p2, &c))
            visit(a, b, c);
    };
    switch (batch.m_nPrimitiveType)
    {
    case PRIMITIVE_TRIANGLE_STRIP:
        // Strips are bounded by the primitive count. From first index 10 the positions are (10,
        // 11, 12), then (12, 11, 13), then (12, 13, 14); the swap keeps the facing the same along
        // the strip.
        for (uint64_t j = first; j < first + batch.m_nPrimitiveCount && j + 2 < indexCount; ++j)
        {
            if ((j - first) & 1)
                triangle(j + 1, j, j + 2);
            else
                triangle(j, j + 1, j + 2);
        }
        break;
    case PRIMITIVE_TRIANGLE_LIST:
        // Lists are bounded by the index count: 6 indices from position 0 give (0, 1, 2) and (3,
        // 4, 5).
        for (uint64_t j = first; j < first + batch.m_nIndexCount && j < indexCount; j += 3)
            triangle(j, j + 1, j + 2);
        break;
    case PRIMITIVE_TRIANGLE_FAN:
        // A fan of n indices has n - 2 triangles: 5 indices from position 0 give (0, 1, 2), (0, 2,
        // 3) and (0, 3, 4).
        for (uint64_t k = first + 1; k + 2 <= first + batch.m_nIndexCount && k + 1 < indexCount; ++k)
            triangle(first, k, k + 1);
        break;
    default:
        break;
    }
}

// Must name the same types as the switch in ForEachTriangle; ComputeSmoothNormals uses it to skip
// the other batches, their welding included.
bool HasTriangles(uint32_t primitiveType)
{
    return primitiveType == PRIMITIVE_TRIANGLE_STRIP || primitiveType == PRIMITIVE_TRIANGLE_LIST ||
           primitiveType == PRIMITIVE_TRIANGLE_FAN;
}

// A NaN compares false with everything, which would break the ordering that std::sort relies on,
// so such positions are kept out of the sort.
bool IsNaN(const C3DVector3& v)
{
    return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z);
}

// Position order in which equal positions are equivalent (-0 and +0 included); ties by vertex number.
struct PositionOrder
{
    const C3DVector3* m_pPositions;
    bool operator()(uint32_t a, uint32_t b) const
    {
        const C3DVector3& p = m_pPositions[a];
        const C3DVector3& q = m_pPositions[b];
        if (p.x != q.x)
            return p.x < q.x;
        if (p.y != q.y)
            return p.y < q.y;
        if (p.z != q.z)
            return p.z < q.z;
        // The tie-break puts the lowest vertex number first in its group, and WeldNormals depends
        // on that vertex being the leader.
        return a < b;
    }
};
} // namespace

C3DVector3 C3DObjectPrivate::FaceNormal(uint32_t a, uint32_t b, uint32_t c)
{
    const C3DVector3 pa = GetVertexPosition(a);
    const C3DVector3 pb = GetVertexPosition(b);
    const C3DVector3 pc = GetVertexPosition(c);
    // Both edges point towards a; the two reversed signs cancel in the cross product. Swapping two
    // corners flips the normal, so the walk order decides which side it faces.
    const float ab[3] = {pa.x - pb.x, pa.y - pb.y, pa.z - pb.z};
    const float ac[3] = {pa.x - pc.x, pa.y - pc.y, pa.z - pc.z};
    float cross[3];
    float normal[3];
    C3DMath* math = m_pPrivate->m_p3DMath;
    math->Vec3Normalize(normal, math->Vec3Cross(cross, ab, ac));
    return C3DVector3{normal[0], normal[1], normal[2]};
}

void C3DObjectPrivate::AddFaceNormal(uint32_t a, uint32_t b, uint32_t c)
{
    const C3DVector3 face = FaceNormal(a, b, c);
    // The sum is brought back to unit length after each face, so later faces weigh more. Faces
    // (0,0,1), (1,0,0), (1,0,0) end near (0.92, 0, 0.38), where a plain sum would give (0.89, 0,
    // 0.45).
    for (uint32_t vertex : {a, b, c})
    {
        const C3DVector3 old = GetVertexNormal(vertex);
        const float sum[3] = {old.x + face.x, old.y + face.y, old.z + face.z};
        float normal[3];
        m_pPrivate->m_p3DMath->Vec3Normalize(normal, sum);
        SetVertexNormal(vertex, normal[0], normal[1], normal[2]);
    }
}

void C3DObjectPrivate::AddWeightedFaceNormal(uint32_t a, uint32_t b, uint32_t c, float weightA, float weightB,
                                             float weightC)
{
    const C3DVector3 face = FaceNormal(a, b, c);
    const uint32_t vertices[3] = {a, b, c};
    const double weights[3] = {weightA, weightB, weightC};
    for (int k = 0; k < 3; ++k)
    {
        // Nothing is normalised here, so that weights of 1/n add up to a true mean; the caller
        // normalises once all faces are in. The normal is read again for each corner, so a
        // repeated vertex receives both shares.
        const C3DVector3 old = GetVertexNormal(vertices[k]);
        SetVertexNormal(vertices[k], static_cast<float>(old.x + face.x * weights[k]),
                        static_cast<float>(old.y + face.y * weights[k]),
                        static_cast<float>(old.z + face.z * weights[k]));
    }
}

void C3DObjectPrivate::NormalizeVertexNormal(uint32_t vertex)
{
    const C3DVector3 old = GetVertexNormal(vertex);
    const float v[3] = {old.x, old.y, old.z};
    float normal[3];
    m_pPrivate->m_p3DMath->Vec3Normalize(normal, v);
    SetVertexNormal(vertex, normal[0], normal[1], normal[2]);
}

ResultCode C3DObjectPrivate::ComputeNormals()
{
    // The faces are added to what is stored, so old normals must be cleared first. A vertex that
    // no triangle uses ends with a zero normal.
    for (uint32_t vertex = 0; vertex < m_nVertexCount; ++vertex)
        SetVertexNormal(vertex, 0.0f, 0.0f, 0.0f);
    if (m_pIndex == nullptr)
        return RESULT_OK;
    // Sums carry over between batches: a vertex used by two of them gathers faces from both.
    for (uint32_t subset = 0; subset < m_nSubsetCount; ++subset)
    {
        const C3DBatch* batch = m_pIndex->GetBatchAddress(subset);
        if (batch != nullptr)
            ForEachTriangle(this, *batch,
                            [this](uint32_t a, uint32_t b, uint32_t c) { AddFaceNormal(a, b, c); });
    }
    return RESULT_OK;
}

ResultCode C3DObjectPrivate::ComputeSmoothNormals()
{
    for (uint32_t vertex = 0; vertex < m_nVertexCount; ++vertex)
        SetVertexNormal(vertex, 0.0f, 0.0f, 0.0f);
    if (m_pIndex == nullptr || m_nVertexCount == 0)
        return RESULT_OK;
    // Triangles per vertex of the current batch; put back to zero after each batch.
    std::unique_ptr<uint32_t[]> counts(new (std::nothrow) uint32_t[m_nVertexCount]());
    // The normals are already zero at this point, so a failed allocation loses the previous ones.
    if (!counts)
        return RESULT_FAIL;
    for (uint32_t subset = 0; subset < m_nSubsetCount; ++subset)
    {
        const C3DBatch* batch = m_pIndex->GetBatchAddress(subset);
        if (batch == nullptr || !HasTriangles(batch->m_nPrimitiveType))
            continue;
        // The count needs a full pass of its own, because the weights in the next pass depend on
        // the final numbers.
        ForEachTriangle(this, *batch,
                        [&](uint32_t a, uint32_t b, uint32_t c)
                        {
                            ++counts[a];
                            ++counts[b];
                            ++counts[c];
                        });
        ForEachTriangle(this, *batch,
                        [&](uint32_t a, uint32_t b, uint32_t c)
                        {
                            // A vertex in 4 triangles takes a quarter of each face normal. The
                            // walk is the same as before, so a corner seen here has a count of at
                            // least 1.
                            AddWeightedFaceNormal(a, b, c, static_cast<float>(1.0 / counts[a]),
                                                  static_cast<float>(1.0 / counts[b]),
                                                  static_cast<float>(1.0 / counts[c]));
                        });
        // Normalised before welding, so that each vertex has equal say in its group however many
        // triangles it has. A shared vertex is normalised more than once, which changes nothing
        // but rounding.
        ForEachTriangle(this, *batch,
                        [&](uint32_t a, uint32_t b, uint32_t c)
                        {
                            NormalizeVertexNormal(a);
                            NormalizeVertexNormal(b);
                            NormalizeVertexNormal(c);
                        });
        WeldNormals(batch);
        // Walking the triangles again clears just the entries this batch touched, instead of the
        // whole array for each batch.
        ForEachTriangle(this, *batch,
                        [&](uint32_t a, uint32_t b, uint32_t c) { counts[a] = counts[b] = counts[c] = 0; });
    }
    return RESULT_OK;
}

void C3DObjectPrivate::WeldNormals(const C3DBatch* batch)
{
    if (batch == nullptr || batch->m_nFirstVertex >= m_nVertexCount)
        return;
    const uint32_t first = batch->m_nFirstVertex;
    // Cut to the vertices that exist: first vertex 90 with 20 vertices in an object of 100 leaves
    // 10.
    const uint32_t count = static_cast<uint32_t>(
        std::min<uint64_t>(batch->m_nVertexCount, static_cast<uint64_t>(m_nVertexCount) - first));
    if (count < 2)
        return;

    // Groups of equal positions, found by sorting (the same groups as comparing every pair). A position
    // with a NaN equals nothing and stays alone.
    std::unique_ptr<C3DVector3[]> positions(new (std::nothrow) C3DVector3[count]);
    std::unique_ptr<uint32_t[]> order(new (std::nothrow) uint32_t[count]);
    std::unique_ptr<uint32_t[]> leader(new (std::nothrow) uint32_t[count]);
    std::unique_ptr<uint32_t[]> size(new (std::nothrow) uint32_t[count]);
    // Without memory the normals stay as they are, unwelded, and the caller is not told.
    if (!positions || !order || !leader || !size)
        return;
    uint32_t sortable = 0;
    for (uint32_t k = 0; k < count; ++k)
    {
        positions[k] = GetVertexPosition(first + k);
        leader[k] = UNASSIGNED;
        size[k] = UNASSIGNED;
        if (IsNaN(positions[k]))
        {
            // A group of one, so the passes below leave its normal alone.
            leader[k] = k;
            size[k] = 1;
        }
        else
        {
            order[sortable++] = k;
        }
    }
    std::sort(order.get(), order.get() + sortable, PositionOrder{positions.get()});
    // Equal positions are now neighbours, and each run is one group. If vertices 0 and 4 coincide,
    // both get leader 0 and size[0] becomes 2.
    for (uint32_t start = 0; start < sortable;)
    {
        const uint32_t head = order[start];
        uint32_t end = start + 1;
        const C3DVector3& p = positions[head];
        while (end < sortable && positions[order[end]].x == p.x && positions[order[end]].y == p.y &&
               positions[order[end]].z == p.z)
            ++end;
        for (uint32_t k = start; k < end; ++k)
            leader[order[k]] = head;
        size[head] = end - start;
        start = end;
    }

    // Each leader (the lowest vertex of its group) becomes the mean of its group's normals...
    for (uint32_t k = 0; k < count; ++k)
    {
        // Going upwards matters: a leader has the lowest number in its group, so its own normal is
        // scaled before any member adds a share to it. In a group of 4, each normal enters with
        // factor 0.25.
        const uint32_t head = leader[k];
        const double factor = 1.0 / size[head];
        if (head == k)
        {
            // A vertex that shares its position with no other keeps its normal without a rewrite.
            if (size[k] > 1)
            {
                const C3DVector3 n = GetVertexNormal(first + k);
                SetVertexNormal(first + k, static_cast<float>(n.x * factor), static_cast<float>(n.y * factor),
                                static_cast<float>(n.z * factor));
            }
            continue;
        }
        const C3DVector3 n = GetVertexNormal(first + k);
        const C3DVector3 sum = GetVertexNormal(first + head);
        SetVertexNormal(first + head, static_cast<float>(sum.x + n.x * factor),
                        static_cast<float>(sum.y + n.y * factor), static_cast<float>(sum.z + n.z * factor));
    }
    // ... normalised, and handed to the members.
    for (uint32_t k = 0; k < count; ++k)
    {
        // The same upward order ensures that a leader is normalised before its members copy it.
        const uint32_t head = leader[k];
        if (head == k)
        {
            if (size[k] > 1)
                NormalizeVertexNormal(first + k);
            continue;
        }
        const C3DVector3 n = GetVertexNormal(first + head);
        SetVertexNormal(first + k, n.x, n.y, n.z);
    }
}
