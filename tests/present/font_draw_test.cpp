// The font's quad object and its draws, on the recording 3D module.
#include "core/math3d.h"
#include "engine3d/engine.h"
#include "engine3d/object_index.h"
#include "engine3d/texture.h"
#include "tests/present/font_fixture.h"

#include <cmath>
#include <vector>

namespace
{

// Draws text with a font on a recording engine, then checks the vertices left in the quad object
// and the draw events in the log. The Draw helper clears the log first, so the events belong to
// the last call. Vertices are overwritten from the start by each fill, so they show the last fill
// alone. The pen starts at the whole part of x plus a half, which is why most expected positions
// end in .5.
class FontDrawTest : public CFontFixture
{
protected:
    void SetUp() override { LoadTestFont(); }

    C3DVector3 Draw(const std::u16string& text, float x, float y, uint16_t flags, uint32_t argb = 0xFFFFFFFF,
                    const float* pointer = nullptr, const void* extra = nullptr, uint32_t stride = 0)
    {
        // Clears earlier events so that the number and order of draws can be checked for this call
        // alone.
        Log().Clear();
        const C3DVector3 position{x, y, 0};
        C3DVector3 out{};
        EXPECT_EQ(
            m_Font.DrawText(&out, text.c_str(), &position, flags, argb, 10.0f, 16.0f, pointer, extra, stride),
            RESULT_OK);
        // The write position must be null again after each draw, long or empty, so that no pointer
        // into the vertex buffer is left behind.
        EXPECT_EQ(m_Font.m_pDrawCursor, nullptr);
        return out;
    }

    std::vector<C3DRecordEvent> Draws() { return Log().OfKind(C3DRecordKind::DrawSubset); }

