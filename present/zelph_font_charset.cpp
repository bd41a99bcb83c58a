/*
 * Measures, wraps and draws text whose symbols are spread over pages of 256 glyphs, with one quad
 * object that holds a separate vertex range and batch for each page. Load makes the quad object
 * first; a charset file is then parsed into a CharsetData, which UsePages installs before it
 * builds one subset per page. Page textures come last, because their number is checked against the
 * installed pages. The base's glyph and metrics pointers refer to vectors inside m_Charset, so
 * whatever replaces or empties those vectors must reset or clear the pointers too.
 */
#include "present/zelph_font_charset.h"

#include "core/stream_file.h"
#include "core/stream_memory.h"
#include "core/stream_packer.h"
#include "engine3d/batch.h"
#include "engine3d/engine.h"
#include "engine3d/object.h"
#include "present/zelph_font_glyph_file.h"

#include <new>

CZelphFontCharset::CZelphFontCharset(CWorldPrivate* privateBlock) : CZelphFont(privateBlock) {}

CZelphFontCharset::~CZelphFontCharset()
{
    // m_Charset is destroyed before the base destructor runs, so the base must not still hold
    // pointers into it by then.
    ForgetPages();
}

void CZelphFontCharset::ForgetPages()
{
    m_pGlyphs = nullptr;
    m_pMetrics = nullptr;
}

float CZelphFontCharset::PageGlyphWidth(const CZelphFont* font, uint16_t symbol)
{
    // The cast is unchecked: font must be a CZelphFontCharset.
    const CharsetData& charset = static_cast<const CZelphFontCharset*>(font)->m_Charset;
    const uint32_t page = symbol / CHARSET_PAGE_CELLS;
    // This test also bounds the index into m_Rects, which has 256 entries per page. With two
    // pages, symbol 511 is the last one accepted; 512 falls on page 2 and has no width.
    if (page >= charset.m_Pages.size())
        return 0.0f;
    return GlyphAdvance(charset.m_Rects[symbol], charset.m_Metrics[page]);
}

float CZelphFontCharset::FirstPageGlyphWidth(const CZelphFont* font, uint16_t symbol)
{
    const CharsetData& charset = static_cast<const CZelphFontCharset*>(font)->m_Charset;
    // An empty rectangle table rejects every symbol, so m_Metrics[0] is read only when a first
    // page exists.
    if (symbol >= charset.m_Rects.size())
        return 0.0f;
    return GlyphAdvance(charset.m_Rects[symbol], charset.m_Metrics[0]);
}

// Call this before reading a charset: without a quad object UsePages keeps the pages but makes no
// subsets and returns RESULT_FAIL.
ResultCode CZelphFontCharset::Load(uint8_t flags, uint32_t maxQuads)
{
    m_pDrawCursor = nullptr;
    return CreateQuadObject(flags, maxQuads);
}

ResultCode CZelphFontCharset::Release()
{
    // The pointers are cleared before the base's Release, which then finds none to act on. The
    // pages are emptied even if that call fails; the failure is only reported.
    ForgetPages();
    const ResultCode released = CZelphFont::Release();
    m_Charset = CharsetData();
    m_aPageVertices.clear();
    return Failed(released) ? RESULT_FAIL : RESULT_OK;
}

ResultCode CZelphFontCharset::UsePages(CharsetData&& data)
{
    // The move replaces the vectors the base's pointers referred to, so both are set again below,
    // or to null when there are no pages.
    m_Charset = std::move(data);
    const uint32_t pages = GetPageCount();
    m_aPageVertices.assign(pages, 0);
    m_pGlyphs = pages != 0 ? m_Charset.m_Rects.data() : nullptr;
    m_pMetrics = pages != 0 ? m_Charset.m_Metrics.data() : nullptr;
    if (m_pQuadObject == nullptr)
        return RESULT_FAIL;
    // Old buffers go before new subsets are made. With no pages nothing is created, and that
    // counts as success.
    m_pQuadObject->ReleaseBuffers();
    return pages != 0 ? CreateQuadSubsets(pages) : RESULT_OK;
}

