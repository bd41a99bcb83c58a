// Text drawn with a bitmap-grid font through both renderers on the offscreen context, read back.
#include "core/param_text.h"
#include "core/world.h"
#include "present/zelph_font.h"
#include "tests/present/font_grid_image.h"
#include "tests/render_d3d8/dx81_fixture.h"
#include "tests/support/both_renderers.h"
#include "tests/support/temp_dir.h"

#include <vector>

namespace
{

constexpr uint32_t RED = 0xFFFF0000;
constexpr uint32_t GREY = 0xFF404040;
constexpr float SIZE = 8.0f; // scale and line height: one grid cell is 8 x 8 pixels

class FontPixelTest : public CBothRenderersFixture<CDX81Fixture>
{
protected:
    // Every text of the test in one frame: a plain line with a space, a centred and a right-aligned
    // line, a wrapped line and a line with its shadow.
    void DrawTexts(C3DEngine* engine)
    {
        m_World.m_p3DEngine = engine;
        P()->m_pWorld = &m_World;
        CZelphFont font(P());
        ASSERT_EQ(font.Load(FONT_LOAD_SCREEN, 64), RESULT_OK);
        const std::string text = GridFontSettings("SPACE=2.1\r\n");
        CParamText settings(text.data(), static_cast<uint32_t>(text.size()));
        ASSERT_EQ(font.LoadTextureFromFile(&settings, m_Dir.WideFile("grid.png").c_str()), RESULT_OK);

        P()->m_nClearColor = GREY;
        ASSERT_EQ(engine->BeginFrame(), RESULT_OK);
        Draw(font, u"AA AA", 10, 4, 0);
        Draw(font, u"AA", 0, 24, TEXT_CENTER_X_ON_SCREEN);
        Draw(font, u"AA", 0, 44, TEXT_RIGHT_OF_SCREEN);
        char16_t wrapped[16];
        ASSERT_EQ(font.WrapText(SIZE, SIZE, u"AA AA", wrapped, 16, 30, u' ', nullptr, nullptr, 0), 5);
        Draw(font, wrapped, 10, 64, 0);
        Draw(font, u"AA", 10, 100, TEXT_SHADOW);
        EXPECT_EQ(font.Release(), RESULT_OK);
        m_World.m_p3DEngine = nullptr;
    }

    static void Draw(CZelphFont& font, const char16_t* text, float x, float y, uint16_t flags)
    {
        const C3DVector3 position{x, y, 0};
        C3DVector3 out{};
        EXPECT_EQ(font.DrawText(&out, text, &position, flags, RED, SIZE, SIZE, nullptr, nullptr, 0),
                  RESULT_OK);
    }

    static void ExpectTexts(const CPixelFrame& frame, const char* renderer)
    {
        SCOPED_TRACE(renderer);
        const struct
        {
            int x, y;
            uint32_t colour;
        } probes[] = {
            // "AA AA" from (10.5, 4): two cells, a clear space, two cells.
            {14, 8, 0xFF0000},
            {22, 8, 0xFF0000},
            {30, 8, 0x404040},
            {38, 8, 0xFF0000},
            {46, 8, 0xFF0000},
            {7, 8, 0x404040},
            {53, 8, 0x404040},
            // Centred: (128 - 16) / 2 = 56.
            {58, 28, 0xFF0000},
            {70, 28, 0xFF0000},
            {54, 28, 0x404040},
            {74, 28, 0x404040},
            // Right-aligned: 128 - 16 = 112.
            {114, 48, 0xFF0000},
            {126, 48, 0xFF0000},
            {110, 48, 0x404040},
            // Wrapped into "AA" over "AA".
            {14, 68, 0xFF0000},
            {14, 76, 0xFF0000},
            {22, 76, 0xFF0000},
            {38, 68, 0x404040},
            {30, 76, 0x404040},
            // The shadow two pixels right and down, in black under the text.
            {14, 104, 0xFF0000},
            {27, 109, 0x000000},
            {12, 109, 0x000000},
            {27, 101, 0x404040},
            {10, 109, 0x404040},
        };
        for (const auto& p : probes)
            EXPECT_TRUE(ColourNear(frame.At(p.x, p.y), p.colour, 8))
                << "at " << p.x << ", " << p.y << ": " << std::hex << frame.At(p.x, p.y);
    }

    TempDir m_Dir;
    CWorld m_World;
};

TEST_F(FontPixelTest, TextLandsWhereTheLayoutPutsItInBothRenderers)
{
    m_Dir.Write("grid.png", GridFontPng(256, {{1, 1}}));
    ForEachRenderer(
        [this](const RendererTurn& turn)
        {
            DrawTexts(turn.m_pEngine);
            ExpectTexts(turn.m_fnReadFrame(), turn.m_szName);
            turn.m_pEngine->EndFrame();
        });
}

} // namespace
