// The toolbar drawn through both renderers on a 128 x 128 screen from pictures in the main archive: the
// band with an entry's text, the frame's border, the menu bar showing only the named part of its padded
// picture, and the shown buttons on their quarters of the two grids.
#include "core/packer.h"
#include "core/param_text.h"
#include "core/program_key.h"
#include "core/world_private.h"
#include "platform/win32/file_io.h"
#include "tests/game/widgets/widget_toolbar_fixture.h"
#include "tests/present/font_grid_image.h"
#include "tests/present/particle_pixel_fixture.h"
#include "tests/support/stub_game_world.h"
#include "tests/support/temp_dir.h"
#include "tools/file_writers/pak_writer.h"
#include "tools/picture_kit/toolbar_pictures.h"

#include <cstdio>
#include <functional>
#include <string>

namespace
{
// Colours are 0xRRGGBB without alpha. Black is also the clear colour, so a point expected to be
// kBlack is one where nothing was drawn.
constexpr uint32_t kBlack = 0x000000, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF,
                   kYellow = 0xFFFF00, kGrey = 0x808080, kCyan = 0x00FFFF, kMagenta = 0xFF00FF;

// An opaque picture from a colour per texel (0xRRGGBB).
std::string Picture(uint32_t width, uint32_t height,
                    const std::function<uint32_t(uint32_t, uint32_t)>& colour)
{
    // The top byte makes every texel fully opaque, so the callers give 24 bits only: kRed becomes
    // 0xFFFF0000.
    return DrawPicture(width, height, [&](uint32_t x, uint32_t y) { return 0xFF000000u | colour(x, y); });
}

// Four flat blocks of 8 x 8 texels, so that the colour seen on a button tells which quarter of the
// grid it was cut from. Texel (12, 3), for example, has x >= 8 and y < 8 and takes topRight.
std::string Quarters(uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft, uint32_t bottomRight)
{
    return Picture(16, 16,
                   [=](uint32_t x, uint32_t y)
                   { return y < 8 ? (x < 8 ? topLeft : topRight) : (x < 8 ? bottomLeft : bottomRight); });
}

// The sizes here fix the points that the test reads. A band 24 high on a 128 high screen starts at
// y 104 and has its middle line at 116; its border of 4 ends at 108. The text starts at 12 (the
// menu bar's width) + 4 = 16. Button positions are centres: width 16 at (40, 20) covers x 32 to 48
// and y 12 to 28.
const char kSettings[] = "[TOOLBAR]\r\n"
                         "TOOLBAR_HEIGHT_SIMPLE_TEXTS_SIZE = 24\r\n"
                         "TOOLBAR_HEIGHT_SIMPLE_TEXTS_COLOR_R = 0\r\n"
                         "TOOLBAR_HEIGHT_SIMPLE_TEXTS_COLOR_G = 0\r\n"
                         "TOOLBAR_HEIGHT_SIMPLE_TEXTS_COLOR_B = 255\r\n"
                         "TOOLBAR_HEIGHT_SIMPLE_TEXTS_TEXT_COLOR_R = 255\r\n"
                         "TOOLBAR_HEIGHT_SIMPLE_TEXTS_TEXT_COLOR_G = 255\r\n"
                         "TOOLBAR_HEIGHT_SIMPLE_TEXTS_TEXT_COLOR_B = 255\r\n"
                         "TOOLBAR_BORDER_HEIGHT_REF = 4\r\n"
                         "TOOLBAR_TEXT_SIZE_START_X = 4\r\n"
                         "TOOLBAR_TEXT_SIZE_SEPARATOR_X = 8\r\n"
                         "DLG_UPPER_LEFT_TEXTURE_FILE_NAME = t/toolbar_up_left.png\r\n"
                         "DLG_UPPER_TEXTURE_FILE_NAME = t/toolbar_up.png\r\n"
                         "DLG_UPPER_RIGHT_TEXTURE_FILE_NAME = t/toolbar_up_right.png\r\n"
                         "DLG_LEFT_TEXTURE_FILE_NAME = t/toolbar_left.png\r\n"
                         "DLG_BODY_TEXTURE_FILE_NAME = t/toolbar_body.png\r\n"
                         "DLG_RIGHT_TEXTURE_FILE_NAME = t/toolbar_right.png\r\n"
                         "DLG_LOWER_LEFT_TEXTURE_FILE_NAME = t/toolbar_bottom_left.png\r\n"
                         "DLG_LOWER_TEXTURE_FILE_NAME = t/toolbar_bottom.png\r\n"
                         "DLG_LOWER_RIGHT_TEXTURE_FILE_NAME = t/toolbar_bottom_right.png\r\n"
                         "[MENUBAR]\r\n"
                         "MENUBAR_TEXTURE_FILE_NAME = textures/menubar.12x100.png\r\n"
                         "BUTTON_WIDTH = 16\r\n"
                         "OBJCTIF_BUTTON_POS_X = 40\r\n"
                         "OBJCTIF_BUTTON_POS_Y = 20\r\n"
                         "ZOOM_BUTTON_POS_X = 40\r\n"
                         "ZOOM_BUTTON_POS_Y = 44\r\n"
                         "PAUSE_BUTTON_POS_X = 40\r\n"
                         "PAUSE_BUTTON_POS_Y = 68\r\n"
                         "BUTTONS_MENU_TEXTURE_1_FILE_NAME = t/buttons.ingame.png\r\n"
                         "BUTTONS_MENU_TEXTURE_2_FILE_NAME = t/buttons.modes.png\r\n";

class ToolbarPixelTest : public BothRenderersTest
{
protected:
    void SetUp() override
    {
        BothRenderersTest::SetUp();
        std::vector<PakInput> entries;
        // The names built here have to match the DLG_ entries of kSettings. All eight border
        // pieces are green and the body is blue, so one pixel tells border from body.
        for (const char* piece :
             {"up_left", "up", "up_right", "left", "right", "bottom_left", "bottom", "bottom_right"})
            entries.push_back({std::string("t/toolbar_") + piece + ".png",
                               Picture(16, 16, [](uint32_t, uint32_t) { return kGreen; })});
        entries.push_back({"t/toolbar_body.png", Picture(16, 16, [](uint32_t, uint32_t) { return kBlue; })});
        // Stored 16 x 128; the 12 x 100 part that shows is red, the padding green.
        entries.push_back(
            {"textures/menubar.12x100.png",
             Picture(16, 128, [](uint32_t x, uint32_t y) { return x < 12 && y < 100 ? kRed : kGreen; })});
        // The objective button is expected in the yellow quarter and zoom in the cyan one; grey or
        // magenta would mean a wrong quarter.
        entries.push_back({"t/buttons.ingame.png", Quarters(kYellow, kCyan, kGrey, kMagenta)});
        // Only the lower right quarter differs from the background, so the pause button shows
        // white from that quarter alone.
        entries.push_back({"t/buttons.modes.png", Quarters(kBlack, kBlack, kBlack, kWhite)});
        m_Dir.Write("main.pak", BuildPak(entries, PROGRAM_KEY));
        m_Dir.Write("grid.png", GridFontPng(256, {{1, 1}}));
        // The handle stays open for the whole test, because each renderer's toolbar loads its
        // pictures from it; TearDown closes it.
        P()->m_MainPacker.m_pFile = _wfopen(m_Dir.WideFile("main.pak").c_str(), u"rb");
        ASSERT_NE(P()->m_MainPacker.m_pFile, nullptr);
        P()->m_pfnPackerFinder = FindPackerEntry;
        P()->m_pParamPath = &m_Settings;
        P()->m_dTimerFactor = 1.0;
        P()->m_bTexturePow2 = 1;
    }
    // The file and the settings belong to this fixture, so the pointers to them are cleared before
    // the base class takes down its own part.
    void TearDown() override
    {
        std::fclose(P()->m_MainPacker.m_pFile);
        P()->m_MainPacker.m_pFile = nullptr;
        P()->m_pParamPath = nullptr;
        BothRenderersTest::TearDown();
    }

