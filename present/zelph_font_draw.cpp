/*
 * Draws a text as textured quads, in portions no longer than the quad object can hold. DrawText
 * measures and aligns the text, tests the pointer against it, then alternates between
 * BuildTextQuads, which fills the vertices, and RenderQuads, which draws them. The two are linked
 * by m_pDrawCursor, which points to the text still to be built and is null once nothing is left.
 * The pen is carried from portion to portion in the same way.
 */
#include "present/zelph_font.h"

#include "core/math3d.h"
#include "engine3d/object.h"

#include <cmath>
#include <cstring>

namespace
{

constexpr float SHADOW_OFFSET = 2.0f;

// Every non-zero red, green and blue byte becomes 255; alpha stays.
uint32_t Highlighted(uint32_t argb)
{
    // For example 0x80400010 becomes 0x80FF00FF, while black stays black.
    uint32_t result = argb & 0xFF000000u;
    for (uint32_t shift = 0; shift < 24; shift += 8)
        if ((argb >> shift) & 0xFFu)
            result |= 0xFFu << shift;
    return result;
}

} // namespace

ResultCode CZelphFont::DrawText(C3DVector3* out, const WCHAR* text, const C3DVector3* position,
                                uint16_t flags, uint32_t argb, float scaleX, float lineHeight,
                                const float* pointer, const void* extra, uint32_t extraStride)
{
    // A null text is handled as an empty one, so it still moves the pen down by one line.
    const WCHAR empty[1] = {0};
    if (text == nullptr)
        text = empty;
    const uint16_t virtualHeight = m_pPrivate->m_nVirtualHeight;
    C3DVector3 pen = *position;
    C3DVector3 size = {0.0f, 0.0f, 0.0f};
    // Goes back to the caller in out's third component: 1 when the pointer hits the text,
    // otherwise 0.
    float hit = 0.0f;
    if (flags != 0)
    {
        MeasureText(&size, text, scaleX, lineHeight);
        AlignText(&pen, position, flags, &size);
        if (pointer != nullptr && HitTestText(text, &size, flags, &pen, pointer, virtualHeight))
        {
            if (flags & TEXT_HIGHLIGHT)
                argb = Highlighted(argb);
            hit = 1.0f;
        }
        // Negative steps from the opposite corner fill the same box turned by 180 degrees: a text
        // 100 wide at x 20 starts at 120 and runs back to 20. This follows the hit test, which
        // gets the size and position before the turn.
        if (flags & TEXT_HALF_TURN)
        {
            scaleX = -scaleX;
            lineHeight = -lineHeight;
            pen.x += size.x;
            pen.y += size.y;
        }
    }
    else if (pointer != nullptr)
    {
        MeasureText(&size, text, scaleX, lineHeight);
        // The test gets a copy, so the pen used for drawing stays as it is.
        C3DVector3 box = pen;
        if (HitTestText(text, &size, 0, &box, pointer, virtualHeight))
            hit = 1.0f;
    }

    // Any x from 10 up to but not including 11 becomes 10.5, and later lines restart from this
    // same value.
    pen.x = std::floor(pen.x) + 0.5f;
    const float lineStartX = pen.x;
    if (m_pQuadObject == nullptr)
    {
        *out = C3DVector3{pen.x, pen.y + lineHeight, hit};
        return RESULT_FAIL;
    }
    m_pQuadObject->SetColor(argb);
    // With 100 quads at most, 250 characters take three rounds. Each portion is drawn before the
    // next overwrites its vertices, and a failing build sets the cursor to null, which ends the
    // loop.
    m_pDrawCursor = text;
    while (m_pDrawCursor != nullptr)
    {
        // The vertices are white because the text colour was set on the object; the shadow pass
        // can thus recolour them without a rebuild. The line start is passed separately since the
        // pen may be in mid-line.
        BuildTextQuads(&pen, m_pDrawCursor, lineStartX, &pen, flags, 0xFFFFFFFFu, scaleX, lineHeight, extra,
                       extraStride);
        RenderQuads(flags, extra);
    }
    *out = C3DVector3{pen.x, pen.y, hit};
    return RESULT_OK;
}

