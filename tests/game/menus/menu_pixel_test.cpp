// The profiles page of the menus drawn through both renderers with the sample game's pictures, read
// back: the frames' body, the profile pictures cut from their grid and the next button where the
// settings put it.
#include "core/param_text.h"
#include "engine3d/container.h"
#include "game/menus/menus.h"
#include "platform/win32/file_io.h"
#include "platform/win32/utf16.h"
#include "present/zelph_font.h"
#include "tests/game/widgets/widget_world.h"
#include "tests/render_d3d8/dx81_fixture.h"
#include "tests/support/both_renderers.h"
#include "tests/support/stub_game_world.h"

#include <cstring>
#include <string>

namespace
{
// The clear colour, opaque and unlike the colours probed on the page, so that a spot where nothing
// was drawn can be told from a drawn one.
constexpr uint32_t kGrey = 0xFF404040;
// A 128 x 128 screen: small frames and buttons, the next button in the bottom right corner.
const char kSettings[] =
    "[MENU_DIALOG]\r\n"
    "BUTTONS_SLIDER_TEXTURE_FILE_NAME = textures/buttons.slider.png\r\n"
    "DLG_WIDTH_EXTRA_BORDER_RATIO = 12\r\nDLG_HEIGHT_EXTRA_FONT_RATIO = 2\r\n"
    "NORMAL_BUTTON_WIDTH = 16\r\nSMALL_BUTTON_WIDTH = 8\r\nBIG_BUTTON_WIDTH = 20\r\n"
    "NAV_NEXT_BUTTON_POS_X = 108\r\nNAV_NEXT_BUTTON_POS_Y = 112\r\n"
    "NAV_NEXT_EX_BUTTON_POS_X = 108\r\nNAV_NEXT_EX_BUTTON_POS_Y = 112\r\n"
    "BUTTONS_NAV_TEXTURE_FILE_NAME = textures/buttons.nav.png\r\n"
    "COLLECTION_BUTTON_TEXTURE_FILE_NAME = textures/buttons.Kiv.png\r\n"
    "EXTENDED_EDITION_BUTTON_TEXTURE_FILE_NAME = textures/extended.edition.png\r\n"
    "BUTTONS_PROFILES_TEXTURE_FILE_NAME = textures/buttons.profiles.png\r\n"
    "BUTTONS_MODES_TEXTURE_FILE_NAME = textures/buttons.modes.png\r\n"
    "BUTTONS_LANGS_TEXTURE_FILE_NAME = textures/buttons.langs.png\r\n"
    "DLG_UPPER_LEFT_TEXTURE_FILE_NAME = textures/dlg_up_left.png\r\n"
    "DLG_UPPER_TEXTURE_FILE_NAME = textures/dlg_up.png\r\n"
    "DLG_UPPER_RIGHT_TEXTURE_FILE_NAME = textures/dlg_up_right.png\r\n"
    "DLG_LEFT_TEXTURE_FILE_NAME = textures/dlg_left.png\r\n"
    "DLG_BODY_TEXTURE_FILE_NAME = textures/dlg_body.png\r\n"
    "DLG_RIGHT_TEXTURE_FILE_NAME = textures/dlg_right.png\r\n"
    "DLG_LOWER_LEFT_TEXTURE_FILE_NAME = textures/dlg_bottom_left.png\r\n"
    "DLG_LOWER_TEXTURE_FILE_NAME = textures/dlg_bottom.png\r\n"
    "DLG_LOWER_RIGHT_TEXTURE_FILE_NAME = textures/dlg_bottom_right.png\r\n"
    "[MORE_GAMES]\r\nPLATFORM_TEXTURE_FILE_NAME_WIN32 = textures/logo_platform.128x128.png\r\n";

// The pages without their texts, so that only the pictures are probed.
class CSilentMenus : public CMenus
{
public:
    using CMenus::CMenus;
    // Stands in for the lookup of each item's text and reports failure, so the letters cannot
    // cover the pixels that the test reads.
    ResultCode GetItemText(const MenuItem*, WCHAR* text, uint32_t, bool) override
    {
        // The buffer is ended even though the call fails, so a caller that reads it anyway finds
        // an empty text and not leftover characters.
        text[0] = 0;
        return RESULT_FAIL;
    }
};

class MenuPixelTest : public CBothRenderersFixture<CDX81Fixture>
{
protected:
    void SetUp() override
    {
        // The base goes first, as the lines below fill in the private world data reached through
        // P().
        CDX81Fixture::SetUp();
        m_World.SetStorage(0x2422, u"Kiv Adventure", u"Vantermoorlock", u"", 0);
        m_World.m_nPlatform = 0;
        m_World.m_MenuTextStyle = TextStyle{3.0f, 20.0f, 0xFFFFFFFF};
        CWorldPrivate* p = P();
        p->m_pWorld = &m_World;
        // The settings are read from the text above, held in memory, so the positions the test
        // expects do not depend on a settings file.
        p->m_pParamPath = &m_Settings;
        // The virtual screen is as large as the test's target, so a position in the menus is also
        // a pixel position and needs no scaling before it is probed.
        p->m_nVirtualWidth = DX_TEST_SIZE;
        p->m_nVirtualHeight = DX_TEST_SIZE;
        const std::u16string archive =
            Utf8ToUtf16((SampleDataFolder() + "Vantermoorlock_full_Win32.pak").c_str());
        // The path is turned into UTF-16 for the wide open call, and the archive is opened as
        // binary, since text mode would alter its bytes.
        p->m_MainPacker.m_pFile = _wfopen(archive.c_str(), u"rb");
        ASSERT_NE(p->m_MainPacker.m_pFile, nullptr);
        p->m_pfnPackerFinder = FindPackerEntry;
    }
    void TearDown() override
    {
        std::fclose(P()->m_MainPacker.m_pFile);
        // Cleared before the base is torn down, so that nothing there can reach the closed file.
        P()->m_MainPacker.m_pFile = nullptr;
        CDX81Fixture::TearDown();
    }