    // Runs once per renderer and builds font, face and toolbar anew, so nothing loaded through one
    // engine is used with the other. The toolbar points to the face and the face to the font,
    // hence the order of declaration.
    void DrawToolbar(C3DEngine* engine)
    {
        m_World.m_p3DEngine = engine;
        P()->m_pWorld = &m_World;
        CZelphFont font(P());
        // A fatal failure inside a helper leaves only that helper; the macro makes it end this
        // function too.
        ASSERT_NO_FATAL_FAILURE(LoadGridFont(&font, m_Dir.WideFile("grid.png").c_str()));

        FakeToolbarWorld face(P());
        face.m_pFont = &font;
        // Each character is 8 wide, so "AA" covers x 16 to 32, and the points at 19 and 29 lie in
        // its first and second letter.
        face.m_fTextWidth = face.m_fTextHeight = 8.0f;
        face.m_bObjective = true;
        face.SetStrings({u"AA"});
        CToolbar toolbar(P(), &face);
        ASSERT_EQ(toolbar.Load(), RESULT_OK);
        // With a limit of 0 the update would show no entry; 1 is enough for the single one here.
        toolbar.m_nFitLimit = 1;
        // String 0 is "AA". The last argument leaves out the fade-in, so the text has its full
        // colour after one update.
        toolbar.AddItem(0, 0, 0, 0.0f, 0.0f, false);
        // An added entry is not drawn until an update has found that it fits, so this comes before
        // RenderItems.
        toolbar.Update();
        toolbar.RefreshButtons();
        P()->m_nClearColor = 0xFF000000;
        ASSERT_EQ(engine->BeginFrame(), RESULT_OK);
        // Back to front: the text has to come after the frame, whose blue body would otherwise
        // cover it.
        toolbar.RenderBand();
        toolbar.RenderFrame();
        toolbar.RenderItems();
        toolbar.RenderButtons();
        // Toolbar and font let go of their resources while the world still has its engine; the
        // pointer is cleared last because the engine belongs to the caller.
        toolbar.Release();
        font.Release();
        m_World.m_p3DEngine = nullptr;
    }

