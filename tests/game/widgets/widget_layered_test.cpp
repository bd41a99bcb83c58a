// The layered title and ending screens: their record from the data writer, the meshes loaded while
// shown, and each layer's place and scale in the zoom, slide and parallax drawings.
#include "core/stream.h"
#include "engine3d/object.h"
#include "game/widgets/screen_layered_menu.h"
#include "present/element_kind.h"
#include "tests/game/widgets/widget_hint_world.h"
#include "tools/file_writers/widget_record_writer.h"

#include <cstring>

namespace
{
// Checks a screen made of numbered mesh subsets by the draws it leaves in the recording engine's
// log. A record is built in memory, packed into an archive beside its meshes and read back through
// LoadFromRaw; Show then loads the meshes, and each render call is judged by subset, position and
// scale. The fixture opens the archive before it loads the screen, and a test that needs another
// record swaps the archive with OpenWith and reads again.
constexpr float kOriginX = 512.0f, kOriginY = 384.0f;

// A layer's fields are its subset, m_bSkipA, m_bSkipB, depth, and parallax across and down. Layers
// 1 and 2 carry one different flag each, so a reader that mixed the two up would be caught.
LayeredMenuInput ThreeLayers()
{
    LayeredMenuInput record;
    record.layers = {
        {0, 0, 0, 0.0f, 0.0f, 0.0f}, {1, 0, 1, 0.5f, 10.0f, 20.0f}, {2, 1, 0, 0.25f, 1.0f, 1.0f}};
    record.parts = {2};
    record.originX = kOriginX;
    record.originY = kOriginY;
    record.spare = 77;
    return record;
}

class LayeredTest : public WidgetWorldTest
{
protected:
    void SetUp() override
    {
        // The copied size includes the closing zero, so the folder name ends where it should.
        std::memcpy(m_pData->m_szRawFolder, u"_raw.test/", sizeof(u"_raw.test/"));
        OpenWith(BuildLayeredMenuRecord(ThreeLayers()));
        ASSERT_EQ(m_Screen.Load(), RESULT_OK);
    }
    void TearDown() override { m_Screen.Release(); }

    // Packs the record with two copies of one model: centred squares 200, 100 and 20 units wide,
    // which become subsets 0 to 2. The file names carry the number 1 that m_Screen is built with.
    void OpenWith(const std::string& body)
    {
        const std::string model =
            QuadModel({{-100, -100, 100, 100, 0, ""}, {-50, -50, 50, 50, 0, ""}, {-10, -10, 10, 10, 0, ""}});
        ASSERT_TRUE(
            m_World.OpenArchive({{"_raw.test/_menu_1.raw", BuildRawFileHeader(ELEMENT_TEST_TAG) + body},
                                 {"_raw.test/_menu_1.obj.3dx", model},
                                 {"_raw.test/_menu_1.col.3dx", model}}));
    }
    // The stream is closed whatever LoadFromRaw answers, so a refused record leaves nothing open.
    // RESULT_MISSING keeps an absent file apart from a refused one.
    ResultCode ReadRecord()
    {
        CStream* stream = m_World.OpenRecord(u"_raw.test/_menu_1.raw");
        if (stream == nullptr)
            return RESULT_MISSING;
        const ResultCode result = m_Screen.LoadFromRaw(stream);
        CloseStream(stream);
        return result;
    }

    struct Placed
    {
        uint32_t subset;
        float x, y, scale;
    };
    std::vector<Placed> Drawn(void (*render)(CScreenLayeredMenu*))
    {
        // Without this, draws of an earlier render call would be counted again.
        Engine()->m_Log.Clear();
        render(&m_Screen);
        std::vector<Placed> placed;
        // Matrix elements 12 and 13 are the translation and element 0 is the scale across.
        for (const C3DRecordEvent& e : DrawsOf(m_Screen.m_pSceneObject))
            placed.push_back({e.m_nSubset, e.m_mMatrix[12], e.m_mMatrix[13], e.m_mMatrix[0]});
        return placed;
    }