    CStubGameWorld m_World;
    // A member and not a local of SetUp, because the private world data keeps a pointer to it
    // while the test runs.
    CParamText m_Settings{kSettings, static_cast<uint32_t>(std::strlen(kSettings))};
};

TEST_F(MenuPixelTest, TheProfilesPageShowsItsFramesPicturesAndNextButton)
{
    // The body runs once for each renderer and builds its font and menus anew, since their
    // pictures belong to the engine of that turn.
    ForEachRenderer(
        [this](const RendererTurn& turn)
        {
            // Set before the font and the menus are loaded, so that both find this turn's engine.
            m_World.m_p3DEngine = turn.m_pEngine;
            CZelphFont font(P());
            ASSERT_EQ(font.Load(FONT_LOAD_SCREEN, FONT_DEFAULT_MAX_QUADS), RESULT_OK);
            *font.m_pMetrics = FontMetrics{10, {0, 0, 0}, 100.0f, 64.0f};
            // The world now points to a local of this turn; the pointer must be cleared again
            // before the font goes out of scope.
            m_World.m_pFont = &font;
            CSilentMenus menus(P());
            menus.m_fBorderSize = 4.0f;
            ASSERT_EQ(menus.Load(), RESULT_OK);
            menus.SetPage(MENU_PAGE_PROFILES);
            // The places are read only after the page has been set and updated once.
            menus.Update();

            float slot[3] = {}, frame[3] = {}, next[3] = {};
            // The slot's id joined with the main part finds the picture, while the bare id below
            // finds the frame around it.
            menus.m_pItemContainer->FindById(MENU_ID_PROFILE_SLOT | MENU_PART_MAIN)->GetWorldPosition(slot);
            menus.m_pItemContainer->FindById(MENU_ID_PROFILE_SLOT)->GetWorldPosition(frame);
            menus.m_pItemContainer->FindById(DIALOG_CODE_NEXT_EX)->GetWorldPosition(next);
            // The settings place the button at 108, 112, and its container must stand exactly
            // there before its pixels mean anything.
            EXPECT_FLOAT_EQ(next[0], 108.0f);
            EXPECT_FLOAT_EQ(next[1], 112.0f);

            P()->m_nClearColor = kGrey;
            ASSERT_EQ(turn.m_pEngine->BeginFrame(), RESULT_OK);
            menus.Render();
            // The pixels are read while the frame is still open, after the menus are drawn and
            // before EndFrame.
            const CPixelFrame pixels = turn.m_fnReadFrame();
            turn.m_pEngine->EndFrame();
            const auto expect = [&pixels](float x, float y, uint32_t colour, int tolerance)
            {
                // The position is cut to whole pixels: the next button's disc, four above its
                // centre at 108, 112, is read at 108, 108.
                const uint32_t seen = pixels.At(static_cast<int>(x), static_cast<int>(y));
                EXPECT_TRUE(ColourNear(seen, colour, tolerance))
                    << "at " << x << ", " << y << ": " << std::hex << seen;
            };
            // The first profile's face left of its picture's centre, its white head above; the frame's
            // dark blue body over the grey; the next button's green disc above its white arrow; the
            // screen's corner left clear.
            expect(slot[0] - 4.0f, slot[1], 0x3366CC, 40);
            expect(slot[0], slot[1] - 2.0f, 0xFFFFFF, 40);
            // The frame's centre is free of the pictures, and its body has a narrower tolerance
            // than the profile's face and head.
            expect(frame[0], frame[1], 0x1C2337, 24);
            expect(next[0], next[1] - 4.0f, 0x339E47, 40);
            expect(next[0], next[1], 0xFFFFFF, 60);
            // The cleared corner is plain colour with no picture over it, so it must match the
            // grey almost exactly.
            expect(2.0f, 2.0f, 0x404040, 2);

            // The menus are released first, while the font and the engine they were loaded with
            // are still set in the world.
            EXPECT_EQ(menus.Release(), RESULT_OK);
            m_World.m_pFont = nullptr;
            font.Release();
            m_World.m_p3DEngine = nullptr;
        });
}
} // namespace