    TempDir m_Dir;
    // The size leaves out the terminating null of the literal.
    CParamText m_Settings{kSettings, sizeof kSettings - 1};
    CStubGameWorld m_World;
};

// The point (5, 96) proves the cut of the menu bar: if all 128 stored rows were stretched over the
// 100 high quad, it would read row 96 * 128 / 100 = 122, which is green padding. The black points
// lie just outside a shape, such as (40, 32) between the objective button, ending at 28, and zoom,
// starting at 36.
TEST_F(ToolbarPixelTest, BandTextMenuBarAndButtonsShowWhereTheyAre)
{
    InBothRenderers([this](C3DEngine* engine) { DrawToolbar(engine); },
                    {
                        // The menu bar: its named part only, over the whole quad.
                        {5, 5, kRed},
                        {5, 96, kRed},
                        {5, 104, kBlack},
                        {14, 50, kBlack},
                        // The shown buttons: objective, zoom, pause; 16 units square.
                        {40, 20, kYellow},
                        {34, 14, kYellow},
                        {40, 44, kCyan},
                        {40, 68, kWhite},
                        {50, 20, kBlack},
                        {40, 32, kBlack},
                        // The band right of the menu bar: the frame's border, its body, the text "AA"
                        // from x 16 on its middle line.
                        {70, 105, kGreen},
                        {126, 116, kGreen},
                        {70, 116, kBlue},
                        {19, 116, kWhite},
                        {29, 116, kWhite},
                        {40, 116, kBlue},
                        {70, 100, kBlack},
                    });
}
} // namespace
