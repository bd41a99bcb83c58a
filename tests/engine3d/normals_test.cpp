// Vertex normals from the batches' triangles: the running sum and the welded mean, on small meshes.
#include "engine3d/engine.h"
#include "tests/engine3d/engine_test_helpers.h"
#include "tests/engine3d/shape_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Small meshes are written into a recording object, their normals are computed, and each vertex is
// compared with a normal worked out by hand. Build fills the object between Lock and Unlock from a
// Mesh, whose batches use the layout below. The table test calls ComputeNormals or
// ComputeSmoothNormals directly under a lock. The last test instead asks for the computation
// through bits given to CreateObject and lets Unlock carry it out.
struct Batch
{
    uint32_t m_nFirstVertex;
    uint32_t m_nVertexCount;
    uint32_t m_nFirstIndex;
    uint32_t m_nIndexCount;
    uint32_t m_nPrimitiveCount;
    uint32_t m_nType;
};

// The indices of a batch count from that batch's first vertex, not from the start of the
// positions.
struct Mesh
{
    std::vector<Vec3> m_aPositions;
    std::vector<uint32_t> m_aIndices;
    std::vector<Batch> m_aBatches;
};

Mesh OneBatch(std::vector<Vec3> positions, std::vector<uint32_t> indices, uint32_t type, uint32_t primitives)
{
    // The sizes are taken before the vectors are moved into the mesh, since afterwards the
    // arguments no longer hold the data.
    const uint32_t vertices = static_cast<uint32_t>(positions.size());
    const uint32_t count = static_cast<uint32_t>(indices.size());
    return Mesh{std::move(positions), std::move(indices), {{0, vertices, 0, count, primitives, type}}};
}

// Owns the recording world whose engine creates the objects, so the world outlives the pointers
// used in a test.
class NormalsTest : public ::testing::Test
{
protected:
    // A lit object holding the mesh, every normal first (0, 1, 0).
    C3DObjectRecording* Build(const Mesh& mesh)
    {
        C3DObjectRecording* object = static_cast<C3DObjectRecording*>(m_World.Engine()->CreateObject(0x2, 0));
        const uint32_t batches = static_cast<uint32_t>(mesh.m_aBatches.size());
        // A failed Create is passed on as null, which the caller asserts against.
        if (Failed(object->Create(batches, static_cast<uint32_t>(mesh.m_aPositions.size()),
                                  static_cast<uint32_t>(mesh.m_aIndices.size()))))
            return nullptr;
        object->Lock();
        for (uint32_t k = 0; k < mesh.m_aPositions.size(); ++k)
        {
            const Vec3& p = mesh.m_aPositions[k];
            // The starting normal (0, 1, 0) differs from most of the expected results, so a normal
            // that was never cleared or computed stands out.
            object->SetVertex(k, static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z), 0,
                              0, 0, 0, 1, 0, 0);
        }
        for (uint32_t k = 0; k < mesh.m_aIndices.size(); ++k)
            object->SetIndex(k, mesh.m_aIndices[k]);
        for (uint32_t s = 0; s < batches; ++s)
        {
            const Batch& b = mesh.m_aBatches[s];
            object->SetBatch(s, b.m_nFirstVertex, b.m_nVertexCount, b.m_nFirstIndex, b.m_nIndexCount,
                             b.m_nPrimitiveCount, b.m_nType, CULL_CCW, -1);
        }
        // The argument is 0 here and the tests call the computation themselves. The request test
        // below passes 1.
        object->Unlock(0);
        return object;
    }

    CRecordingWorld m_World;
};

