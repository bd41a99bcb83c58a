// The drawn mouse cursor on the recording 3D module, made by the world's maker with its pictures in the
// archive, and drawn by the world's Render.
#include "core/math3d.h"
#include "core/param_text.h"
#include "core/world_private.h"
#include "engine3d/texture.h"
#include "present/mouse_cursor.h"
#include "present/screen_managers.h"
#include "tests/present/recording_strings_world.h"
#include "tools/engine3d_recording/engine_recording.h"
#include "tools/engine3d_recording/object_recording.h"
#include "tools/file_writers/image_writers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// All four pixels get the same colour, three bytes each, so pixel (0, 0) is enough to tell which
// picture a texture was made from.
std::string OnePixelPng(char r, char g, char b)
{
    PngFixture png;
    png.width = 2;
    png.height = 2;
    png.rows = {std::string{r, g, b, r, g, b}, std::string{r, g, b, r, g, b}};
    return EncodePng(png);
}

// Names without a folder have no extension to pick a decoder by: the pictures live in one.
const std::string PICTURES = "[EXTRA_PLATFORM]\r\nMOUSE_CURSOR_TEXTURE_FILE_NAME = cursor/mouse.png\r\n"
                             "WINDOW_CORNER_TEXTURE_FILE_NAME = cursor/corner.png\r\n";

// The fixture loads no cursor itself: the tests call LoadMouseCursor, so they can change the
// archive and the settings first.
class CursorTest : public RecordingStringsWorldTest
{
protected:
    void BeforeEngineLoad() override
    {
        // The corner's vertices are worked out from this virtual size, so it must stand before the
        // quad is built: 800 - 16 = 784 and 600 - 16 = 584 in the first test.
        m_pPrivate->m_nVirtualWidth = 800;
        m_pPrivate->m_nVirtualHeight = 600;
    }
    void SetUp() override
    {
        RecordingStringsWorldTest::SetUp();
        RegisterScreenManagers(m_pWorld);
        OpenMain({{"cursor/mouse.png", OnePixelPng('\xFF', 0, 0)},
                  {"cursor/corner.png", OnePixelPng(0, 0, '\xFF')}});
        UseSettings(PICTURES);
    }
    void TearDown() override
    {
        // The cursor holds an engine object, so it is released before the base fixture is torn
        // down. The last test has released it by then, so this call also meets a released manager.
        ReleaseManager(m_pWorld->m_pMouseCursor);
        RecordingStringsWorldTest::TearDown();
    }

    // Call it after LoadMouseCursor, since m_pMouseCursor is followed without a check. The cast
    // gives null for an object that is not a recording one.
    C3DObjectRecording* Quad()
    {
        return dynamic_cast<C3DObjectRecording*>(m_pWorld->m_pMouseCursor->m_pQuad);
    }
    std::vector<C3DRecordEvent> RenderedDraws()
    {
        m_pEngine->m_Log.Clear();
        EXPECT_EQ(m_pWorld->Render(), RESULT_OK);
        return m_pEngine->m_Log.OfKind(C3DRecordKind::DrawSubset);
    }
};

void ExpectSprite(C3DObjectRecording* quad, uint32_t first, float x0, float y0, float x1, float y1)
{
    // Rows run along the y0 edge, then the y1 edge, x0 before x1; the last two numbers are texture
    // coordinates, which spread the whole picture over the sprite.
    const float corners[4][4] = {{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x0, y1, 0, 1}, {x1, y1, 1, 1}};
    for (uint32_t c = 0; c < 4; ++c)
    {
        const C3DRecordingVertex& v = quad->m_aVertices[first + c];
        EXPECT_FLOAT_EQ(v.m_vPosition[0], corners[c][0]) << first + c;
        EXPECT_FLOAT_EQ(v.m_vPosition[1], corners[c][1]) << first + c;
        EXPECT_FLOAT_EQ(v.m_vUV[0], corners[c][2]) << first + c;
        EXPECT_FLOAT_EQ(v.m_vUV[1], corners[c][3]) << first + c;
        EXPECT_EQ(v.m_nDiffuse, 0xFFFFFFFFu);
    }
}

