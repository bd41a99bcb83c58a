// The toolbar's load from the built-in settings and the sample pictures, the band laid out per display
// mode, and the menu bar: its padded picture, its buttons, their pictures and their clicks.
#include "core/world_private.h"
#include "engine3d/container.h"
#include "game/widgets/size_from_name.h"
#include "present/nine_patch.h"
#include "tests/game/widgets/widget_toolbar_fixture.h"
#include "tools/engine3d_recording/object_recording.h"
#include "tools/file_writers/image_writers.h"

#include <string>

namespace
{
C3DObjectRecording* Recording(C3DObject* object)
{
    return dynamic_cast<C3DObjectRecording*>(object);
}

// An even grey picture of three bytes a pixel: a 64 x 1024 one has 1024 rows of 192 bytes.
std::string Png(uint32_t width, uint32_t height)
{
    PngFixture png;
    png.width = width;
    png.height = height;
    png.rows.assign(height, std::string(width * 3, '\x40'));
    return EncodePng(png);
}

TEST_F(ToolbarTest, LoadsFromTheBuiltInSettingsAndTheSamplePictures)
{
    ASSERT_EQ(m_pToolbar->Load(), RESULT_OK);
    EXPECT_EQ(m_pToolbar->GetMenuBarWidth(), 60.0f);
    EXPECT_EQ(m_pToolbar->m_fMenuBarHeight, 768.0f);
    // The usable width is what remains beside the 60-unit menu bar after another 40 units: 924.
    EXPECT_EQ(m_pToolbar->m_fUsableWidth, 1024.0f - 60.0f - 40.0f);
    EXPECT_EQ(m_pToolbar->m_nDisplayMode, static_cast<uint32_t>(TOOLBAR_MODE_SIMPLE_TEXTS));
    EXPECT_EQ(m_pToolbar->GetBandHeight(), 45.0f);
    EXPECT_EQ(m_pToolbar->m_nTextFadeColor, 0xFFFF0000u);
    EXPECT_EQ(m_pToolbar->m_aModes[0].m_nTextColor, 0xFFFFFFFFu);
    EXPECT_EQ(m_pToolbar->m_aModes[1].m_nBandColor, 0xFFC0C0C0u);
    EXPECT_FLOAT_EQ(m_pToolbar->m_fHighlightSpeed, 0.025f);

    // The menu bar's picture is stored 64 x 1024: the quad shows its 60 x 768 part.
    const auto& bar = Recording(m_pToolbar->m_pMenuBar)->m_aVertices;
    // Four vertices make the quad; vertex 3 is its bottom right corner, so its position is the
    // shown size and its texture coordinates are the shown share, 0.9375 by 0.75.
    ASSERT_EQ(bar.size(), 4u);
    EXPECT_EQ(bar[3].m_vPosition[0], 60.0f);
    EXPECT_EQ(bar[3].m_vPosition[1], 768.0f);
    EXPECT_FLOAT_EQ(bar[3].m_vUV[0], 60.0f / 64.0f);
    EXPECT_FLOAT_EQ(bar[3].m_vUV[1], 768.0f / 1024.0f);

    // The band fills the bottom right of the menu bar in each mode.
    for (uint32_t mode : {1u, 0u})
    {
        SCOPED_TRACE(mode);
        ASSERT_EQ(m_pToolbar->ApplyDisplayMode(mode), RESULT_OK);
        // The band is 1024 - 60 = 964 wide, so its corners lie 482 either side of a centre at 60 +
        // 482 = 542. At height 45 the centre is 768 - 22.5 = 745.5 down, at height 90 it is 723.
        const float h = mode == 0 ? 45.0f : 90.0f;
        const auto& band = Recording(m_pToolbar->m_pBand)->m_aVertices;
        EXPECT_EQ(band[0].m_vPosition[0], -482.0f);
        EXPECT_EQ(band[0].m_vPosition[1], -h / 2.0f);
        EXPECT_EQ(band[3].m_vPosition[0], 482.0f);
        EXPECT_EQ(band[3].m_nDiffuse, mode == 0 ? 0xFF000000u : 0xFFC0C0C0u);
        const float* at = m_pToolbar->m_pBand->GetMatrix();
        EXPECT_EQ(at[12], 542.0f);
        EXPECT_EQ(at[13], 768.0f - h / 2.0f);
        EXPECT_EQ(m_pToolbar->m_pFrame->m_fHeight, h);
        EXPECT_EQ(m_pToolbar->m_pFrame->GetMatrix()[13], 768.0f - h / 2.0f);
    }
    // Mode 0 is still in force from the loop's last pass, so asking for it again fails, as does
    // asking for no mode.
    EXPECT_EQ(m_pToolbar->ApplyDisplayMode(0), RESULT_FAIL);
    EXPECT_EQ(m_pToolbar->ApplyDisplayMode(TOOLBAR_MODE_NONE), RESULT_FAIL);

    // The band's edge for the pointer.
    EXPECT_EQ(m_pToolbar->HitTest(30.0f, 100.0f), RESULT_OK);
    EXPECT_EQ(m_pToolbar->HitTest(500.0f, 730.0f), RESULT_OK);
    EXPECT_EQ(m_pToolbar->HitTest(500.0f, 720.0f), RESULT_FAIL);
    EXPECT_EQ(m_pToolbar->Release(), RESULT_OK);
    EXPECT_EQ(m_pToolbar->m_pBand, nullptr);
    EXPECT_EQ(m_pToolbar->m_pButtonRoot, nullptr);
}

// One way to spoil the load: a piece of the settings text exchanged for another, pictures added or
// replaced in the archive, or pictures left out of it.
struct LoadFailure
{
    const char* m_szName;
    std::string m_szFrom, m_szTo;
    std::vector<PakInput> m_aReplaced;
    std::vector<std::string> m_aLeft;
    const char16_t* m_szLog; // a part of the log line, or null
};

TEST_F(ToolbarTest, LoadFailsOnAMissingPictureOrAMenuBarNameWithoutItsSize)
{
    const LoadFailure cases[] = {
        {"a frame piece is missing", "", "", {}, {"textures.Desktop/toolbar_body.png"}, u"toolbar_body.png"},
        {"the second button grid is missing",
         "",
         "",
         {},
         {"textures/buttons.modes.png"},
         u"buttons.modes.png"},
        {"the menu bar's name carries no size",
         "textures.Desktop/menubar.60x768.png",
         "textures.Desktop/menubar.png",
         {{"textures.Desktop/menubar.png", Png(64, 1024)}},
         {},
         u"\"textures.Desktop/menubar.png\" invalid file format, must be \"name.WidthxHeight.ext\""},
        {"the size is no number",
         "menubar.60x768.png",
         "menubar.60xtall.png",
         {{"textures.Desktop/menubar.60xtall.png", Png(64, 1024)}},
         {},
         u"invalid file format"},
        // Stored at its shown size, which is no power of two: the reader refuses it.
        {"the menu bar is not padded",
         "",
         "",
         {{"textures.Desktop/menubar.60x768.png", Png(60, 768)}},
         {},
         nullptr},
    };
    for (const LoadFailure& c : cases)
    {
        SCOPED_TRACE(c.m_szName);
        UseSettings(c.m_szFrom, c.m_szTo);
        OpenArchive(c.m_aReplaced, c.m_aLeft);
        // Lines of the case before must not satisfy the search below.
        m_log.Lines().clear();
        EXPECT_EQ(m_pToolbar->Load(), RESULT_FAIL);
        if (c.m_szLog != nullptr)
        {
            // Written with logging on.
            bool found = false;
            for (const LogCapture::Line& line : m_log.Lines())
                found =
                    found || (line.m_bEnabled != 0 && line.m_szLine.find(c.m_szLog) != std::u16string::npos);
            EXPECT_TRUE(found);
        }
        // A failed load may have made some of its objects already; they go before the next case
        // loads again.
        m_pToolbar->Release();
    }
}

// The size is the part between the last two dots, so earlier dots in the name do no harm. Both
// numbers must be there with nothing after them; otherwise both results are -1, even when one half
// reads well, as in 60x.
TEST(SizeFromName, ReadsTheSizeBeforeTheExtension)
{
    struct Case
    {
        const char16_t* m_szName;
        int32_t m_nWidth, m_nHeight;
    };
    const Case cases[] = {
        {u"textures.Desktop/menubar.60x768.png", 60, 768},
        {u"logo.windows.128x128.png", 128, 128},
        {u"menubar.png", -1, -1},
        {u"menubar", -1, -1},
        {u"menubar.60x.png", -1, -1},
        {u"menubar.x768.png", -1, -1},
        {u"menubar.60x768x2.png", -1, -1},
        {u"menubar.99999999x1.png", -1, -1},
    };
    for (const Case& c : cases)
    {
        // Starting from 0 shows that the parser itself writes the -1 on a refusal.
        int32_t w = 0, h = 0;
        ParseSizeFromName(c.m_szName, &w, &h);
        // The names are plain ASCII, so narrowing them unit by unit gives a readable message.
        EXPECT_EQ(w, c.m_nWidth) << std::string(c.m_szName, c.m_szName + std::u16string(c.m_szName).size());
        EXPECT_EQ(h, c.m_nHeight);
    }
}

// The face's three flags, the points of press and release, and what must follow. RESULT_OK means
// that a button took the click, which can happen without any call.
struct ClickCase
{
    const char* m_szName;
    bool m_bObjective, m_bZoomDisabled, m_bDeveloper;
    float m_afPress[2], m_afRelease[2];
    ResultCode m_nAnswer;
    const char* m_szCall; // or null
};

// The press point is read from the world and the release point comes as the argument; both must
// fall on the same button. Developer mode turns the zoom button into skip, even while zoom is not
// available.
TEST_F(ToolbarTest, MenuBarButtonsActWhenPressedAndReleasedOnTheSameOne)
{
    LoadToolbar();
    const ClickCase cases[] = {
        {"objective", true, false, false, {30, 467}, {30, 467}, RESULT_OK, "objective"},
        {"objective, low edge of its taller extent",
         true,
         false,
         false,
         {30, 467},
         {30, 501},
         RESULT_OK,
         "objective"},
        {"right of the objective button", true, false, false, {63, 467}, {63, 467}, RESULT_FAIL, nullptr},
        {"no objective: the grey picture takes the click",
         false,
         false,
         false,
         {30, 467},
         {30, 467},
         RESULT_OK,
         nullptr},
        {"zoom", false, false, false, {30, 554}, {30, 554}, RESULT_OK, "zoom"},
        {"zoom in developer mode", false, false, true, {30, 554}, {30, 554}, RESULT_OK, "skip"},
        {"zoom not available", false, true, false, {30, 554}, {30, 554}, RESULT_OK, nullptr},
        {"zoom not available, developer mode", false, true, true, {30, 554}, {30, 554}, RESULT_OK, "skip"},
        {"pause", false, false, false, {30, 645}, {30, 645}, RESULT_OK, "pause"},
        {"pressed on zoom, released on pause",
         false,
         false,
         false,
         {30, 554},
         {30, 645},
         RESULT_FAIL,
         nullptr},
        {"between two buttons", false, false, false, {30, 510}, {30, 510}, RESULT_FAIL, nullptr},
        {"the band", false, false, false, {500, 760}, {500, 760}, RESULT_FAIL, nullptr},
    };
    for (const ClickCase& c : cases)
    {
        SCOPED_TRACE(c.m_szName);
        m_pFace->m_bObjective = c.m_bObjective;
        m_pFace->m_bZoomDisabled = c.m_bZoomDisabled;
        m_pFace->m_bDeveloper = c.m_bDeveloper;
        m_pFace->m_aCalls.clear();
        // Without this the buttons would still stand as the previous case left them.
        m_pToolbar->RefreshButtons();
        m_pPrivate->m_fPressX = c.m_afPress[0];
        m_pPrivate->m_fPressY = c.m_afPress[1];
        EXPECT_EQ(m_pToolbar->OnButtonClick(c.m_afRelease[0], c.m_afRelease[1]), c.m_nAnswer);
        // Comparing the whole list also catches a second or unwanted call.
        EXPECT_EQ(m_pFace->m_aCalls,
                  c.m_szCall != nullptr ? std::vector<std::string>{c.m_szCall} : std::vector<std::string>{});
    }
}

TEST_F(ToolbarTest, MenuBarDrawsItsStripAndTheShownButtons)
{
    LoadToolbar();
    // With an objective the first button shows subset 0 instead of its grey subset 1; zoom and
    // pause add subsets 2 and 4.
    m_pFace->m_bObjective = true;
    m_pToolbar->RefreshButtons();
    m_pEngine->m_Log.Clear();
    m_pToolbar->RenderButtons();
    std::vector<std::pair<const C3DObject*, uint32_t>> drawn;
    for (const C3DRecordEvent& e : m_pEngine->m_Log.OfKind(C3DRecordKind::DrawSubset))
        drawn.push_back({e.m_pObject, e.m_nSubset});
    // The strip comes first so that the buttons lie on top of it.
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[0].first, m_pToolbar->m_pMenuBar);
    EXPECT_EQ(drawn[1], std::make_pair(static_cast<const C3DObject*>(m_pToolbar->m_pButtons), 0u));
    EXPECT_EQ(drawn[2], std::make_pair(static_cast<const C3DObject*>(m_pToolbar->m_pButtons), 2u));
    EXPECT_EQ(drawn[3], std::make_pair(static_cast<const C3DObject*>(m_pToolbar->m_pButtons), 4u));