ResultCode CZelphFontCharset::ReadCharset(CStream* stream)
{
    CharsetData data;
    // On failure data stays empty and is installed all the same. Installing no pages can succeed,
    // so the read result has to be kept and checked as well.
    const ResultCode read = ReadCharsetFile(stream, data);
    // A file that cannot be read leaves no pages rather than a mix of old and new ones.
    const ResultCode used = UsePages(std::move(data));
    return Failed(read) || Failed(used) ? RESULT_FAIL : RESULT_OK;
}

ResultCode CZelphFontCharset::ReadCharsetFrom(CStream* stream)
{
    return ReadFontStream(m_pPrivate, stream, [this](CStream* s) { return ReadCharset(s); });
}

ResultCode CZelphFontCharset::MakeFontCharsetFromAddress(const void* address, uint32_t size)
{
    if (address == nullptr)
        return RESULT_FAIL;
    return ReadCharsetFrom(new (std::nothrow) CStreamMemory(STREAM_READ, address, size));
}

ResultCode CZelphFontCharset::LoadFontCharsetFromPacker(PackerRecord* record)
{
    if (record == nullptr)
        return RESULT_FAIL;
    return ReadCharsetFrom(new (std::nothrow) CStreamPacker(STREAM_READ, record));
}

ResultCode CZelphFontCharset::LoadFontCharsetFromFile(const WCHAR* path)
{
    if (path == nullptr)
        return RESULT_FAIL;
    return ReadCharsetFrom(new (std::nothrow) CStreamFile(STREAM_READ, path));
}

ResultCode CZelphFontCharset::SetPageTextures(C3DTexture** textures, uint32_t count)
{
    // All checks come before the first texture is set. Fewer textures than pages are accepted, and
    // the remaining pages are then not touched.
    if (count > GetTextureCount() || count > GetPageCount() || m_pQuadObject == nullptr ||
        (textures == nullptr && count != 0))
        return RESULT_FAIL;
    for (uint32_t i = 0; i < count; ++i)
        m_pQuadObject->SetTexture(textures[i], i, 0);
    return RESULT_OK;
}

void CZelphFontCharset::ReservedCharset(uint32_t) {}

ResultCode CZelphFontCharset::RemapText(WCHAR* text)
{
    if (text == nullptr)
        return RESULT_OK;
    for (; *text != 0; ++text)
    {
        const uint32_t page = *text / CHARSET_PAGE_CELLS;
        const uint32_t cell = *text % CHARSET_PAGE_CELLS;
        // Symbol 258 is cell 2 of page 1 and becomes entry 2 of that page's table. The result is a
        // character code, so a text must not be passed through here twice.
        if (page < GetPageCount() && cell < m_Charset.m_Pages[page].m_Remap.size())
            *text = m_Charset.m_Pages[page].m_Remap[cell];
    }
    return RESULT_OK;
}

ResultCode CZelphFontCharset::CopyFrom(CZelphFont* source, uint32_t maxQuads)
{
    // The cast gives null both for a null source and for another kind of font. Copying from itself
    // is refused because Release below would empty the source.
    CZelphFontCharset* charset = dynamic_cast<CZelphFontCharset*>(source);
    C3DEngine* engine = GetEngine();
    if (charset == nullptr || charset == this || charset->m_pQuadObject == nullptr || engine == nullptr ||
        maxQuads == 0 || maxQuads > FONT_MAX_QUADS_LIMIT)
        return RESULT_FAIL;
    // The new object is made before Release, so a failure up to here leaves this font as it was.
    C3DObject* object =
        engine->CreateObject(charset->m_pQuadObject->GetFormat(), charset->m_pQuadObject->GetRenderFlags());
    if (object == nullptr)
        return RESULT_FAIL;
    Release();
    m_pQuadObject = object;
    m_nMaxQuads = maxQuads;
    m_nCullMode = charset->m_nCullMode;
    CharsetData copy = charset->m_Charset;
    if (Failed(UsePages(std::move(copy))))
        return RESULT_FAIL;
    // Textures are set per subset, so this has to follow UsePages, which creates the subsets.
    for (uint32_t page = 0; page < GetPageCount(); ++page)
        m_pQuadObject->SetTexture(charset->GetTexture(page), page, 0);
    return RESULT_OK;
}