    // Position and texture coordinates of vertex k of the last fill.
    void ExpectVertex(uint32_t k, float x, float y, float u, float v)
    {
        const C3DRecordingVertex& vertex = Quads()->m_aVertices.at(k);
        EXPECT_FLOAT_EQ(vertex.m_vPosition[0], x) << "vertex " << k;
        EXPECT_FLOAT_EQ(vertex.m_vPosition[1], y) << "vertex " << k;
        EXPECT_FLOAT_EQ(vertex.m_vUV[0], u) << "vertex " << k;
        EXPECT_FLOAT_EQ(vertex.m_vUV[1], v) << "vertex " << k;
    }
};

TEST_F(FontDrawTest, LoadMakesOneSubsetOfSixVerticesPerQuad)
{
    const struct
    {
        // When several cull flags are set, NONE wins over CW and CW over CCW, as the third and
        // fourth rows show.
        uint8_t flags;
        uint32_t format, cullMode;
    } cases[] = {
        {FONT_LOAD_SCREEN, FONT_FORMAT_SCREEN, 7}, // no cull flag: unchanged
        {FONT_LOAD_LIT, FONT_FORMAT_LIT, 7},
        {FONT_LOAD_SCREEN | FONT_LOAD_CULL_NONE | FONT_LOAD_CULL_CW, FONT_FORMAT_SCREEN, 0},
        {FONT_LOAD_SCREEN | FONT_LOAD_CULL_CW | FONT_LOAD_CULL_CCW, FONT_FORMAT_SCREEN, 2},
        {FONT_LOAD_SCREEN | FONT_LOAD_CULL_CCW, FONT_FORMAT_SCREEN, 1},
    };
    for (const auto& c : cases)
    {
        CZelphFont font(P());
        // A value that no flag produces, so that "unchanged" can be told apart from a mode set by
        // Load.
        font.m_nCullMode = 7;
        ASSERT_EQ(font.Load(c.flags, 100), RESULT_OK);
        C3DObject* object = font.m_pQuadObject;
        EXPECT_EQ(object->GetFormat(), c.format);
        EXPECT_EQ(object->GetRenderFlags(), FONT_RENDER_FLAGS);
        EXPECT_EQ(font.m_nCullMode, c.cullMode);
        EXPECT_EQ(object->GetSubsetCount(), 1u);
        // 100 quads of 6 vertices. Index 599 names vertex 599, so corners are repeated in the
        // buffer and not shared through the indices.
        EXPECT_EQ(object->GetVertexCount(), 600u);
        EXPECT_EQ(object->GetIndex(599), 599u);
        // Loading makes room only: glyphs and metrics stay empty until they are filled from
        // elsewhere.
        EXPECT_TRUE(IsEmptyGlyph(font.m_pGlyphs[u'A']));
        EXPECT_EQ(font.m_pMetrics->m_nReferenceSize, 0);
        EXPECT_EQ(font.Release(), RESULT_OK);
        EXPECT_EQ(font.m_pGlyphs, nullptr);
    }
}

TEST_F(FontDrawTest, LoadWithoutAnObjectFails)
{
    // Three ways to fail: 100 quads without a screen or lit flag, so no vertex format is chosen,
    // then no quads at all, then one more than the limit.
    for (uint32_t maxQuads : {100u, 0u, FONT_MAX_QUADS_LIMIT + 1})
    {
        CZelphFont font(P());
        // Reset for each case, so that the code checked below was set by this very call.
        P()->m_nLastError = 0;
        const uint8_t flags = maxQuads == 100 ? FONT_LOAD_CULL_NONE : FONT_LOAD_SCREEN;
        EXPECT_EQ(font.Load(flags, maxQuads), RESULT_BAD_FORMAT) << maxQuads;
        EXPECT_EQ(P()->m_nLastError, RESULT_BAD_FORMAT);
        EXPECT_EQ(font.m_pQuadObject, nullptr);
    }
}

TEST_F(FontDrawTest, CopyFromSharesTheAtlas)
{
    C3DTexture* atlas = m_Recording.Engine()->CreateTexture(0x1, 0x52);
    ASSERT_NE(atlas, nullptr);
    m_Font.m_pQuadObject->SetTextureAll(atlas, 0);
    m_Font.m_nCullMode = 2;

    CZelphFont copy(P());
    // The copy takes the format, cull mode, glyphs, metrics and texture of the source, but the
    // quad room comes from the argument: 32 * 6 = 192 vertices.
    ASSERT_EQ(copy.CopyFrom(&m_Font, 32), RESULT_OK);
    EXPECT_EQ(copy.m_nMaxQuads, 32u);
    EXPECT_EQ(copy.m_nCullMode, 2u);
    EXPECT_EQ(copy.m_pQuadObject->GetFormat(), FONT_FORMAT_SCREEN);
    EXPECT_EQ(copy.m_pQuadObject->GetVertexCount(), 192u);
    EXPECT_EQ(copy.GetTexture(0), atlas);
    // The copy holds a reference of its own. Releasing it brings the count back to 1, so the
    // source font keeps its atlas.
    EXPECT_EQ(atlas->GetRefCount(), 2);
    EXPECT_EQ(copy.m_pGlyphs[u'W'].m_fUMax, 0.3f);
    // Equal contents in separate tables, so releasing one font does not take the glyphs from the
    // other.
    EXPECT_NE(copy.m_pGlyphs, m_Font.m_pGlyphs);
    EXPECT_EQ(copy.m_pMetrics->m_fAtlasWidth, 100.0f);
    EXPECT_EQ(copy.Release(), RESULT_OK);
    EXPECT_EQ(atlas->GetRefCount(), 1);

    // A font that was never loaded has nothing to copy.
    CZelphFont empty(P());
    EXPECT_EQ(copy.CopyFrom(&empty, 32), RESULT_FAIL);
}

TEST_F(FontDrawTest, ALineFeedStartsTheNextLineAtTheSnappedStart)
{
    // 10.3 snaps to 10.5. The line feed returns x to that snapped start and adds 16 to y, and the
    // carriage return has no effect.
    const C3DVector3 out = Draw(u"A\n\rB", 10.3f, 20, 0, 0x80112233);
    // Quad 0: A from (10.5, 20), 10 wide, 16 high; quad 1: B one line lower.
    ExpectVertex(0, 10.5f, 20, 0.0f, 0.25f);
    // The corners are stored as top left, top right, bottom left, then bottom left, top right,
    // bottom right: two triangles along one diagonal. Vertices 0 and 5 are therefore enough to
    // check a whole quad.
    ExpectVertex(1, 20.5f, 20, 0.1f, 0.25f);
    ExpectVertex(2, 10.5f, 36, 0.0f, 0.5f);
    ExpectVertex(3, 10.5f, 36, 0.0f, 0.5f);
    ExpectVertex(4, 20.5f, 20, 0.1f, 0.25f);
    ExpectVertex(5, 20.5f, 36, 0.1f, 0.5f);
    ExpectVertex(6, 10.5f, 36, 0.5f, 0.25f);
    ExpectVertex(11, 20.5f, 52, 0.6f, 0.5f);
    EXPECT_FLOAT_EQ(out.x, 20.5f);
    // Two lines of 16 below 20: the end lies under the last line, not on it.
    EXPECT_FLOAT_EQ(out.y, 52.0f);
    // z is not a depth here but tells whether the pointer hit the text; no pointer was given.
    EXPECT_EQ(out.z, 0.0f);

    const std::vector<C3DRecordEvent> draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    const C3DBatch& batch = draws[0].m_Batch;
    EXPECT_EQ(batch.m_nFirstVertex, 0u);
    EXPECT_EQ(batch.m_nVertexCount, 12u);
    EXPECT_EQ(batch.m_nIndexCount, 12u);
    EXPECT_EQ(batch.m_nPrimitiveCount, 4u);
    EXPECT_EQ(batch.m_nPrimitiveType, static_cast<uint32_t>(PRIMITIVE_TRIANGLE_LIST));
    EXPECT_EQ(batch.m_nCullMode, 1u);
    // The colour travels with the draw and the vertices stay white, so the shadow pass can reuse
    // the same quads in another colour.
    EXPECT_EQ(draws[0].m_nColor, 0x80112233u);
    EXPECT_TRUE(draws[0].m_nRenderFlags & RENDER_ALPHA_BLEND);
    EXPECT_EQ(Quads()->GetVertexColor(0), 0xFFFFFFFFu);
}

TEST_F(FontDrawTest, AnEmptyTextDrawsNothingAndEndsOneLineLower)
{
    // Centring moves nothing as the text has no width, so 7.9 just snaps to 7.5. One draw is still
    // sent, with zero triangles.
    const C3DVector3 out = Draw(u"", 7.9f, 20, TEXT_CENTER_X_ON_POINT);
    EXPECT_FLOAT_EQ(out.x, 7.5f);
    EXPECT_FLOAT_EQ(out.y, 36.0f);
    const std::vector<C3DRecordEvent> draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].m_Batch.m_nPrimitiveCount, 0u);
}

