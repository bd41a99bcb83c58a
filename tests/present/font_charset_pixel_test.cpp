// A charset text mixing two pages, drawn by both renderers and read back.
#include "core/world.h"
#include "engine3d/engine.h"
#include "engine3d/texture_raw.h"
#include "present/zelph_font_charset.h"
#include "present/zelph_font_glyph_atlas.h"
#include "render_d3d8/engine_dx81.h"
#include "render_gl/engine_gl.h"
#include "tests/present/font_atlas_fixture.h"
#include "tests/support/read_frame_dx81.h"
#include "tests/support/read_frame_gl.h"
#include "tests/support/render_fixture.h"
#include "tools/file_writers/font_atlas_writer.h"

#include <cmath>

namespace
{

constexpr int SIZE = 128;
constexpr char16_t OE = 256; // page 1, cell 0

// The frame a renderer drew, read back top row first.
CPixelFrame ReadFrame(C3DEngineOpenGL12*)
{
    // The engine pointer is unused: its type alone picks this overload for the typed test.
    return ReadOpenGLFrame(SIZE);
}

CPixelFrame ReadFrame(C3DEngineDX81* engine)
{
    return ReadDX81Frame(engine->Data()->m_pDevice, SIZE);
}

template <class TEngine> class CharsetPixelTest : public CRenderFixture<TEngine, SIZE>
{
protected:
    using Base = CRenderFixture<TEngine, SIZE>;

    void SetUp() override
    {
        this->OpenWindow(u"FontPixelTestWindow", WS_VISIBLE);
        ShowWindow(this->m_hWnd, SW_SHOW);
        ASSERT_EQ(this->LoadEngine(), RESULT_OK);
        m_World.m_p3DEngine = this->Engine();
        this->P()->m_pWorld = &m_World;
    }
    void TearDown() override
    {
        // The font was built on the fixture's private data and holds textures of its engine, so it
        // is released before the base class takes the engine down.
        m_pFont->Release();
        m_pFont.reset();
        m_World.m_p3DEngine = nullptr;
        Base::TearDown();
    }

    // The sample font's first page and a second page holding the OE ligature, at 1:1 scale.
    void LoadFont()
    {
        // The second description line has a single code point, which lands in cell 0 of page 1.
        // The text therefore addresses it as 1 * 256 + 0 = 256, not by its Unicode value 0152.
        const std::vector<CharsetPageSpec> pages =
            ParseCharsetDescription("page 1 0000-00FF\npage 1 0152\n", nullptr);
        ASSERT_EQ(BuildCharsetAtlas(ReadFace(), pages, 30, 0, m_Files), RESULT_OK);
        m_pFont = std::make_unique<CZelphFontCharset>(this->P());
        ASSERT_EQ(m_pFont->Load(FONT_LOAD_SCREEN, 64), RESULT_OK);
        ASSERT_EQ(m_pFont->MakeFontCharsetFromAddress(m_Files.m_Charset.data(),
                                                      static_cast<uint32_t>(m_Files.m_Charset.size())),
                  RESULT_OK);
        // Textures are given in page order, since a symbol's page index is its code divided by
        // 256.
        C3DTexture* textures[2] = {};
        const WCHAR* names[2] = {u"fonts/test.0.png", u"fonts/test.1.png"};
        for (int page = 0; page < 2; ++page)
        {
            const std::string& png = m_Files.m_PagePngs[page];
            textures[page] = this->Engine()->MakeTextureFromAddress(
                TEXTURE_OBJECT | FONT_TEXTURE_FLAGS, FONT_TEXTURE_FORMAT, png.data(),
                static_cast<uint32_t>(png.size()), names[page]);
            ASSERT_NE(textures[page], nullptr) << page;
        }
        ASSERT_EQ(m_pFont->SetPageTextures(textures, 2), RESULT_OK);
    }

    // The mean coverage (0 to 255) of a symbol's cell in its page's atlas picture, over the glyph's advance.
    double CellCoverage(char16_t symbol)
    {
        const uint32_t page = symbol / 256;
        C3DTextureRaw picture(this->P());
        const std::string& png = m_Files.m_PagePngs[page];
        // A picture that cannot be read gives 0, which the test's lower bound on coverage then
        // turns into a failure.
        if (Failed(picture.MakeFromAddress(png.data(), static_cast<uint32_t>(png.size()), u"fonts/page.png")))
            return 0.0;
        const GlyphRect& rect = m_pFont->m_pGlyphs[symbol];
        const int height = picture.GetHeight();
        double sum = 0;
        int count = 0;
        // Rectangle edges are fractions of the atlas, so multiplying by its size gives texel
        // edges, and rounding removes the float error. The last row and column are excluded. In an
        // atlas 256 high, row 0 is stored as row 255, and the byte at offset 3 of each four-byte
        // pixel is the one summed.
        for (int row = static_cast<int>(std::lround(rect.m_fVMin * height));
             row < static_cast<int>(std::lround(rect.m_fVMax * height)); ++row)
            for (int column = static_cast<int>(std::lround(rect.m_fUMin * 1024));
                 column < static_cast<int>(std::lround(rect.m_fUMax * 1024)); ++column)
            {
                // The picture's rows are stored bottom row first.
                sum += picture.GetPixels()[(static_cast<size_t>(height - 1 - row) * 1024 + column) * 4 + 3];
                ++count;
            }
        picture.Release();
        // An empty rectangle visits no texel, and the check avoids dividing by zero.
        return count != 0 ? sum / count : 0.0;
    }

    // The glyph's box on the screen drawn at (x, y), one texel a pixel.
    PixelRect Box(char16_t symbol, float x, float y)
    {
        // Both edges are rounded from the same start, so the next glyph's box can begin exactly
        // where this one ends.
        const GlyphRect& rect = m_pFont->m_pGlyphs[symbol];
        const float width = (rect.m_fUMax - rect.m_fUMin) * 1024.0f;
        const float height = (rect.m_fVMax - rect.m_fVMin) * m_pFont->m_pMetrics[symbol / 256].m_fAtlasHeight;
        return PixelRect{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                         static_cast<int>(std::lround(x + width)), static_cast<int>(std::lround(y + height))};
    }

    CWorld m_World;
    CharsetAtlasFiles m_Files;
    std::unique_ptr<CZelphFontCharset> m_pFont;
};

using Renderers = ::testing::Types<C3DEngineOpenGL12, C3DEngineDX81>;
TYPED_TEST_SUITE(CharsetPixelTest, Renderers);

TYPED_TEST(CharsetPixelTest, TextMixingTwoPagesShowsEachGlyphFromItsOwnAtlas)
{
    this->LoadFont();
    // Passing the height of the cell of 'H' as the line height keeps the vertical scale at 1,
    // which the comparison of texels with pixels depends on.
    const float lineHeight =
        (this->m_pFont->m_pGlyphs[u'H'].m_fVMax - this->m_pFont->m_pGlyphs[u'H'].m_fVMin) *
        this->m_pFont->m_pMetrics[0].m_fAtlasHeight;
    const std::u16string text = {u'H', OE, u'L'};
    // White text on opaque black makes a pixel's brightness equal to the glyph's coverage, so the
    // two can be compared directly.
    this->BeginFrame(0xFF000000);
    const C3DVector3 position{9.5f, 40.0f, 0.0f};
    C3DVector3 end{};
    ASSERT_EQ(this->m_pFont->DrawText(&end, text.c_str(), &position, 0, 0xFFFFFFFF, 30.0f, lineHeight,
                                      nullptr, nullptr, 0),
              RESULT_OK);
    // The pixels are read while the frame is still open, before EndFrame.
    const CPixelFrame frame = ReadFrame(this->Engine());
    EXPECT_EQ(this->Engine()->EndFrame(), RESULT_OK);

    float x = 10.0f;
    for (char16_t symbol : text)
    {
        const PixelRect box = this->Box(symbol, x, 40.0f);
        // Every page's cells span the same height: no glyph is stretched to the line.
        EXPECT_EQ(box.y1 - box.y0, static_cast<int>(std::lround(lineHeight))) << int(symbol);
        const double expected = this->CellCoverage(symbol);
        // Without this bound a blank cell would match a blank screen and the next check would
        // prove nothing.
        EXPECT_GT(expected, 20.0) << int(symbol);
        // The tolerance grows with the coverage: an expected 100 allows 100 * 0.15 + 2 = 17 either
        // way.
        EXPECT_NEAR(frame.Brightness(box), expected, expected * 0.15 + 2.0) << "symbol " << int(symbol);
        x = static_cast<float>(box.x1);
    }
    // One pixel of slack takes in the half pixel between the drawing start at 9.5 and the boxes'
    // start at 10, as well as the rounding of box edges.
    EXPECT_NEAR(end.x, x, 1.0f);
    // Nothing beside the line.
    EXPECT_LT(frame.Brightness(PixelRect{0, 0, SIZE, 38}), 1.0);
    // The strip begins one pixel past the last box, so a soft right edge does not count as stray
    // drawing.
    EXPECT_LT(frame.Brightness(PixelRect{static_cast<int>(x) + 1, 40, SIZE, 80}), 1.0);
}

} // namespace