    // The pictures of the buttons: 64-unit squares on quarters of the two grids.
    const auto& v = Recording(m_pToolbar->m_pButtons)->m_aVertices;
    // Five pictures of four vertices each, so picture n starts at vertex 4n: vertex 4 opens the
    // grey objective, 8 the zoom, and 19 is the last corner of the pause picture.
    ASSERT_EQ(v.size(), 20u);
    EXPECT_EQ(v[0].m_vPosition[0], -32.0f);
    EXPECT_EQ(v[3].m_vPosition[1], 32.0f);
    EXPECT_EQ(v[4].m_vUV[1], 0.5f);  // objective off: bottom left
    EXPECT_EQ(v[8].m_vUV[0], 0.5f);  // zoom: top right
    EXPECT_EQ(v[19].m_vUV[0], 1.0f); // pause: bottom right of the second grid
    // Pictures 0 and 4 come from different grids, hence different textures.
    EXPECT_NE(m_pToolbar->m_pButtons->GetTexture(4, 0), m_pToolbar->m_pButtons->GetTexture(0, 0));

    // A single picture for the tutorial pages, where the page puts it.
    m_pEngine->m_Log.Clear();
    const float at[3] = {200.0f, 300.0f, 0.0f};
    m_pToolbar->RenderPauseButton(at);
    const auto single = m_pEngine->m_Log.OfKind(C3DRecordKind::DrawSubset);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].m_nSubset, 4u);
    // The given point becomes the translation, so the picture is centred there and not at its
    // place in the menu bar.
    EXPECT_EQ(single[0].m_mMatrix[12], 200.0f);
    EXPECT_EQ(single[0].m_mMatrix[13], 300.0f);
}
} // namespace
