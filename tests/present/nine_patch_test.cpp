// The nine-part frame on the recording 3D module: its object of nine quads, the snapped layout at the
// sizes that matter, the collapsed middle row and the draw.
#include "core/world.h"
#include "present/nine_patch.h"
#include "tools/engine3d_recording/object_recording.h"
#include "tools/engine3d_recording/recording_world.h"
#include "tests/present/particle_quad_batch.h"
#include "tools/render_kit/render_shapes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Holds one frame on a recording engine, so the tests can read back the vertices, textures and
// draw events it leaves there. Create must run before Object or Quad is used, because the frame
// has no object until then.
class NinePatchTest : public ::testing::Test
{
protected:
    NinePatchTest()
    {
        // Create finds the engine through the world, so both links are needed: the world points at
        // the engine and the recording's private data points at the world. Clearing the first is
        // enough to make Create fail.
        m_World.m_p3DEngine = m_Recording.Engine();
        m_Recording.Private()->m_pWorld = &m_World;
    }
    ~NinePatchTest() override
    {
        // The object goes back while the world still points at the engine. The pointer is cleared
        // afterwards, since m_Recording owns the engine and not m_World.
        m_Frame.ReleaseBuffers();
        m_World.m_p3DEngine = nullptr;
    }

    // Nine textures, the upper edge's of the given size and the others 32 x 32.
    void Create(uint32_t edgeWidth = 32, uint32_t edgeHeight = 32)
    {
        C3DEngine* engine = m_Recording.Engine();
        for (uint32_t k = 0; k < 9; ++k)
        {
            // Only part 1, the upper edge, varies in size, because SetRect takes the repeat counts
            // of the edges and the body from it. An inner width of 68 gives 2 repeats at 32 pixels
            // and 4 at 16.
            const uint32_t w = k == 1 ? edgeWidth : 32, h = k == 1 ? edgeHeight : 32;
            m_apTextures[k] = MakeTexture(engine, 0x52, 32, w, h, std::vector<uint8_t>(w * h * 4, 0xFF));
            ASSERT_NE(m_apTextures[k], nullptr);
        }
        ASSERT_EQ(m_Frame.Create(m_apTextures), RESULT_OK);
    }

    // Looked up afresh at each call, since Create replaces the object and an older pointer would
    // dangle. The result is null before Create and after ReleaseBuffers.
    C3DObjectRecording* Object() { return dynamic_cast<C3DObjectRecording*>(m_Frame.m_pObject); }

    // Quad k as left, top, right, bottom and its repeat counts, checked to be a proper quad.
    std::vector<float> Quad(uint32_t k)
    {
        const auto& v = Object()->m_aVertices;
        // Four vertices a quad, in the order left top, right top, left bottom, right bottom; quad
        // 4, the body, starts at vertex 16. The checks below show the sides are parallel to the
        // axes, so corners 0 and 3 are enough to describe the quad.
        const C3DRecordingVertex* q = &v[4 * k];
        EXPECT_EQ(q[1].m_vPosition[1], q[0].m_vPosition[1]);
        EXPECT_EQ(q[2].m_vPosition[0], q[0].m_vPosition[0]);
        EXPECT_EQ(q[3].m_vPosition[0], q[1].m_vPosition[0]);
        EXPECT_EQ(q[3].m_vPosition[1], q[2].m_vPosition[1]);
        EXPECT_EQ(q[0].m_vUV[0], 0.0f);
        EXPECT_EQ(q[0].m_vUV[1], 0.0f);
        EXPECT_EQ(q[1].m_vUV[0], q[3].m_vUV[0]);
        EXPECT_EQ(q[2].m_vUV[1], q[3].m_vUV[1]);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(q[i].m_vPosition[2], 0.0f);
            // The colour is fixed here, so SetRect must have been called with 0x80FF0000 before a
            // quad is read.
            EXPECT_EQ(q[i].m_nDiffuse, 0x80FF0000u);
        }
        return {q[0].m_vPosition[0], q[0].m_vPosition[1], q[3].m_vPosition[0],
                q[3].m_vPosition[1], q[3].m_vUV[0],       q[3].m_vUV[1]};
    }

    CRecordingWorld m_Recording;
    CWorld m_World;
    // Built from m_Recording's private data, so it must stay declared after m_Recording.
    CNinePatch m_Frame{m_Recording.Private()};
    C3DTexture* m_apTextures[9] = {};
};