void CZelphFont::SetBlendFromColor(uint32_t vertexArgb)
{
    if (vertexArgb & 0xFF000000u)
        m_pQuadObject->m_nRenderFlags |= RENDER_ALPHA_BLEND;
    else
        m_pQuadObject->m_nRenderFlags &= ~static_cast<uint32_t>(RENDER_ALPHA_BLEND);
}

// The pairs are indexed by character code, not by position in the text: with a stride of 8, code
// 65 reads at byte 520. No bound is checked, so extra must cover each code drawn.
const float* CZelphFont::GrowthPair(uint16_t flags, const void* extra, uint32_t extraStride, uint16_t code)
{
    if (!(flags & TEXT_CHAR_GROWTH) || extra == nullptr)
        return nullptr;
    return reinterpret_cast<const float*>(static_cast<const uint8_t*>(extra) +
                                          static_cast<size_t>(code) * extraStride);
}

void CZelphFont::WriteGlyphQuad(uint32_t firstVertex, float x, float y, float w, float h,
                                const GlyphRect& glyph, uint32_t argb, uint16_t flags, const float* growth)
{
    const bool rotated = (flags & TEXT_ROTATED_SCREEN) != 0;
    float left = x;
    float right = x + w;
    float top = y;
    float bottom = y + h;
    if (growth != nullptr)
    {
        // On a turned screen the first value grows the screen's X axis, which is the text's y.
        const float alongX = rotated ? growth[1] : growth[0];
        const float alongY = rotated ? growth[0] : growth[1];
        // Opposite edges move apart, so a growth of 1 makes the quad 2 wider. The pen's advance
        // does not change, and neighbours may overlap.
        left -= alongX;
        right += alongX;
        top -= alongY;
        bottom += alongY;
    }
    struct Corner
    {
        float x, y, u, v;
    };
    // Two triangles that share the diagonal from top right to bottom left, without indices. Their
    // winding matters to the cull mode given to SetBatch.
    const Corner corners[FONT_VERTICES_PER_QUAD] = {
        {left, top, glyph.m_fUMin, glyph.m_fVMin},    {right, top, glyph.m_fUMax, glyph.m_fVMin},
        {left, bottom, glyph.m_fUMin, glyph.m_fVMax}, {left, bottom, glyph.m_fUMin, glyph.m_fVMax},
        {right, top, glyph.m_fUMax, glyph.m_fVMin},   {right, bottom, glyph.m_fUMax, glyph.m_fVMax}};
    const float height = m_pPrivate->m_nVirtualHeight;
    for (uint32_t k = 0; k < FONT_VERTICES_PER_QUAD; ++k)
    {
        const Corner& c = corners[k];
        const float sx = rotated ? c.y : c.x;
        // On a turned screen text runs towards smaller screen y: with a virtual height of 480,
        // text point (10, 20) lands on (20, 470).
        const float sy = rotated ? height - c.x : c.y;
        m_pQuadObject->SetVertex(firstVertex + k, sx, sy, 0.0f, argb, c.u, c.v, 0.0f, 0.0f, 0.0f, 0);
    }
}

void CZelphFont::BeginTextQuads()
{
    m_pQuadObject->Lock();
}

float CZelphFont::TextGlyphWidth(WCHAR c) const
{
    return TableGlyphWidth(this, c);
}

void CZelphFont::WriteTextQuad(uint32_t quad, WCHAR c, float x, float y, float w, float h, uint32_t argb,
                               uint16_t flags, const float* growth)
{
    // The glyph table is indexed without a check here; BuildTextQuads calls this only for
    // characters with a non-zero width.
    WriteGlyphQuad(FONT_VERTICES_PER_QUAD * quad, x, y, w, h, m_pGlyphs[c], argb, flags, growth);
}

