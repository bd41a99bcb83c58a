// Bounding boxes, texture-coordinate bounds and the ray hit test of an object.
#include "engine3d/engine.h"
#include "tests/engine3d/engine_test_helpers.h"
#include "tools/engine3d_recording/object_recording.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace
{
// A unit square in z = 0 (x and y from -1 to 1) as a triangle list of two triangles, and a second subset
// with the same square as a strip, moved to z = 5.
C3DObject* MakeSquares(C3DEngine* engine)
{
    C3DObject* object = engine->CreateObject(0x2, 0);
    if (object == nullptr || Failed(object->Create(2, 8, 10)))
        return object;
    object->Lock();
    const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (uint32_t i = 0; i < 4; ++i)
    {
        object->SetVertex(i, corners[i][0], corners[i][1], 0, 0, 0.25f * i, 0.5f, 0, 0, -1, 0);
        object->SetVertex(4 + i, corners[i][0], corners[i][1], 5, 0, 0.5f, 0.5f, 0, 0, -1, 0);
    }
    const uint32_t list[6] = {0, 1, 2, 2, 1, 3};
    for (uint32_t p = 0; p < 6; ++p)
        object->SetIndex(p, list[p]);
    object->SetIndexRange(6, 4);
    object->SetBatch(0, 0, 4, 0, 6, 2, PRIMITIVE_TRIANGLE_LIST, CULL_NONE, -1);
    object->SetBatch(1, 4, 4, 6, 4, 2, PRIMITIVE_TRIANGLE_STRIP, CULL_NONE, -1);
    object->Unlock(1);
    return object;
}

class BoundsHitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pObject = MakeSquares(m_World.Engine());
        ASSERT_NE(m_pObject, nullptr);
    }
    CRecordingWorld m_World;
    C3DObject* m_pObject = nullptr;
};

TEST_F(BoundsHitTest, BoxesOfTheWholeObjectAndOfOneSubset)
{
    float minimum[3], maximum[3];
    EXPECT_EQ(m_pObject->GetBoundingBox(minimum, maximum, 0), RESULT_OK);
    EXPECT_EQ(minimum[0], -1.0f);
    EXPECT_EQ(maximum[2], 5.0f);

    EXPECT_EQ(m_pObject->GetSubsetBoundingBox(0, minimum, maximum, 0), RESULT_OK);
    EXPECT_EQ(maximum[2], 0.0f);

    // Transformed: the two corners go through the current matrix.
    const float shift[3] = {-10.0f, 0.0f, 0.0f};
    m_pObject->Translate(shift);
    EXPECT_EQ(m_pObject->GetSubsetBoundingBox(1, minimum, maximum, 1), RESULT_OK);
    EXPECT_EQ(minimum[0], -11.0f);
    EXPECT_EQ(maximum[0], -9.0f); // every x negative: a negative maximum
    EXPECT_EQ(minimum[2], 5.0f);

    float uvMin[2], uvMax[2];
    EXPECT_EQ(m_pObject->GetSubsetUVBounds(0, uvMin, uvMax), RESULT_OK);
    EXPECT_EQ(uvMin[0], 0.0f);
    EXPECT_EQ(uvMax[0], 0.75f);
    EXPECT_EQ(m_pObject->GetUVBounds(uvMin, uvMax), RESULT_OK);
    EXPECT_EQ(uvMin[1], 0.5f);
    EXPECT_EQ(uvMax[1], 0.5f);
    EXPECT_EQ(m_pObject->GetUV2Bounds(uvMin, uvMax), RESULT_OK); // format 0x2 has no second set
    EXPECT_EQ(uvMin[0], 0.0f);
    EXPECT_EQ(uvMax[0], 0.0f);
}