TEST_F(CursorTest, PointerFollowsTheMouseAndTheCornerShowsInAWindow)
{
    ASSERT_EQ(m_pWorld->LoadMouseCursor(CURSOR_POINTER | CURSOR_WINDOW_CORNER), RESULT_OK);
    C3DObjectRecording* quad = Quad();
    ASSERT_NE(quad, nullptr);
    EXPECT_FALSE(quad->m_bLocked);
    // The settings give no size here, so the pointer is 16 by 32. It is built at the origin and
    // moved by its matrix, while the corner is built in place at the far end of the screen, from
    // vertex 4 on.
    ExpectSprite(quad, 0, 0, 0, 16, 32);
    ExpectSprite(quad, 4, 784, 584, 800, 600);
    // Pixels read as alpha, red, green, blue; the picture has no alpha, so it becomes 0xFF. The
    // colours also show that subset 0 got the pointer and subset 1 the corner.
    EXPECT_EQ(quad->GetTexture(0, 0)->GetPixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(quad->GetTexture(1, 0)->GetPixel(0, 0), 0xFF0000FFu);

    m_pPrivate->m_fMouseX = 100;
    m_pPrivate->m_fMouseY = 200;
    std::vector<C3DRecordEvent> draws = RenderedDraws();
    ASSERT_EQ(draws.size(), 2u);
    // The corner is subset 1 but is drawn first, so the pointer lies on top where the two overlap.
    EXPECT_EQ(draws[0].m_nSubset, 1u);
    EXPECT_FLOAT_EQ(draws[0].m_mMatrix[12], 0.0f) << "the corner stays where it was built";
    EXPECT_EQ(draws[1].m_nSubset, 0u);
    // The sprite covers (100, 200) to (116, 232).
    EXPECT_FLOAT_EQ(draws[1].m_mMatrix[12], 100.0f);
    EXPECT_FLOAT_EQ(draws[1].m_mMatrix[13], 200.0f);
    EXPECT_FLOAT_EQ(draws[1].m_mMatrix[0], 1.0f);
    EXPECT_EQ(draws[1].m_Batch.m_nFirstVertex, 0u);
    EXPECT_EQ(draws[1].m_Batch.m_nPrimitiveCount, 2u);

    m_pPrivate->m_bFullscreen = 1;
    m_pPrivate->m_fMouseX = 5;
    draws = RenderedDraws();
    ASSERT_EQ(draws.size(), 1u) << "no corner in full screen";
    EXPECT_EQ(draws[0].m_nSubset, 0u);
    EXPECT_FLOAT_EQ(draws[0].m_mMatrix[12], 5.0f);
}

TEST_F(CursorTest, SizesAndPicturesComeFromTheSettings)
{
    OpenMain({{"cursor/big.png", OnePixelPng(0, '\xFF', 0)}});
    UseSettings("[EXTRA_PLATFORM]\r\nMOUSE_CURSOR_SIZE_WIDTH = 24\r\nMOUSE_CURSOR_SIZE_HEIGHT = 40\r\n"
                "MOUSE_CURSOR_TEXTURE_FILE_NAME = cursor/big.png\r\n");
    ASSERT_EQ(m_pWorld->LoadMouseCursor(CURSOR_POINTER), RESULT_OK);
    ExpectSprite(Quad(), 0, 0, 0, 24, 40);
    EXPECT_EQ(Quad()->GetTexture(0, 0)->GetPixel(0, 0), 0xFF00FF00u);
    // The corner has its batch but no picture, and is never drawn.
    C3DBatch corner{};
    ASSERT_EQ(Quad()->GetBatchRecord(1, &corner), RESULT_OK);
    EXPECT_EQ(corner.m_nFirstVertex, 4u);
    EXPECT_EQ(corner.m_nIndexCount, 4u);
    EXPECT_EQ(Quad()->GetTexture(1, 0), nullptr);
    const std::vector<C3DRecordEvent> draws = RenderedDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].m_nSubset, 0u);
}

TEST_F(CursorTest, AMissingPictureFailsWithTheQuadUnlocked)
{
    // This archive takes the place of the one from SetUp, while the settings still name
    // cursor/mouse.png, so the pointer's picture is the one that fails.
    OpenMain({{"cursor/corner.png", OnePixelPng(0, 0, '\xFF')}});
    EXPECT_EQ(m_pWorld->LoadMouseCursor(CURSOR_POINTER | CURSOR_WINDOW_CORNER), RESULT_FAIL);
    // The quad is made before the pictures are read and stays after the failure, so the manager
    // still has to be released.
    ASSERT_NE(Quad(), nullptr);
    EXPECT_FALSE(Quad()->m_bLocked);
    EXPECT_EQ(std::u16string(m_pPrivate->m_szLastError), u"Missing file: cursor/mouse.png");
    EXPECT_EQ(Quad()->GetTexture(1, 0), nullptr) << "nothing more is loaded after a failure";

    ReleaseManager(m_pWorld->m_pMouseCursor);
    EXPECT_EQ(m_pEngine->m_Counters.m_nObjects, 0);
    EXPECT_EQ(m_pWorld->Render(), RESULT_OK) << "no cursor: nothing to draw";
}
} // namespace
