// Index helpers and batch records, and how the quads of screen elements draw.
#include "engine3d/engine.h"
#include "engine3d/object_index.h"
#include "tests/engine3d/engine_test_helpers.h"
#include "tools/engine3d_recording/index_recording.h"

#include <gtest/gtest.h>

namespace
{
// Builds objects through a recording engine, changes their indices and batch records, and checks
// the values read back or the DrawSubset events a draw leaves in the engine's log. A draw takes
// its vertices by adding a record's first vertex to the stored indices, so index ranges and
// records have to agree. Tests that count draw events clear the log just before drawing, which
// keeps set-up calls out of the counts.
class BatchTest : public ::testing::Test
{
protected:
    C3DEngineRecording* Engine() { return m_World.Engine(); }
    CRecordingWorld m_World;
};

TEST_F(BatchTest, IndexRangeCountsFromZeroAndAnswersTheNextPosition)
{
    C3DObject* object = Engine()->CreateObject(0x10, 0);
    ASSERT_EQ(object->Create(1, 12, 12), RESULT_OK);
    object->Lock();
    // Both fill calls return the position after the last one written, so one result can serve as
    // the start of the next range. Here the second call starts at 6 and writes 0 to 5 into
    // positions 6 to 11, which again ends at 12.
    EXPECT_EQ(object->SetSequentialIndices(), 12u);
    EXPECT_EQ(object->SetIndexRange(6, 6), 12u);
    object->Unlock(0);
    for (uint32_t position = 0; position < 12; ++position)
        EXPECT_EQ(object->GetIndex(position), position < 6 ? position : position - 6);
    // Position 12 is one past the last index, and the answer is the all-ones value instead of a
    // read beyond the buffer.
    EXPECT_EQ(object->GetIndex(12), 0xFFFFFFFFu);

    C3DObjectIndex base(m_World.Private());
    EXPECT_EQ(base.GetIndex(0), 0xFFFFFFFFu);
    // The 9 is a marker: the base class has no indices to give, so it must return null and also
    // overwrite the size with 0.
    uint8_t size = 9;
    EXPECT_EQ(base.GetIndices(&size), nullptr);
    EXPECT_EQ(size, 0);
}

TEST_F(BatchTest, BatchRecordsAndTheIdIndirection)
{
    C3DObject* object = Engine()->CreateObject(0x10, 0);
    ASSERT_EQ(object->Create(4, 16, 16), RESULT_OK);
    // The numbers are record, first vertex, vertex count, first index, index count and primitive
    // count. Vertices 12 to 15 are the last four of the 16, so the record just fits.
    EXPECT_EQ(object->SetBatch(3, 12, 4, 12, 4, 2, PRIMITIVE_TRIANGLE_STRIP, CULL_CCW, -1), RESULT_OK);
    C3DBatch record;
    ASSERT_EQ(object->GetBatchRecord(3, &record), RESULT_OK);
    // The id was passed as -1, which makes the record point at its own number.
    EXPECT_EQ(record.m_nId, 3u);
    EXPECT_EQ(record.m_nFirstVertex, 12u);
    EXPECT_EQ(record.m_nPrimitiveCount, 2u);
    EXPECT_EQ(record.m_nCullMode, static_cast<uint32_t>(CULL_CCW));
    EXPECT_EQ(object->SetBatch(4, 0, 0, 0, 0, 0, 0, 0, -1), RESULT_FAIL); // no such record

    // All outputs null: nothing written, nothing read out of place.
    EXPECT_EQ(object->GetBatch(3, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              RESULT_OK);
    // The 77 shows that a failing call leaves the caller's outputs untouched.
    uint32_t count = 77;
    EXPECT_EQ(object->GetBatch(9, nullptr, &count, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              RESULT_FAIL);
    EXPECT_EQ(count, 77u);

    // Subset 3 drawn with record 0 once its id says so.
    object->SetBatch(0, 0, 4, 0, 4, 2, PRIMITIVE_TRIANGLE_FAN, CULL_NONE, -1);
    // The last argument redirects subset 3 to record 0. The event below still names subset 3, but
    // its fan type and first vertex 0 come from record 0 instead of the strip at vertex 12.
    object->SetBatch(3, 12, 4, 12, 4, 2, PRIMITIVE_TRIANGLE_STRIP, CULL_CCW, 0);
    Engine()->m_Log.Clear();
    object->DrawSubset(3);
    const std::vector<C3DRecordEvent> draws = Engine()->m_Log.OfKind(C3DRecordKind::DrawSubset);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].m_nSubset, 3u);
    EXPECT_EQ(draws[0].m_Batch.m_nPrimitiveType, static_cast<uint32_t>(PRIMITIVE_TRIANGLE_FAN));
    EXPECT_EQ(draws[0].m_Batch.m_nFirstVertex, 0u);

    object->SetPrimitiveTypeAll(PRIMITIVE_LINE_LIST);
    // The value is stored as given, even though it is no known cull mode; EffectiveCullMode is
    // what turns such values into a usable one.
    object->SetCullModeAll(0xFFFFFFFFu);
    for (uint32_t batch = 0; batch < 4; ++batch)
    {
        EXPECT_EQ(object->GetBatchPrimitiveType(batch), static_cast<uint32_t>(PRIMITIVE_LINE_LIST));
        EXPECT_EQ(object->GetBatchCullMode(batch), 0xFFFFFFFFu);
    }
}

TEST_F(BatchTest, PrimitiveCountsAndCullModes)
{
    struct Case
    {
        uint32_t m_nType;
        uint32_t m_nIndices;
        uint32_t m_nPrimitives;
    };
    // Strips and fans give two primitives fewer than indices, lists drop an incomplete remainder
    // (7 / 3 = 2), and too few indices or an unknown type give 0.
    const Case cases[] = {
        {PRIMITIVE_TRIANGLE_STRIP, 4, 2}, {PRIMITIVE_TRIANGLE_STRIP, 2, 0},
        {PRIMITIVE_TRIANGLE_FAN, 6, 4},   {PRIMITIVE_TRIANGLE_LIST, 7, 2},
        {PRIMITIVE_TRIANGLE_LIST, 2, 0},  {PRIMITIVE_LINE_LIST, 5, 2},
        {PRIMITIVE_LINE_STRIP, 1, 0},     {PRIMITIVE_LINE_STRIP, 5, 4},
        {PRIMITIVE_POINT_LIST, 5, 5},     {9, 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrimitiveCountForIndices(c.m_nType, c.m_nIndices), c.m_nPrimitives) << c.m_nType;

    // Mode 3 culls as mode 1; modes outside the table (the shapes' -1, a file's stray value) draw both
    // faces.
    EXPECT_EQ(EffectiveCullMode(CULL_CCW), static_cast<uint32_t>(CULL_CCW));
    EXPECT_EQ(EffectiveCullMode(CULL_CW), static_cast<uint32_t>(CULL_CW));
    EXPECT_EQ(EffectiveCullMode(3), static_cast<uint32_t>(CULL_CCW));
    EXPECT_EQ(EffectiveCullMode(0xFFFFFFFFu), static_cast<uint32_t>(CULL_NONE));
    EXPECT_EQ(EffectiveCullMode(4), static_cast<uint32_t>(CULL_NONE));
}

TEST_F(BatchTest, QuadsWithPerQuadRangesDrawTheirOwnVertices)
{
    C3DObject* object = MakeQuads(Engine(), 3);
    ASSERT_NE(object, nullptr);
    Engine()->m_Log.Clear();
    object->Draw();
    const std::vector<C3DRecordEvent> draws = Engine()->m_Log.OfKind(C3DRecordKind::DrawSubset);
    ASSERT_EQ(draws.size(), 3u);
    for (uint32_t k = 0; k < 3; ++k)
    {
        // With indices counted from 0 inside each quad, the first vertex moves them to the right
        // place: quad 2 starts at 4 * 2 = 8.
        EXPECT_EQ(draws[k].m_Batch.m_nFirstVertex, 4 * k);
        EXPECT_EQ(draws[k].m_Batch.m_nPrimitiveCount, 2u);
        EXPECT_EQ(draws[k].m_nValue, 0u) << "quad " << k << " reaches past the vertices";
        EXPECT_EQ(draws[k].m_nRenderFlags, 0x20C29u);
    }
    // Screen elements draw in the 2D projection.
    EXPECT_EQ(Engine()->m_Log.Count(C3DRecordKind::Set2DProjection), 1u);

    // Sequential indices only fit a batch that starts at vertex 0: per-quad batches then reach past the end.
    object->Lock();
    object->SetSequentialIndices();
    object->Unlock(0);
    Engine()->m_Log.Clear();
    object->Draw();
    // The third quad now holds indices of 8 and more, and its first vertex 8 is added on top, so
    // it starts at vertex 16 while three quads have just 12 vertices.
    EXPECT_GT(Engine()->m_Log.OfKind(C3DRecordKind::DrawSubset)[2].m_nValue, 0u);
}
} // namespace