TEST_F(NinePatchTest, CreateMakesNineQuadsWithTheirTextures)
{
    EXPECT_EQ(m_Frame.m_nColor, 0xFFFFFFFFu);
    EXPECT_EQ(m_Frame.m_pObject, nullptr);
    Create();
    C3DObjectRecording* object = Object();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetFormat(), 0x28010u);
    EXPECT_EQ(object->GetRenderFlags(), 0x20C29u);
    ASSERT_EQ(object->GetSubsetCount(), 9u);
    EXPECT_EQ(object->GetVertexCount(), 36u);
    // Create fills the vertices and must leave the buffer unlocked.
    EXPECT_FALSE(object->m_bLocked);
    for (uint32_t k = 0; k < 9; ++k)
    {
        ExpectQuadBatch(object, k);
        EXPECT_EQ(object->GetTexture(k, 0), m_apTextures[k]);
    }
}

TEST_F(NinePatchTest, SetRectLaysTheQuadsOutOnWholeUnits)
{
    // Left, top, right, bottom and U, V of each quad, row by row.
    typedef std::vector<float> Q;
    // The frame is centred on the origin and halves snap downwards: 101 wide gives -50.5 to -51
    // and 50.5 to 50. The border snaps before the inner sides are placed: 15.5 becomes 15 and the
    // right inner side 50 - 15 = 35, whereas 50 - 15.5 = 34.5 would have snapped to 34.
    const struct
    {
        const char* m_szWhat;
        float m_fWidth, m_fHeight, m_fBorder;
        // Repeats are the inner size over the picture's size, rounded to the nearest whole number
        // with a half going down: 28 / 32 = 0.875 gives 1, 10 / 32 = 0.3125 gives 0 and 28 / 8 =
        // 3.5 gives 3.
        uint32_t m_nEdgeWidth, m_nEdgeHeight;
        // The outer rectangle SetRect returns. It can be taller than asked: a height of 20 with a
        // border of 16 gives -16 to 16, as the borders keep their full size.
        NinePatchRect m_Rect;
        // Corners show their picture once, the upper and lower edges repeat it in U only, the side
        // edges in V only and the body in both. When the inner height is zero or less, quads 3 to
        // 5 collapse to all zeros.
        Q m_aQuads[9];
    } cases[] = {
        {"100 x 60, border 16",
         100,
         60,
         16,
         32,
         32,
         {-50, -30, 50, 30},
         {Q{-50, -30, -34, -14, 1, 1}, Q{-34, -30, 34, -14, 2, 1}, Q{34, -30, 50, -14, 1, 1},
          Q{-50, -14, -34, 14, 1, 1}, Q{-34, -14, 34, 14, 2, 1}, Q{34, -14, 50, 14, 1, 1},
          Q{-50, 14, -34, 30, 1, 1}, Q{-34, 14, 34, 30, 2, 1}, Q{34, 14, 50, 30, 1, 1}}},
        {"101 wide: half a unit left of the origin",
         101,
         60,
         16,
         32,
         32,
         {-51, -30, 50, 30},
         {Q{-51, -30, -35, -14, 1, 1}, Q{-35, -30, 34, -14, 2, 1}, Q{34, -30, 50, -14, 1, 1},
          Q{-51, -14, -35, 14, 1, 1}, Q{-35, -14, 34, 14, 2, 1}, Q{34, -14, 50, 14, 1, 1},
          Q{-51, 14, -35, 30, 1, 1}, Q{-35, 14, 34, 30, 2, 1}, Q{34, 14, 50, 30, 1, 1}}},
        {"20 high, shorter than two borders: the rows meet at the middle",
         100,
         20,
         16,
         32,
         32,
         {-50, -16, 50, 16},
         {Q{-50, -16, -34, 0, 1, 1}, Q{-34, -16, 34, 0, 2, 1}, Q{34, -16, 50, 0, 1, 1}, Q{0, 0, 0, 0, 0, 0},
          Q{0, 0, 0, 0, 0, 0}, Q{0, 0, 0, 0, 0, 0}, Q{-50, 0, -34, 16, 1, 1}, Q{-34, 0, 34, 16, 2, 1},
          Q{34, 0, 50, 16, 1, 1}}},
        {"exactly two borders high",
         100,
         32,
         16,
         32,
         32,
         {-50, -16, 50, 16},
         {Q{-50, -16, -34, 0, 1, 1}, Q{-34, -16, 34, 0, 2, 1}, Q{34, -16, 50, 0, 1, 1}, Q{0, 0, 0, 0, 0, 0},
          Q{0, 0, 0, 0, 0, 0}, Q{0, 0, 0, 0, 0, 0}, Q{-50, 0, -34, 16, 1, 1}, Q{-34, 0, 34, 16, 2, 1},
          Q{34, 0, 50, 16, 1, 1}}},
        {"an inner width of 10 over 32 pixels repeats 0 times",
         42,
         60,
         16,
         32,
         32,
         {-21, -30, 21, 30},
         {Q{-21, -30, -5, -14, 1, 1}, Q{-5, -30, 5, -14, 0, 1}, Q{5, -30, 21, -14, 1, 1},
          Q{-21, -14, -5, 14, 1, 1}, Q{-5, -14, 5, 14, 0, 1}, Q{5, -14, 21, 14, 1, 1},
          Q{-21, 14, -5, 30, 1, 1}, Q{-5, 14, 5, 30, 0, 1}, Q{5, 14, 21, 30, 1, 1}}},
        {"the upper edge's height sets the vertical repeats: 28 / 8 = 3.5 goes down",
         100,
         60,
         16,
         16,
         8,
         {-50, -30, 50, 30},
         {Q{-50, -30, -34, -14, 1, 1}, Q{-34, -30, 34, -14, 4, 1}, Q{34, -30, 50, -14, 1, 1},
          Q{-50, -14, -34, 14, 1, 3}, Q{-34, -14, 34, 14, 4, 3}, Q{34, -14, 50, 14, 1, 3},
          Q{-50, 14, -34, 30, 1, 1}, Q{-34, 14, 34, 30, 4, 1}, Q{34, 14, 50, 30, 1, 1}}},
        {"a border of 15.5 snaps to 15",
         100,
         60,
         15.5f,
         32,
         32,
         {-50, -30, 50, 30},
         {Q{-50, -30, -35, -15, 1, 1}, Q{-35, -30, 35, -15, 2, 1}, Q{35, -30, 50, -15, 1, 1},
          Q{-50, -15, -35, 15, 1, 1}, Q{-35, -15, 35, 15, 2, 1}, Q{35, -15, 50, 15, 1, 1},
          Q{-50, 15, -35, 30, 1, 1}, Q{-35, 15, 35, 30, 2, 1}, Q{35, 15, 50, 30, 1, 1}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_szWhat);
        // Each case starts with a new object, so no vertices or lock counts carry over from the
        // case before.
        m_Frame.ReleaseBuffers();
        Create(c.m_nEdgeWidth, c.m_nEdgeHeight);
        const NinePatchRect r = m_Frame.SetRect(c.m_fWidth, c.m_fHeight, c.m_fBorder, 0x80FF0000);
        EXPECT_EQ(r.m_fLeft, c.m_Rect.m_fLeft);
        EXPECT_EQ(r.m_fTop, c.m_Rect.m_fTop);
        EXPECT_EQ(r.m_fRight, c.m_Rect.m_fRight);
        EXPECT_EQ(r.m_fBottom, c.m_Rect.m_fBottom);
        // The frame remembers the size asked for and not the snapped one: 20 stays 20 although the
        // rectangle is 32 high.
        EXPECT_EQ(m_Frame.m_fWidth, c.m_fWidth);
        EXPECT_EQ(m_Frame.m_fHeight, c.m_fHeight);
        for (uint32_t k = 0; k < 9; ++k)
            EXPECT_EQ(Quad(k), c.m_aQuads[k]) << "quad " << k;
        EXPECT_FALSE(Object()->m_bLocked);
        EXPECT_EQ(Object()->m_nUnlockedAccessCount, 0u);
    }
}

TEST_F(NinePatchTest, WithoutAnUpperEdgePictureEachEdgeShowsItOnce)
{
    Create();
    // Takes the picture from subset 1 after Create, which shows that SetRect reads its size from
    // the object at each call.
    Object()->SetTexture(nullptr, 1, 0);
    m_Frame.SetRect(100, 60, 16, 0x80FF0000);
    // With a 32 x 32 picture the body would repeat 2 by 1; without one both counts are 1.
    EXPECT_EQ(Quad(4), (std::vector<float>{-34, -14, 34, 14, 1, 1}));
}

TEST_F(NinePatchTest, DrawShowsAllNineWithTheFramesColourAndMatrix)
{
    Create();
    m_Frame.SetRect(100, 60, 16, 0xFFFFFFFF);
    const float position[3] = {400, 300, 0};
    m_Frame.SetPosition(position);
    m_Frame.SetColor(0xFF00FF00);
    // Alpha replaces just the top byte, so 0xFF00FF00 becomes 0x4000FF00. It comes after SetColor,
    // which sets an alpha of its own.
    m_Frame.SetAlpha(0x40);
    C3DRecordLog& log = m_Recording.Engine()->m_Log;
    // Drops the events logged during the set-up, so that the nine counted below come from Draw
    // alone.
    log.Clear();
    EXPECT_EQ(m_Frame.Draw(), RESULT_OK);
    const std::vector<C3DRecordEvent> draws = log.OfKind(C3DRecordKind::DrawSubset);
    ASSERT_EQ(draws.size(), 9u);
    for (uint32_t k = 0; k < 9; ++k)
    {
        EXPECT_EQ(draws[k].m_nSubset, k);
        EXPECT_EQ(draws[k].m_nColor, 0x4000FF00u);
        // Elements 12 and 13 hold the translation. The vertices stay centred on the origin and the
        // matrix moves them, so this frame spans x 350 to 450.
        EXPECT_EQ(draws[k].m_mMatrix[12], 400.0f);
        EXPECT_EQ(draws[k].m_mMatrix[13], 300.0f);
        EXPECT_EQ(draws[k].m_apTextures[0], m_apTextures[k]);
    }
}

TEST_F(NinePatchTest, ReleaseBuffersGivesTheObjectBack)
{
    // Counted before Create, so the test relies on differences and not on how many objects the
    // engine already has.
    const int objects = m_Recording.Engine()->m_Counters.m_nObjects;
    Create();
    EXPECT_EQ(m_Recording.Engine()->m_Counters.m_nObjects, objects + 1);
    // A second Create replaces the object.
    ASSERT_EQ(m_Frame.Create(m_apTextures), RESULT_OK);
    // Still one more than at the start: the second Create gave back the first object instead of
    // leaking it.
    EXPECT_EQ(m_Recording.Engine()->m_Counters.m_nObjects, objects + 1);
    EXPECT_EQ(m_Frame.ReleaseBuffers(), RESULT_OK);
    EXPECT_EQ(m_Frame.m_pObject, nullptr);
    EXPECT_EQ(m_Recording.Engine()->m_Counters.m_nObjects, objects);
    // Drawing without an object reports failure. The fixture's destructor releases once more after
    // this, so ReleaseBuffers must accept a frame that is already empty.
    EXPECT_EQ(m_Frame.Draw(), RESULT_FAIL);
}

TEST_F(NinePatchTest, CreateFailsWithoutAnEngine)
{
    // Cleared after the constructor set it, since the frame looks the engine up when Create runs.
    m_World.m_p3DEngine = nullptr;
    EXPECT_EQ(m_Frame.Create(m_apTextures), RESULT_FAIL);
    EXPECT_EQ(m_Frame.m_pObject, nullptr);
}
} // namespace