    CScreenLayeredMenu m_Screen{Private(), 1};
};

TEST_F(LayeredTest, TheRecordReadsAndTheMeshesLiveWhileShown)
{
    EXPECT_EQ(m_Screen.m_nKind, static_cast<uint32_t>(ELEMENT_KIND_LAYERED_MENU));
    ASSERT_EQ(ReadRecord(), RESULT_OK);
    ASSERT_EQ(m_Screen.m_aLayers.size(), 3u);
    EXPECT_EQ(m_Screen.m_aLayers[2].m_bSkipA, 1);
    EXPECT_EQ(m_Screen.m_aLayers[1].m_bSkipB, 1);
    EXPECT_FLOAT_EQ(m_Screen.m_aLayers[1].m_fParallaxY, 20.0f);
    ASSERT_EQ(m_Screen.m_aParts.size(), 1u);
    EXPECT_EQ(m_Screen.m_aParts[0], 2u);
    EXPECT_FLOAT_EQ(m_Screen.m_vOrigin[0], kOriginX);
    EXPECT_EQ(m_Screen.m_nSpare, 77u);

    EXPECT_EQ(m_Screen.Show(), RESULT_OK);
    EXPECT_TRUE(m_Screen.m_bVisible);
    EXPECT_EQ(m_Screen.m_pSceneObject->GetSubsetCount(), 3u);
    EXPECT_EQ(m_Screen.m_pCollisionObject->GetSubsetCount(), 3u);
    // Hide empties both objects but keeps them, so the pointers stay usable below.
    m_Screen.Hide();
    EXPECT_FALSE(m_Screen.m_bVisible);
    EXPECT_EQ(m_Screen.m_pSceneObject->GetSubsetCount(), 0u);
    EXPECT_EQ(m_Screen.m_pCollisionObject->GetSubsetCount(), 0u);
    // Shown again, the meshes come back.
    EXPECT_EQ(m_Screen.Show(), RESULT_OK);
    EXPECT_EQ(m_Screen.m_pSceneObject->GetSubsetCount(), 3u);
}

TEST_F(LayeredTest, EachDrawingPlacesAndScalesTheLayersByDepthParallaxAndFlags)
{
    ASSERT_EQ(ReadRecord(), RESULT_OK);
    ASSERT_EQ(m_Screen.Show(), RESULT_OK);
    // Each layer shifts by its parallax times this direction: layer 1 by 10 x 0.5 = 5 across and
    // 20 x -1 = -20 down, layer 2 by 0.5 and -1.
    m_pData->m_vViewDirection[0] = 0.5f;
    m_pData->m_vViewDirection[1] = -1.0f;
    struct Case
    {
        const char* name;
        float progress;
        void (*render)(CScreenLayeredMenu*);
        std::vector<Placed> expected;
    };
    // The part ends each list at the origin and unscaled, although layer 2 shares its subset and
    // has a depth of 0.25. Layer 2 itself is absent from the zooms and the slide, because its
    // m_bSkipA is set.
    const Placed part = {2, kOriginX, kOriginY, 1.0f};
    const Case cases[] = {
        {"zoom in at the start",
         0.0f,
         [](CScreenLayeredMenu* s) { s->RenderZoomIn(); },
         {{0, kOriginX, kOriginY, 1.0f}, {1, kOriginX, kOriginY, 1.0f}, part}},
        {"zoom in at the end",
         1.0f,
         [](CScreenLayeredMenu* s) { s->RenderZoomIn(); },
         {{0, kOriginX, kOriginY, 1.0f}, {1, kOriginX, kOriginY, 1.5f}, part}},
        {"zoom out at the start",
         0.0f,
         [](CScreenLayeredMenu* s) { s->RenderZoomOut(); },
         {{0, kOriginX, kOriginY, 1.0f}, {1, kOriginX, kOriginY, 2.0f}, part}},
        {"slide without a slide vector",
         0.5f,
         [](CScreenLayeredMenu* s) { s->RenderSlide(); },
         {{0, kOriginX, kOriginY, 1.0f}, {1, kOriginX, kOriginY, 1.5f}, part}},
        {"parallax, every layer",
         0.0f,
         [](CScreenLayeredMenu* s) { s->RenderParallax(false, false); },
         {{0, kOriginX, kOriginY, 1.0f},
          {1, kOriginX + 5.0f, kOriginY - 20.0f, 1.5f},
          {2, kOriginX + 0.5f, kOriginY - 1.0f, 1.25f},
          part}},
        {"parallax without the flagged layers",
         0.0f,
         [](CScreenLayeredMenu* s) { s->RenderParallax(true, true); },
         {{0, kOriginX, kOriginY, 1.0f}, part}},
    };
    for (const Case& c : cases)
    {
        m_Screen.m_fProgress = c.progress;
        const std::vector<Placed> drawn = Drawn(c.render);
        // Stops the test before the loop can index past the shorter list.
        ASSERT_EQ(drawn.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < drawn.size(); ++i)
        {
            EXPECT_EQ(drawn[i].subset, c.expected[i].subset) << c.name << " " << i;
            EXPECT_NEAR(drawn[i].x, c.expected[i].x, 1e-3) << c.name << " " << i;
            EXPECT_NEAR(drawn[i].y, c.expected[i].y, 1e-3) << c.name << " " << i;
            EXPECT_NEAR(drawn[i].scale, c.expected[i].scale, 1e-5) << c.name << " " << i;
        }
    }
}

TEST_F(LayeredTest, TheAnimationsAnswerOnceWhenTheProgressPassesOne)
{
    int answers = 0, frame = 0, answeredAt = 0;
    // A step is about 0.01, so the answer comes at frame 100, or 101 if the sum rounds low. The
    // progress then starts over and reaches about 0.5 in the remaining frames.
    for (frame = 1; frame <= 150; ++frame)
        if (m_Screen.AdvanceSlow())
        {
            ++answers;
            answeredAt = frame;
        }
    EXPECT_EQ(answers, 1);
    EXPECT_GE(answeredAt, 100);
    EXPECT_LE(answeredAt, 101);
    EXPECT_LT(m_Screen.m_fProgress, 0.51f);
    m_Screen.ResetProgress();
    // Two fast steps stay short of one; the third passes it, answers and puts the progress back to
    // 0.
    EXPECT_FALSE(m_Screen.AdvanceFast());
    EXPECT_FALSE(m_Screen.AdvanceFast());
    EXPECT_TRUE(m_Screen.AdvanceFast());
    EXPECT_EQ(m_Screen.m_fProgress, 0.0f);
}

TEST_F(LayeredTest, ShortOrOverstatedRecordsFailAndEmptyOnesDrawNothing)
{
    const std::string whole = BuildLayeredMenuRecord(ThreeLayers());
    OpenWith(whole.substr(0, whole.size() - 1));
    EXPECT_EQ(ReadRecord(), RESULT_FAIL);

    // A layer count far beyond the file.
    LayeredMenuInput none;
    std::string huge = BuildLayeredMenuRecord(none);
    // The layer count directly follows the common element record, so that record's size is its
    // offset. The four bytes are little-endian 0x7FFFFFFF.
    const size_t countAt = BuildElementRecord(none.element).size();
    huge.replace(countAt, 4, std::string("\xFF\xFF\xFF\x7F", 4));
    OpenWith(huge);
    EXPECT_EQ(ReadRecord(), RESULT_FAIL);

    OpenWith(BuildLayeredMenuRecord(none));
    ASSERT_EQ(ReadRecord(), RESULT_OK);
    ASSERT_EQ(m_Screen.Show(), RESULT_OK);
    EXPECT_TRUE(Drawn([](CScreenLayeredMenu* s) { s->RenderParallax(false, false); }).empty());
}

TEST_F(LayeredTest, ALayerOfASubsetTheMeshLacksIsNotDrawn)
{
    LayeredMenuInput record;
    // The mesh has subsets 0 to 2 only. Subset 7 is skipped without an error and the layer after
    // it is still drawn.
    record.layers = {{7, 0, 0, 0.0f, 0.0f, 0.0f}, {1, 0, 0, 0.0f, 0.0f, 0.0f}};
    OpenWith(BuildLayeredMenuRecord(record));
    ASSERT_EQ(ReadRecord(), RESULT_OK);
    ASSERT_EQ(m_Screen.Show(), RESULT_OK);
    const auto drawn = Drawn([](CScreenLayeredMenu* s) { s->RenderZoomIn(); });
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].subset, 1u);
}

TEST_F(LayeredTest, AMissingMeshFailsTheShow)
{
    ASSERT_TRUE(m_World.OpenArchive({{"other.txt", "x"}}));
    EXPECT_EQ(m_Screen.Show(), RESULT_FAIL);
    EXPECT_FALSE(m_Screen.m_bVisible);
}

} // namespace