TEST_F(FontDrawTest, ALongTextIsDrawnInFillsOfMaxQuads)
{
    const std::u16string text(1500, u'A');
    const C3DVector3 out = Draw(text, 10, 20, 0);
    const std::vector<C3DRecordEvent> draws = Draws();
    // The quad object holds 1024 quads, so 1500 characters take two fills, 1024 and 476, each
    // drawn before the next overwrites it.
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].m_Batch.m_nPrimitiveCount, 2u * 1024);
    EXPECT_EQ(draws[1].m_Batch.m_nPrimitiveCount, 2u * 476);
    // The second fill goes on along the same line; only the real end moves one line down.
    ExpectVertex(0, 10.5f + 1024 * 10, 20, 0.0f, 0.25f);
    EXPECT_FLOAT_EQ(out.x, 10.5f + 1500 * 10);
    EXPECT_FLOAT_EQ(out.y, 36.0f);
}

TEST_F(FontDrawTest, TheShadowIsDrawnFirstInBlackWithTheTextsAlpha)
{
    C3DMath* math = m_Recording.Math();
    for (const uint16_t flags : {uint16_t(TEXT_SHADOW), uint16_t(TEXT_SHADOW | TEXT_ROTATED_SCREEN)})
    {
        Draw(u"AW", 10, 20, flags, 0x80FF8040);
        const std::vector<C3DRecordEvent> draws = Draws();
        ASSERT_EQ(draws.size(), 2u);
        float moved[16];
        math->MatrixIdentity(moved);
        // The shadow is the same text moved by (2, 2). On a turned screen the y step changes sign
        // to -2.
        math->MatrixTranslate(moved, 2, (flags & TEXT_ROTATED_SCREEN) ? -2.0f : 2.0f, 0);
        float identity[16];
        math->MatrixIdentity(identity);
        // The alpha 80 is kept and the colour dropped to black, so a half-transparent text gets a
        // half-transparent shadow.
        EXPECT_EQ(draws[0].m_nColor, 0x80000000u);
        EXPECT_TRUE(math->MatrixEqual(draws[0].m_mMatrix, moved)) << flags;
        EXPECT_EQ(draws[1].m_nColor, 0x80FF8040u);
        EXPECT_TRUE(math->MatrixEqual(draws[1].m_mMatrix, identity));
    }
}