TEST_F(NormalsTest, PlainAndSmoothedNormalsOfSmallMeshes)
{
    // This is the component of a unit vector halfway between two axes: (0, 0, 1) + (1, 0, 0)
    // scaled to length 1 is (r, 0, r).
    const double r = std::sqrt(0.5);
    const Vec3 Z{0, 0, 0};
    struct Case
    {
        std::string m_szName;
        Mesh m_Mesh;
        // The plain sum is scaled to length 1 after each triangle. For faces +z, +x, +x the vertex
        // goes from (0, 0, 1) to (0.707, 0, 0.707), then to (1.707, 0, 0.707), which scales to
        // (0.924, 0, 0.383). Up to two triangles it agrees with the mean, so only a third one
        // shows the difference.
        std::vector<Vec3> m_aPlain;
        // The smoothed normal adds the face normals first and scales once: the same three faces
        // give (2, 0, 1) / 2.236 = (0.894, 0, 0.447). Vertices at one position within a batch
        // share their faces, so +x and +y meet as (r, r, 0).
        std::vector<Vec3> m_aSmooth;
    };
    // In the flat strip, the second triangle taken as 1, 2, 3 would face +z and cancel the first
    // at the shared vertices. In the damaged batch only the first triangle counts: the second uses
    // index 7 of 3 vertices, and later ones run past the 4 indices. Three corners on a line have a
    // zero cross product, and that zero must not be divided by its length.
    const std::vector<Case> cases = {
        {"one list triangle",
         OneBatch({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}, PRIMITIVE_TRIANGLE_LIST, 1),
         {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}},
         {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}},
        // The exchanged corners of the second strip triangle keep the winding.
        {"flat strip quad",
         OneBatch({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}, {0, 1, 2, 3}, PRIMITIVE_TRIANGLE_STRIP, 2),
         {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}},
         {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}}},
        // Every fan triangle shares the first index: 4 indices, 2 triangles.
        {"bent fan",
         OneBatch({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 1, 2, 3}, PRIMITIVE_TRIANGLE_FAN, 2),
         {{r, 0, r}, {0, 0, 1}, {r, 0, r}, {1, 0, 0}},
         {{r, 0, r}, {0, 0, 1}, {r, 0, r}, {1, 0, 0}}},
        // Vertex 0 in three triangles facing +z, +x, +x: the running sum favours the later ones.
        {"running sum against mean",
         OneBatch({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 0, 2}, {0, 3, 0}, {0, 0, 3}},
                  {0, 1, 2, 0, 3, 4, 0, 5, 6}, PRIMITIVE_TRIANGLE_LIST, 3),
         {{0.92388, 0, 0.38268}, {0, 0, 1}, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}},
         {{0.89443, 0, 0.44721}, {0, 0, 1}, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}}},
        // Vertices 0 and 3 share a position: smoothing welds them.
        {"weld of a shared position",
         OneBatch({{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, {0, 0, 2}, {1, 0, 0}}, {0, 1, 2, 3, 4, 5},
                  PRIMITIVE_TRIANGLE_LIST, 2),
         {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}},
         {{r, r, 0}, {1, 0, 0}, {1, 0, 0}, {r, r, 0}, {0, 1, 0}, {0, 1, 0}}},
        // The second batch's indices count from its first vertex; equal positions in different batches'
        // ranges are not welded.
        {"two batches",
         Mesh{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}},
              {0, 1, 2, 0, 1, 2},
              {{0, 3, 0, 3, 1, PRIMITIVE_TRIANGLE_LIST}, {3, 3, 3, 3, 1, PRIMITIVE_TRIANGLE_LIST}}},
         {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}},
         {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}}},
        // A degenerate triangle adds nothing; an unused vertex keeps the zero normal.
        {"degenerate triangle and unused vertex",
         OneBatch({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {5, 5, 5}}, {0, 1, 2}, PRIMITIVE_TRIANGLE_LIST, 1),
         {Z, Z, Z, Z},
         {Z, Z, Z, Z}},
        {"lines have no faces",
         OneBatch({{0, 0, 0}, {1, 0, 0}}, {0, 1}, PRIMITIVE_LINE_LIST, 1),
         {Z, Z},
         {Z, Z}},
        // Positions past the index buffer and corners past the vertices are skipped.
        {"damaged batch",
         Mesh{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2, 7}, {{0, 3, 0, 4, 9, PRIMITIVE_TRIANGLE_STRIP}}},
         {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}},
         {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}},
    };
    for (const Case& c : cases)
    {
        for (bool smooth : {false, true})
        {
            SCOPED_TRACE(c.m_szName + (smooth ? " smoothed" : " plain"));
            // Each mode gets a fresh object, so the smoothed pass does not start from the plain
            // pass's normals.
            C3DObjectRecording* object = Build(c.m_Mesh);
            ASSERT_NE(object, nullptr);
            object->Lock();
            if (smooth)
                object->ComputeSmoothNormals();
            else
                object->ComputeNormals();
            object->Unlock(0);
            // This must hold for the damaged batch as well, whose last index lies beyond the
            // vertices.
            EXPECT_EQ(object->m_nBadVertexCount, 0u);
            const std::vector<Vec3>& expected = smooth ? c.m_aSmooth : c.m_aPlain;
            for (size_t k = 0; k < expected.size(); ++k)
            {
                const Vec3 n = NormalOf(object->m_aVertices[k]);
                // The expected values are written with five decimals, so the tolerance has to be
                // wider than their rounding.
                EXPECT_NEAR(n.x, expected[k].x, 1e-4) << "vertex " << k;
                EXPECT_NEAR(n.y, expected[k].y, 1e-4) << "vertex " << k;
                EXPECT_NEAR(n.z, expected[k].z, 1e-4) << "vertex " << k;
            }
            m_World.Engine()->ReleaseObject(object);
        }
    }
}

TEST_F(NormalsTest, UnlockWithARequestComputesRealNormals)
{
    // Each of the two request bits is tried by itself.
    for (uint32_t request : {0x2000u, 0x4000u})
    {
        C3DObjectRecording* object =
            static_cast<C3DObjectRecording*>(m_World.Engine()->CreateObject(0x2 | request, 0));
        ASSERT_EQ(object->Create(1, 3, 3), RESULT_OK);
        object->Lock();
        // The normals are given as zero, so a length of 1 afterwards can only come from the
        // computation.
        object->SetVertex(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        object->SetVertex(1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        object->SetVertex(2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0);
        // The indices become 0, 1, 2, and the batch below uses them as one triangle.
        object->SetSequentialIndices();
        object->SetBatch(0, 0, 3, 0, 3, 1, PRIMITIVE_TRIANGLE_LIST, CULL_CCW, -1);
        // No compute call is made here: this Unlock has to do the work that the creation bits
        // asked for.
        object->Unlock(1);
        for (const C3DRecordingVertex& v : object->m_aVertices)
            EXPECT_NEAR(v.m_vNormal[2], 1.0f, 1e-6) << request;
        // The mask covers both request bits: neither may show in the object's format afterwards.
        EXPECT_EQ(object->GetFormat() & 0x6000u, 0u);
    }
}
} // namespace
