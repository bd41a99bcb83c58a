// Shadow volumes of the renderer-independent stencil shadow.
#include "engine3d/stencil_shadow.h"

#include "engine3d/object.h"
#include "tools/engine3d_recording/recording_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <vector>

namespace
{
// Stays a plain aggregate, because the tests write points and lights as brace lists such as {1000,
// 0, 0}.
struct CPoint
{
    float x, y, z;
};

// Corners of the cube [-1, 1]^3: bit 0 x, bit 1 y, bit 2 z.
std::vector<CPoint> CubeCorners()
{
    // The push order matters, since CUBE_TRIANGLES refers to corners by these bit numbers. Corner
    // 5 is binary 101, so it lands at (1, -1, 1).
    std::vector<CPoint> corners;
    for (uint32_t v = 0; v < 8; ++v)
        corners.push_back({v & 1 ? 1.0f : -1.0f, v & 2 ? 1.0f : -1.0f, v & 4 ? 1.0f : -1.0f});
    return corners;
}

// Six faces, counter-clockwise seen from outside (outward normals), two triangles each.
const std::vector<uint32_t> CUBE_TRIANGLES = {1, 3, 7, 1, 7, 5, 0, 4, 6, 0, 6, 2, 2, 6, 7, 2, 7, 3,
                                              0, 1, 5, 0, 5, 4, 4, 5, 7, 4, 7, 6, 0, 2, 3, 0, 3, 1};

// Each test makes a mesh with MakeMesh, passes it to Build and checks the point arrays of the
// caster it gets back. One silhouette edge accounts for 6 side points and 6 cap points, so the
// expected counts are multiples of 6.
class StencilShadowTest : public ::testing::Test
{
protected:
    C3DEngine* Engine() { return m_World.Engine(); }

    // One batch of the type over the points and indices.
    C3DObject* MakeMesh(const std::vector<CPoint>& points, const std::vector<uint32_t>& indices,
                        uint32_t type, uint32_t primitives)
    {
        // The primitive count comes from the caller because it depends on the type as well as the
        // indices: two triangles take 6 indices as a list but 4 as a fan or a strip.
        C3DObject* object = Engine()->CreateObject(0x2, 0);
        object->Create(1, static_cast<uint32_t>(points.size()), static_cast<uint32_t>(indices.size()));
        object->Lock();
        for (uint32_t i = 0; i < points.size(); ++i)
            object->SetVertexPosition(i, points[i].x, points[i].y, points[i].z);
        for (uint32_t i = 0; i < indices.size(); ++i)
            object->SetIndex(i, indices[i]);
        object->SetBatch(0, 0, static_cast<uint32_t>(points.size()), 0, static_cast<uint32_t>(indices.size()),
                         primitives, type, 0, -1);
        object->Unlock(0);
        return object;
    }

    // A shadow of one caster built for the mesh with the first light at the position.
    C3DShadowCaster* Build(C3DObject* object, CPoint light, const float* matrix = nullptr,
                           float bound = FLT_MAX)
    {
        // The light has to be in place before BuildVolume, which works out the lit faces from it.
        CWorldPrivate* p = m_World.Private();
        p->m_aLights[0].m_fPosX = light.x;
        p->m_aLights[0].m_fPosY = light.y;
        p->m_aLights[0].m_fPosZ = light.z;
        m_pShadow = Engine()->CreateStencilShadow(1, 0x80000000u);
        const float upper[3] = {bound, bound, bound};
        const float lower[3] = {-bound, -bound, -bound};
        // The copy lives as long as the fixture, so the pointer given to SetCaster stays valid
        // after Build returns.
        if (matrix != nullptr)
            std::copy(matrix, matrix + 16, m_afMatrix);
        // EXPECT is used because ASSERT only compiles in functions returning void. A failure here
        // is recorded and the test carries on.
        EXPECT_EQ(m_pShadow->SetCaster(0, object, matrix != nullptr ? m_afMatrix : nullptr, upper, lower),
                  RESULT_OK);
        EXPECT_EQ(m_pShadow->BuildVolume(0), RESULT_OK);
        return m_pShadow->GetCaster(0);
    }