ResultCode CZelphFontCharset::MeasureText(C3DVector3* out, const WCHAR* text, float scaleX, float lineHeight)
{
    MeasureWith(PageGlyphWidth, out, text, scaleX, lineHeight);
    return RESULT_OK;
}

int32_t CZelphFontCharset::WrapText(float scaleX, float, const WCHAR* text, WCHAR* out, uint32_t outSize,
                                    uint16_t maxWidth, uint16_t breakChar, const WCHAR* noEndSet,
                                    const WCHAR* noStartSet, uint8_t keepTrailingBreak)
{
    return WrapWith(FirstPageGlyphWidth, scaleX, text, out, outSize, maxWidth, breakChar, noEndSet,
                    noStartSet, keepTrailingBreak);
}

int32_t CZelphFontCharset::WrapTextPaged(float scaleX, float, const WCHAR* text, WCHAR* out, uint32_t outSize,
                                         uint16_t maxWidth, uint16_t breakChar, const WCHAR* noEndSet,
                                         const WCHAR* noStartSet)
{
    return WrapWith(PageGlyphWidth, scaleX, text, out, outSize, maxWidth, breakChar, noEndSet, noStartSet, 0);
}

ResultCode CZelphFontCharset::BuildTextQuads(C3DVector3* out, const WCHAR* cursor, float lineStartX,
                                             const C3DVector3* pen, uint16_t flags, uint32_t vertexArgb,
                                             float scaleX, float lineHeight, const void* extra,
                                             uint32_t extraStride)
{
    // The pen is copied first because out may be the same object, as it is when DrawText calls.
    float x = pen->x;
    float y = pen->y;
    if (cursor == nullptr || m_pQuadObject == nullptr)
    {
        m_pDrawCursor = nullptr;
        *out = C3DVector3{x, y + lineHeight, 0.0f};
        return RESULT_FAIL;
    }
    // Line breaks and skipped symbols count towards the limit too, so even a text lying wholly on
    // one page cannot outgrow that page's range.
    uint32_t n = 0;
    while (n < m_nMaxQuads && cursor[n] != 0)
        ++n;
    const uint32_t pages = GetPageCount();
    // With 100 quads at most, a range is 600 vertices and page 2 starts at vertex 1200.
    const uint32_t range = FONT_VERTICES_PER_QUAD * m_nMaxQuads;
    m_aPageVertices.assign(pages, 0);

    SetBlendFromColor(vertexArgb);
    if (pages != 0)
        m_pQuadObject->Lock();
    for (uint32_t i = 0; i < n; ++i)
    {
        const WCHAR symbol = cursor[i];
        if (symbol == u'\n')
        {
            x = lineStartX;
            y += lineHeight;
            continue;
        }
        if (symbol == u'\r')
            continue;
        const float advance = PageGlyphWidth(this, symbol);
        // Symbols of missing pages also have no width, so past this point the page index is valid.
        if (advance == 0.0f)
            continue;
        const uint32_t page = symbol / CHARSET_PAGE_CELLS;
        const float w = advance * scaleX;
        // The third glyph of page 1, with 100 quads at most, starts at vertex 600 + 12 = 612.
        WriteGlyphQuad(page * range + m_aPageVertices[page], x, y, w, lineHeight, m_Charset.m_Rects[symbol],
                       vertexArgb, flags, GrowthPair(flags, extra, extraStride, symbol));
        m_aPageVertices[page] += FONT_VERTICES_PER_QUAD;
        x += w;
    }
    if (pages != 0)
    {
        // Pages without glyphs get a batch of zero vertices, which replaces the one set for the
        // previous portion of text.
        for (uint32_t page = 0; page < pages; ++page)
        {
            const uint32_t vertices = m_aPageVertices[page];
            m_pQuadObject->SetBatch(page, page * range, vertices, page * range, vertices, vertices / 3,
                                    PRIMITIVE_TRIANGLE_LIST, m_nCullMode, -1);
        }
        m_pQuadObject->Unlock(1);
    }

    // The pen drops a line only at the end of the text; otherwise the next portion continues on
    // the same line.
    const bool ended = cursor[n] == 0;
    m_pDrawCursor = ended ? nullptr : cursor + n;
    *out = C3DVector3{x, ended ? y + lineHeight : y, 0.0f};
    return RESULT_OK;
}
