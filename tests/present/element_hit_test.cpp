// The part under a screen point: parallax, the scene, screen-fixed and tooltip views, texture
// coordinates of the hit, and collision meshes whose ranges do not fit.
#include "core/math3d.h"
#include "engine3d/object.h"
#include "present/element_kind.h"
#include "present/managed_object3d.h"
#include "tests/present/element_world.h"
#include "tools/engine3d_recording/object_recording.h"
#include "tools/file_writers/element_record_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct View
{
    float x, y, zoom;
};

const View kIdentityView = {0, 0, 1};

class ElementHitTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ElementRecordInput record;
        record.parts.resize(3);
        // Part 0: 0..100 square; part 1: 50..150 above it; part 2 has no collision subset.
        ASSERT_TRUE(m_world.OpenArchive(
            {{"e.raw", BuildRawFileHeader(ELEMENT_TEST_TAG) + BuildElementRecord(record)},
             {"models/e.obj.3dx",
              QuadModel({{0, 0, 100, 100, 0, ""}, {50, 50, 150, 150, 0.5f, ""}, {0, 0, 1, 1, 0, ""}})},
             {"models/e.col.3dx", QuadModel({{0, 0, 100, 100, 0, ""}, {50, 50, 150, 150, 0.5f, ""}})}}));
        ASSERT_EQ(PrepareElement(&m_world, &m_element, u"e.raw", u"models/e.obj.3dx", u"models/e.col.3dx"),
                  RESULT_OK);
    }
    void TearDown() override { m_element.Release(); }

    void SetView(float* matrix, const View& view)
    {
        C3DMath* math = m_world.m_p3DMath;
        // The translation is called first and the scale second, yet a point is scaled and then
        // moved: view {200, 0, 2} brings model point (50, 25) to (2 * 50 + 200, 2 * 25) = (300,
        // 50). Swapping the calls would scale the offset as well.
        math->MatrixIdentity(matrix);
        math->MatrixTranslate(matrix, view.x, view.y, 0);
        math->MatrixScaleUniform(matrix, view.zoom);
    }
    // The hidden-object scene's walk: from the last part to the first, the first hit wins.
    int PartUnder(float x, float y)
    {
        // The counter is signed because the loop ends at -1; an unsigned one would wrap round and
        // never stop.
        for (int part = static_cast<int>(m_element.m_nPartCount) - 1; part >= 0; --part)
        {
            if (m_element.HitTestPart(static_cast<uint32_t>(part), x, y, nullptr, nullptr) == RESULT_OK)
                return part;
        }
        return -1;
    }
    C3DObjectRecording* Collision() { return static_cast<C3DObjectRecording*>(m_element.m_pCollisionObject); }

    // Declared before m_element, whose initialiser needs m_world.Private(), and so destroyed after
    // it.
    CElementWorld m_world;
    CManagedObject3D m_element{m_world.Private(), 0};
};
} // namespace

