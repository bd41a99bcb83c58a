/*
 * Turns a built object back into plain triangles so that tests can check its shape with vector
 * arithmetic. DrawnTriangles walks the subsets, reads the batch record of each and decodes its
 * strip, list or fan through the index buffer. The corners it returns are vertex numbers, which a
 * caller uses to fetch recorded vertices; PositionOf and NormalOf then lift those from float to
 * double for the vector operators.
 */
#pragma once
// Reading a built mesh back in the tests: the triangles its batches draw and small vector helpers.
#include "engine3d/object.h"
#include "tools/engine3d_recording/object_recording.h"

#include <cmath>
#include <cstdint>
#include <vector>

struct Vec3
{
    double x, y, z;
};

inline Vec3 operator-(const Vec3& a, const Vec3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator+(const Vec3& a, const Vec3& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
// Swapping a and b flips the sign, so the argument order decides which side counts as the front: x
// cross y gives +z.
inline Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline double Length(const Vec3& a)
{
    return std::sqrt(Dot(a, a));
}

inline Vec3 PositionOf(const C3DRecordingVertex& v)
{
    return {v.m_vPosition[0], v.m_vPosition[1], v.m_vPosition[2]};
}
inline Vec3 NormalOf(const C3DRecordingVertex& v)
{
    return {v.m_vNormal[0], v.m_vNormal[1], v.m_vNormal[2]};
}

struct MeshTriangle
{
    uint32_t m_aCorners[3];
    uint32_t m_nSubset;
};

// The triangles of every subset's batch as a renderer draws them: primitive count triangles, strips
// alternating their winding, fans around the batch's first index; corners are index + first vertex.
inline std::vector<MeshTriangle> DrawnTriangles(C3DObject* object)
{
    std::vector<MeshTriangle> triangles;
    for (uint32_t subset = 0; subset < object->GetSubsetCount(); ++subset)
    {
        C3DBatch batch{};
        // A subset without a readable batch adds nothing.
        if (Failed(object->GetBatchRecord(subset, &batch)))
            continue;
        const auto corner = [&](uint32_t position)
        { return object->GetIndex(position) + batch.m_nFirstVertex; };
        for (uint32_t t = 0; t < batch.m_nPrimitiveCount; ++t)
        {
            const uint32_t fi = batch.m_nFirstIndex;
            switch (batch.m_nPrimitiveType)
            {
            case PRIMITIVE_TRIANGLE_STRIP:
                // A strip's next triangle reuses two corners, which reverses the winding at odd t.
                // Swapping the first two puts it back: t = 1 gives positions fi + 2, fi + 1, fi +
                // 3.
                if (t % 2 == 0)
                    triangles.push_back({{corner(fi + t), corner(fi + t + 1), corner(fi + t + 2)}, subset});
                else
                    triangles.push_back({{corner(fi + t + 1), corner(fi + t), corner(fi + t + 2)}, subset});
                break;
            case PRIMITIVE_TRIANGLE_LIST:
                triangles.push_back(
                    {{corner(fi + 3 * t), corner(fi + 3 * t + 1), corner(fi + 3 * t + 2)}, subset});
                break;
            case PRIMITIVE_TRIANGLE_FAN:
                triangles.push_back({{corner(fi), corner(fi + t + 1), corner(fi + t + 2)}, subset});
                break;
            // Lines and other types have no triangles to give.
            default:
                break;
            }
        }
    }
    return triangles;
}