TEST_F(FontDrawTest, RotationAndLoadedMatricesPlaceBothPasses)
{
    C3DMath* math = m_Recording.Math();
    const float angle = 0.5f;
    float turned[16];
    math->MatrixIdentity(turned);
    math->MatrixRotateZ(turned, angle);
    // What the extra pointer means depends on the flags: a single angle for a rotation, 16 floats
    // for a loaded matrix, or a growth table.
    Draw(u"A", 0, 0, TEXT_ROTATE_Z | TEXT_SHADOW, 0xFFFFFFFF, nullptr, &angle);
    std::vector<C3DRecordEvent> draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_TRUE(math->MatrixEqual(draws[1].m_mMatrix, turned));
    // The shadow's matrix is the text's own with the (2, 2) step applied after the rotation.
    math->MatrixTranslate(turned, 2, 2, 0);
    EXPECT_TRUE(math->MatrixEqual(draws[0].m_mMatrix, turned));

    float loaded[16];
    math->MatrixIdentity(loaded);
    math->MatrixScale(loaded, 2, 3, 1);
    math->MatrixTranslate(loaded, 5, 6, 0);
    Draw(u"A", 0, 0, TEXT_LOAD_MATRIX, 0xFFFFFFFF, nullptr, loaded);
    draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_TRUE(math->MatrixEqual(draws[0].m_mMatrix, loaded));
}

TEST_F(FontDrawTest, ATurnedScreenWritesTextYAsScreenX)
{
    // The layout is done first in text coordinates, then each corner is turned: (10.5, 20) becomes
    // (20, 589.5). The texture coordinates stay with their corners.
    Draw(u"A", 10, 20, TEXT_ROTATED_SCREEN);
    // (x, y) becomes (y, 600 - x).
    ExpectVertex(0, 20, 600 - 10.5f, 0.0f, 0.25f);
    ExpectVertex(1, 20, 600 - 20.5f, 0.1f, 0.25f);
    ExpectVertex(5, 36, 600 - 20.5f, 0.1f, 0.5f);
}

TEST_F(FontDrawTest, AHalfTurnDrawsFromTheOppositeCornerLeftAndUp)
{
    // A is 10 and W 20 wide, so the far corner of the box is (100.5 + 30, 50 + 16). Each glyph
    // goes left from there, and the end comes out at the near corner, (100.5, 50).
    const C3DVector3 out = Draw(u"AW", 100, 50, TEXT_HALF_TURN);
    // The box measures (30, 16): the pen starts at (130.5, 66) and goes left and up.
    ExpectVertex(0, 130.5f, 66, 0.0f, 0.25f);
    ExpectVertex(5, 120.5f, 50, 0.1f, 0.5f);
    ExpectVertex(6, 120.5f, 66, 0.1f, 0.25f);
    ExpectVertex(11, 100.5f, 50, 0.3f, 0.5f);
    EXPECT_FLOAT_EQ(out.x, 100.5f);
    EXPECT_FLOAT_EQ(out.y, 50.0f);
}