TEST_F(ElementHitTest, PartsViewsAndTextureCoordinates)
{
    // One row sets the part's flags and parallax, the view direction and all three matrices, then
    // tests one point. The expected u and v count only for a hit.
    struct Case
    {
        const char* what;
        uint32_t kind;
        uint32_t part;
        uint32_t flags;
        float parallax[2];
        float viewDirection[2];
        View camera;
        View fitView;
        View objectMatrix;
        float x, y;
        bool hit;
        float u, v;
    };
    const uint32_t kLevel = ELEMENT_KIND_HIDDEN_OBJECTS_SCENE;
    const uint32_t kTooltip = ELEMENT_KIND_SIMPLE_TOOLTIP;
    // Parallax times view direction shifts a part: {10, 20} with {0.5, -0.5} moves it by (5, -10),
    // so screen (104, 50) hits model (99, 60). The scene view zooms the shift too: (310, 30)
    // becomes (55, 15) and, less the shift, (50, 25). Bit 0x40 in 0x43 pins a part, which then
    // takes the fit view in place of the camera. The tooltip rows use the object's own matrix in
    // place of both.
    const View id = kIdentityView;
    // clang-format off
    const Case cases[] = {
        {"inside",                   ELEMENT_KIND_3D, 0, 0x3, {0, 0}, {0, 0}, id, id, id, 25, 75, true, 0.25f, 0.75f},
        {"top left corner",          ELEMENT_KIND_3D, 0, 0x3, {0, 0}, {0, 0}, id, id, id, 0, 0, true, 0, 0},
        {"bottom right corner",      ELEMENT_KIND_3D, 0, 0x3, {0, 0}, {0, 0}, id, id, id, 100, 100, true, 1, 1},
        {"just outside",             ELEMENT_KIND_3D, 0, 0x3, {0, 0}, {0, 0}, id, id, id, 100.5f, 50, false, 0, 0},
        {"flags other than pinned are not looked at",
                                     ELEMENT_KIND_3D, 0, 0x0, {0, 0}, {0, 0}, id, id, id, 25, 75, true, 0.25f, 0.75f},
        {"upper part, deeper",       ELEMENT_KIND_3D, 1, 0x3, {0, 0}, {0, 0}, id, id, id, 60, 140, true, 0.1f, 0.9f},
        {"only the upper part there", ELEMENT_KIND_3D, 0, 0x3, {0, 0}, {0, 0}, id, id, id, 120, 120, false, 0, 0},
        {"parallax",                 ELEMENT_KIND_3D, 0, 0x3, {10, 20}, {0.5f, -0.5f}, id, id, id, 104, 50, true, 0.99f, 0.6f},
        {"scene view",               kLevel, 0, 0x3, {0, 0}, {0, 0}, {200, 0, 2}, id, id, 300, 50, true, 0.5f, 0.25f},
        {"scene view turns the parallax",
                                     kLevel, 0, 0x3, {10, 20}, {0.5f, -0.5f}, {200, 0, 2}, id, id, 310, 30, true, 0.5f, 0.25f},
        {"pinned: scene view ignored, parallax unturned",
                                     kLevel, 0, 0x43, {10, 20}, {0.5f, -0.5f}, {200, 0, 2}, id, id, 30, 65, true, 0.25f, 0.75f},
        {"pinned: the screen-fixed view",
                                     kLevel, 0, 0x43, {0, 0}, {0, 0}, {200, 0, 2}, {0, 100, 1}, id, 25, 175, true, 0.25f, 0.75f},
        {"tooltip: the object's matrix",
                                     kTooltip, 0, 0x43, {0, 0}, {0, 0}, {200, 0, 2}, {0, 100, 1}, {0, 300, 1}, 25, 375, true, 0.25f, 0.75f},
        {"tooltip: not the scene view", kTooltip, 0, 0x3, {0, 0}, {0, 0}, {200, 0, 2}, id, id, 300, 50, false, 0, 0},
        {"part without a collision subset",
                                     ELEMENT_KIND_3D, 2, 0x3, {0, 0}, {0, 0}, id, id, id, 0.5f, 0.5f, false, 0, 0},
        {"part past the part count", ELEMENT_KIND_3D, 3, 0x3, {0, 0}, {0, 0}, id, id, id, 25, 75, false, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        m_element.m_nKind = c.kind;
        // Part 3 lies past the array, so nothing is stored for it; HitTestPart still gets the
        // index and has to refuse it itself.
        if (c.part < m_element.m_nPartCount)
        {
            CManagedPart& part = m_element.m_pParts[c.part];
            part.m_nFlags = c.flags;
            part.m_fParallaxX = c.parallax[0];
            part.m_fParallaxY = c.parallax[1];
        }
        m_world.m_GameData.m_vViewDirection[0] = c.viewDirection[0];
        m_world.m_GameData.m_vViewDirection[1] = c.viewDirection[1];
        SetView(m_world.m_GameData.m_mCamera, c.camera);
        SetView(m_world.m_GameData.m_mFitView, c.fitView);
        SetView(m_element.m_pCollisionObject->GetMatrix(), c.objectMatrix);
        // A hit gives values from 0 to 1, so -1 shows an output that was not written.
        float u = -1;
        float v = -1;
        const ResultCode result = m_element.HitTestPart(c.part, c.x, c.y, &u, &v);
        EXPECT_EQ(result, c.hit ? RESULT_OK : RESULT_FAIL) << c.what;
        if (c.hit)
        {
            EXPECT_NEAR(u, c.u, 1e-5) << c.what;
            EXPECT_NEAR(v, c.v, 1e-5) << c.what;
        }
        else
        {
            EXPECT_EQ(u, -1) << c.what;
        }
    }
    // Over all rows, misses included, the buffers were read under a lock and each lock was undone.
    EXPECT_EQ(Collision()->m_nUnlockedAccessCount, 0u);
    EXPECT_EQ(Collision()->m_nLockCount, Collision()->m_nUnlockCount);
}

TEST_F(ElementHitTest, LaterPartWinsAndOutputsAreOptional)
{
    // (75, 75) lies in both squares and goes to part 1 because PartUnder starts at the last part;
    // depth is not compared.
    EXPECT_EQ(PartUnder(75, 75), 1);
    EXPECT_EQ(PartUnder(25, 25), 0);
    EXPECT_EQ(PartUnder(140, 140), 1);
    EXPECT_EQ(PartUnder(200, 200), -1);

    EXPECT_EQ(m_element.HitTestPart(0, 25, 75, nullptr, nullptr), RESULT_OK);
    // One pointer alone is accepted, but the coordinates are written only when both are given, so
    // u keeps its -1.
    float u = -1;
    EXPECT_EQ(m_element.HitTestPart(0, 25, 75, &u, nullptr), RESULT_OK);
    EXPECT_EQ(u, -1);
}

TEST_F(ElementHitTest, RangesThatDoNotFitAreMisses)
{
    C3DObject* object = m_element.m_pCollisionObject;
    // Inside the second triangle of part 0 only.
    const float x = 90;
    const float y = 90;
    // With its batch untouched the part is hit, so the misses below come from the changed ranges
    // and not from the point.
    ASSERT_EQ(m_element.HitTestPart(0, x, y, nullptr, nullptr), RESULT_OK);
    struct Case
    {
        const char* what;
        uint32_t firstVertex, firstIndex, indexCount;
    };
    // The mesh has two quads, thus 8 vertices and 12 indices. Four indices make one whole
    // triangle, and the point is in the other; 10 + 6 = 16 passes the 12 indices; 6 + 4 = 10
    // passes the 8 vertices; 0xFFFFFFF0 is close to the top of the 32-bit range, where a sum can
    // wrap to a small number.
    const Case cases[] = {
        {"index count not a multiple of three", 0, 0, 4},
        {"indices past the buffer", 0, 10, 6},
        {"vertices past the buffer", 6, 0, 6},
        {"first vertex far away", 0xFFFFFFF0u, 0, 6},
    };
    for (const Case& c : cases)
    {
        object->SetBatch(0, c.firstVertex, 4, c.firstIndex, c.indexCount, 2, PRIMITIVE_TRIANGLE_LIST, 0, 0);
        EXPECT_EQ(m_element.HitTestPart(0, x, y, nullptr, nullptr), RESULT_FAIL) << c.what;
    }
    // Read before Release, which clears m_pCollisionObject. The count of 0 shows that bad ranges
    // are refused before a vertex outside the buffer is used.
    EXPECT_EQ(Collision()->m_nBadVertexCount, 0u);
    // Without its collision object the element has nothing to hit.
    m_element.Release();
    EXPECT_EQ(m_element.HitTestPart(0, 25, 75, nullptr, nullptr), RESULT_FAIL);
}