    CRecordingWorld m_World;
    // Holds the shadow of the latest Build call; a further call replaces it.
    C3DStencilShadow* m_pShadow = nullptr;
    float m_afMatrix[16] = {};
};

TEST_F(StencilShadowTest, BoxLitFromOneSideHasFourSilhouetteEdges)
{
    C3DObject* cube = MakeMesh(CubeCorners(), CUBE_TRIANGLES, PRIMITIVE_TRIANGLE_LIST, 12);
    float matrix[16];
    m_World.Math()->MatrixIdentity(matrix);
    matrix[12] = 10.0f; // placed at x = 10
    const C3DShadowCaster* caster = Build(cube, {1000, 0, 0}, matrix);
    // Ten of the twelve triangles are lit, giving 30 edges. 13 edges are shared by two lit
    // triangles and drop out in pairs, which leaves 30 - 26 = 4 edges, or 24 points.
    ASSERT_EQ(caster->m_nSideCount, 24u);
    ASSERT_EQ(caster->m_nCapCount, 24u);
    // The faces with normals across the light count as lit: the silhouette is the far face's outline.
    for (uint32_t i = 0; i < caster->m_nSideCount; ++i)
    {
        // The far face lies at 10 - 1 = 9, and extrusion moves its corners 10000 away from the
        // light, to -9991. Both values are exact in a float, so == is fine.
        const float x = caster->m_pSidePoints[3 * i];
        EXPECT_TRUE(x == 9.0f || x == 9.0f - 10000.0f) << x;
    }
    // Every cap triangle starts at the near or the far centre.
    EXPECT_FLOAT_EQ(caster->m_pCapPoints[0], 9.0f);
    EXPECT_FLOAT_EQ(caster->m_pCapPoints[1], 0.0f);
    EXPECT_FLOAT_EQ(caster->m_pCapPoints[2], 0.0f);
    // Index 9 is the x of the fourth point, where the second cap triangle starts.
    EXPECT_FLOAT_EQ(caster->m_pCapPoints[9], 9.0f - 10000.0f);
    // The caster's matrix serves the build only: the object keeps no pointer to it.
    EXPECT_EQ(cube->GetMatrix(), cube->GetOwnMatrix());
}

TEST_F(StencilShadowTest, ExtrusionStaysInsideTheCastersBox)
{
    C3DObject* cube = MakeMesh(CubeCorners(), CUBE_TRIANGLES, PRIMITIVE_TRIANGLE_LIST, 12);
    const C3DShadowCaster* caster = Build(cube, {1000, 0, 0}, nullptr, 5.0f);
    ASSERT_EQ(caster->m_nSideCount, 24u);
    for (uint32_t i = 0; i < caster->m_nSideCount; ++i)
    {
        const float x = caster->m_pSidePoints[3 * i];
        // The cube's unlit face is at x = -1, and the lower bound of -5 stops the extrusion long
        // before its full 10000.
        EXPECT_TRUE(x == -1.0f || x == -5.0f) << x;
    }
}

TEST_F(StencilShadowTest, LitTrianglesGiveTheirOuterEdgesOnly)
{
    // Corners 0, 1, 2 run counter-clockwise seen from +z, so a light at z = 10 faces the triangle
    // and one at z = -10 is behind it.
    const std::vector<CPoint> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const struct
    {
        const char* m_szName;
        std::vector<uint32_t> m_aIndices;
        uint32_t m_nType;
        uint32_t m_nPrimitives;
        CPoint m_Light;
        // Edges times 6: a lone triangle gives 3 * 6 = 18, and two sharing a diagonal give 4 * 6 =
        // 24. The fan counts only edges 1-2 and 2-3, not those at its hub, hence 12.
        uint32_t m_nSidePoints;
    } CASES[] = {
        {"facing the light", {0, 1, 2}, PRIMITIVE_TRIANGLE_LIST, 1, {0, 0, 10}, 18},
        {"edge-on counts as lit", {0, 1, 2}, PRIMITIVE_TRIANGLE_LIST, 1, {10, 0, 0}, 18},
        {"facing away", {0, 1, 2}, PRIMITIVE_TRIANGLE_LIST, 1, {0, 0, -10}, 0},
        {"shared edge goes", {0, 1, 2, 0, 2, 3}, PRIMITIVE_TRIANGLE_LIST, 2, {0, 0, 10}, 24},
        {"fan rim edges", {0, 1, 2, 3}, PRIMITIVE_TRIANGLE_FAN, 2, {0, 0, 10}, 12},
        {"strips add nothing", {0, 1, 3, 2}, PRIMITIVE_TRIANGLE_STRIP, 2, {0, 0, 10}, 0},
    };
    for (const auto& c : CASES)
    {
        C3DObject* mesh = MakeMesh(square, c.m_aIndices, c.m_nType, c.m_nPrimitives);
        const C3DShadowCaster* caster = Build(mesh, c.m_Light);
        EXPECT_EQ(caster->m_nSideCount, c.m_nSidePoints) << c.m_szName;
        EXPECT_EQ(caster->m_nCapCount, c.m_nSidePoints) << c.m_szName;
    }
}

TEST_F(StencilShadowTest, CasterWithoutObjectKeepsItsArrays)
{
    C3DStencilShadow* shadow = Engine()->CreateStencilShadow(2, 0);
    const float upper[3] = {1, 1, 1};
    const float lower[3] = {-1, -1, -1};
    ASSERT_EQ(shadow->SetCaster(1, nullptr, nullptr, upper, lower), RESULT_OK);
    C3DShadowCaster* caster = shadow->GetCaster(1);
    // A nonzero marker, so that a build which cleared or refilled the count would show.
    caster->m_nSideCount = 3; // as a renderer left it
    EXPECT_EQ(shadow->BuildVolume(1), RESULT_OK);
    EXPECT_EQ(caster->m_nSideCount, 3u);
    // With two casters the valid indices are 0 and 1, so 2 is the first one that both calls must
    // refuse.
    EXPECT_EQ(shadow->BuildVolume(2), RESULT_FAIL);
    EXPECT_EQ(shadow->SetCaster(2, nullptr, nullptr, upper, lower), RESULT_FAIL);
}
} // namespace