TEST_F(BoundsHitTest, EmptyObjectsAndBadIndicesGiveTheEmptyBox)
{
    C3DObject* empty = m_World.Engine()->CreateObject(0x10, 0);
    float minimum[3], maximum[3];
    empty->GetBoundingBox(minimum, maximum, 0);
    EXPECT_EQ(minimum[1], FLT_MAX);
    EXPECT_EQ(maximum[1], -FLT_MAX);

    // Indices naming vertices past the end are skipped, never read.
    m_pObject->Lock();
    for (uint32_t p = 6; p < 10; ++p)
        m_pObject->SetIndex(p, 60000);
    m_pObject->Unlock(0);
    EXPECT_EQ(m_pObject->GetSubsetBoundingBox(1, minimum, maximum, 0), RESULT_OK);
    EXPECT_EQ(minimum[0], FLT_MAX);
    m_pObject->SetBatch(0, 0, 4, 4, 900, 2, PRIMITIVE_TRIANGLE_LIST, CULL_NONE, -1); // runs past the buffer
    const float from[3] = {0, 0, -10}, through[3] = {0, 0, 10};
    EXPECT_EQ(m_pObject->HitTest(from, through, nullptr), 0.0f);
    EXPECT_EQ(static_cast<C3DObjectRecording*>(m_pObject)->m_nBadVertexCount, 0u);
}

TEST_F(BoundsHitTest, RayHitsOnTheSideOfTheStartPoint)
{
    struct Case
    {
        float m_vFrom[3];
        float m_vThrough[3];
        float m_fResult;
    };
    const Case cases[] = {
        {{0.5f, 0.5f, -10}, {0.5f, 0.5f, 10}, -10.0f}, // the square lies between from and through
        {{0.5f, 0.5f, -10}, {0.5f, 0.5f, -5}, 5.0f},   // ahead of through: no hit, the last result
        {{5, 5, -10}, {5, 5, 10}, 0.0f},               // beside the square
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(m_pObject->HitTest(c.m_vFrom, c.m_vThrough, nullptr), c.m_fResult);

    // The strip subset at z = 5 is never hit, even when the ray crosses it.
    const float from[3] = {0.5f, 0.5f, 20}, through[3] = {0.5f, 0.5f, 1};
    EXPECT_GE(m_pObject->HitTest(from, through, nullptr), 0.0f);

    // Placement counts: moved 3 along z, the hit is 3 closer.
    const float shift[3] = {0, 0, 3};
    m_pObject->Translate(shift);
    EXPECT_FLOAT_EQ(m_pObject->HitTest(cases[0].m_vFrom, cases[0].m_vThrough, nullptr), -7.0f);
}

TEST_F(BoundsHitTest, TheCacheHoldsTheLastTriangleHit)
{
    const float from[3] = {0.5f, 0.5f, -10}, through[3] = {0.5f, 0.5f, 10};
    uint32_t cache[3] = {0xFFFFFFFFu, 0, 0};
    EXPECT_LT(m_pObject->HitTest(from, through, cache), 0.0f);
    EXPECT_EQ(cache[0], 2u); // the second triangle (2, 1, 3) holds the point
    EXPECT_EQ(cache[1], 1u);
    EXPECT_EQ(cache[2], 3u);

    // A cached triangle that misses is dropped and the full search runs.
    const float elsewhere[3] = {-0.5f, -0.5f, -10}, elsewhereThrough[3] = {-0.5f, -0.5f, 10};
    EXPECT_LT(m_pObject->HitTest(elsewhere, elsewhereThrough, cache), 0.0f);
    EXPECT_EQ(cache[0], 0u);

    // Numbers left by a larger mesh are a miss, not a read past the vertices.
    uint32_t stale[3] = {500, 501, 502};
    EXPECT_LT(m_pObject->HitTest(from, through, stale), 0.0f);
    EXPECT_EQ(stale[0], 2u);
    EXPECT_EQ(static_cast<C3DObjectRecording*>(m_pObject)->m_nBadVertexCount, 0u);
}
} // namespace