TEST_F(FontDrawTest, EachCharacterGrowsByItsPairFromTheTable)
{
    // Two floats for each character code, found by code times the stride, which is given in bytes.
    std::vector<float> growth(2 * FONT_GLYPH_COUNT, 0.0f);
    growth[2 * u'A'] = 1.0f;
    growth[2 * u'A' + 1] = 2.0f;
    Draw(u"AA", 10, 20, TEXT_CHAR_GROWTH, 0xFFFFFFFF, nullptr, growth.data(), 2 * sizeof(float));
    // A's box from (10.5, 20) to (20.5, 36) grows on both sides by 1 in x and 2 in y, giving (9.5,
    // 18) to (21.5, 38).
    ExpectVertex(0, 9.5f, 18, 0.0f, 0.25f);
    ExpectVertex(5, 21.5f, 38, 0.1f, 0.5f);
    // The pen advances by the glyph alone.
    ExpectVertex(6, 19.5f, 18, 0.0f, 0.25f);

    // On a turned screen the first value grows the screen's X axis, the text's y.
    Draw(u"A", 10, 20, TEXT_CHAR_GROWTH | TEXT_ROTATED_SCREEN, 0xFFFFFFFF, nullptr, growth.data(),
         2 * sizeof(float));
    ExpectVertex(0, 20 - 1, 600 - (10.5f - 2), 0.0f, 0.25f);
    ExpectVertex(5, 36 + 1, 600 - (20.5f + 2), 0.1f, 0.5f);
}

TEST_F(FontDrawTest, ThePointerHitsAndHighlightsTheTextBox)
{
    // The text box runs from (100.5, 50) to (130.5, 66), so x = 110 is inside and x = 99 just left
    // of it.
    const float inside[2] = {110, 55};
    const float outside[2] = {99, 55};
    // A hit is reported with or without the highlight flag; the flag decides only about the
    // colour. A null pointer counts as no hit.
    const struct
    {
        uint16_t flags;
        const float* pointer;
        float hit;
        // The highlight raises red 10 and green 20 to FF, while the zero blue and the alpha 80
        // stay as they were.
        uint32_t colour;
    } cases[] = {
        {TEXT_HIGHLIGHT, inside, 1, 0x80FFFF00},
        {TEXT_HIGHLIGHT, outside, 0, 0x80102000},
        {TEXT_SHADOW, inside, 1, 0x80102000},
        {0, inside, 1, 0x80102000},
        {0, outside, 0, 0x80102000},
        {TEXT_HIGHLIGHT, nullptr, 0, 0x80102000},
    };
    for (const auto& c : cases)
    {
        const C3DVector3 out = Draw(u"AW", 100, 50, c.flags, 0x80102000, c.pointer);
        EXPECT_EQ(out.z, c.hit) << "flags " << c.flags;
        // With a shadow there are two draws, and the last one is the text itself.
        EXPECT_EQ(Draws().back().m_nColor, c.colour) << "flags " << c.flags;
    }
}

TEST_F(FontDrawTest, AVertexColourWithoutAlphaTurnsBlendingOff)
{
    const C3DVector3 pen{0, 0, 0};
    C3DVector3 out{};
    // Called directly, without DrawText around it, the pen is not snapped: from 0, two glyphs of
    // 10 end at exactly 20.
    m_Font.BuildTextQuads(&out, u"AB", 0.5f, &pen, 0, 0x00FFFFFF, 10, 16, nullptr, 0);
    EXPECT_FALSE(m_Font.m_pQuadObject->GetRenderFlags() & RENDER_ALPHA_BLEND);
    EXPECT_EQ(m_Font.m_pDrawCursor, nullptr);
    EXPECT_FLOAT_EQ(out.x, 20.0f);
    EXPECT_FLOAT_EQ(out.y, 16.0f);
    // An alpha of 1 is enough to turn blending on again, so the flag is set anew by each call and
    // not left over from the one before.
    m_Font.BuildTextQuads(&out, u"AB", 0.5f, &pen, 0, 0x01FFFFFF, 10, 16, nullptr, 0);
    EXPECT_TRUE(m_Font.m_pQuadObject->GetRenderFlags() & RENDER_ALPHA_BLEND);
}

} // namespace