void CZelphFont::EndTextQuads(uint32_t quads)
{
    const uint32_t vertices = FONT_VERTICES_PER_QUAD * quads;
    // Each quad is six vertices and two triangles, so 3 quads give 18 and 6.
    m_pQuadObject->SetBatch(0, 0, vertices, 0, vertices, 2 * quads, PRIMITIVE_TRIANGLE_LIST, m_nCullMode, -1);
    m_pQuadObject->Unlock(1);
}

ResultCode CZelphFont::BuildTextQuads(C3DVector3* out, const WCHAR* cursor, float lineStartX,
                                      const C3DVector3* pen, uint16_t flags, uint32_t vertexArgb,
                                      float scaleX, float lineHeight, const void* extra, uint32_t extraStride)
{
    float x = pen->x;
    float y = pen->y;
    if (cursor == nullptr || m_pQuadObject == nullptr)
    {
        m_pDrawCursor = nullptr;
        *out = C3DVector3{x, y + lineHeight, 0.0f};
        return RESULT_FAIL;
    }
    uint32_t n = 0;
    while (n < m_nMaxQuads && cursor[n] != 0)
        ++n;

    SetBlendFromColor(vertexArgb);
    BeginTextQuads();
    uint32_t quads = 0;
    for (uint32_t i = 0; i < n; ++i)
    {
        const WCHAR c = cursor[i];
        if (c == u'\n')
        {
            x = lineStartX;
            y += lineHeight;
            continue;
        }
        if (c == u'\r')
            continue;
        const float advance = TextGlyphWidth(c);
        if (advance == 0.0f)
            continue;
        const float w = advance * scaleX;
        WriteTextQuad(quads, c, x, y, w, lineHeight, vertexArgb, flags,
                      GrowthPair(flags, extra, extraStride, c));
        // Only drawn characters count, which keeps the vertices contiguous: two visible letters
        // with a line break between them fill quads 0 and 1.
        ++quads;
        x += w;
    }
    EndTextQuads(quads);

    // The loop stopped at the terminator or at the limit, so this character is readable. A text of
    // exactly m_nMaxQuads characters ends here without an empty extra round.
    const bool ended = cursor[n] == 0;
    m_pDrawCursor = ended ? nullptr : cursor + n;
    *out = C3DVector3{x, ended ? y + lineHeight : y, 0.0f};
    return RESULT_OK;
}

ResultCode CZelphFont::RenderQuads(uint16_t flags, const void* extra)
{
    if (m_pQuadObject == nullptr)
        return RESULT_FAIL;
    C3DMath* math = m_pPrivate->m_p3DMath;
    float* matrix = m_pQuadObject->UseOwnMatrix();
    // Rebuilds the matrix from identity, so the shadow's offset does not carry over to the text.
    // The flags decide how extra is read: one angle, or 16 floats; the angle wins if both are set.
    const auto placeQuads = [&]()
    {
        math->MatrixIdentity(matrix);
        if (extra == nullptr)
            return;
        if (flags & TEXT_ROTATE_Z)
            math->MatrixRotateZ(matrix, *static_cast<const float*>(extra));
        else if (flags & TEXT_LOAD_MATRIX)
            std::memcpy(matrix, extra, 16 * sizeof(float));
    };
    if (flags & TEXT_SHADOW)
    {
        placeQuads();
        // A step along the text lowers screen y on a turned screen, so the sign changes to keep
        // the shadow on the same side of the letters.
        const float dy = (flags & TEXT_ROTATED_SCREEN) ? -SHADOW_OFFSET : SHADOW_OFFSET;
        math->MatrixTranslate(matrix, SHADOW_OFFSET, dy, 0.0f);
        const uint32_t color = m_pQuadObject->GetColor();
        // Black with the text's own alpha: 0x80FF4020 gives 0x80000000. The shadow is drawn first
        // so that the text covers it, and the colour is put back before the text is drawn.
        m_pQuadObject->SetColor(color & 0xFF000000u);
        m_pQuadObject->Draw();
        m_pQuadObject->SetColor(color);
    }
    placeQuads();
    return m_pQuadObject->Draw();
}
