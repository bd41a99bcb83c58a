/*
 * Creates, copies and frees what a font draws with: the engine's quad object, the glyph table and
 * the atlas metrics. Load starts with zeroed tables and CopyFrom takes them from another font;
 * both end up in CreateQuadSubsets, which needs m_pQuadObject and m_nMaxQuads set beforehand.
 * Widths are worked out from the tables on each request, so after Load every code measures 0 until
 * rectangles and metrics are filled in.
 */
#include "present/zelph_font.h"

#include "core/world.h"
#include "engine3d/engine.h"
#include "engine3d/object.h"

#include <cstring>
#include <new>

float GlyphAdvance(const GlyphRect& glyph, const FontMetrics& metrics)
{
    if (metrics.m_nReferenceSize == 0 || IsEmptyGlyph(glyph))
        return 0.0f;
    // A cell from u 0.25 to 0.28125 in an atlas 1024 wide is 32 texels; over a reference size of
    // 40 the advance is 0.8.
    return (glyph.m_fUMax - glyph.m_fUMin) * metrics.m_fAtlasWidth / metrics.m_nReferenceSize;
}

CZelphFont::CZelphFont(CWorldPrivate* privateBlock)
    : m_pPrivate(privateBlock), m_pGlyphs(nullptr), m_pMetrics(nullptr), m_pDrawCursor(nullptr),
      m_nCullMode(1), m_nMaxQuads(FONT_DEFAULT_MAX_QUADS), m_pQuadObject(nullptr)
{
}

CZelphFont::~CZelphFont()
{
    delete[] m_pGlyphs;
    delete m_pMetrics;
}

C3DEngine* CZelphFont::GetEngine() const
{
    return WorldEngine(m_pPrivate);
}

ResultCode CZelphFont::CreateQuadObject(uint8_t flags, uint32_t maxQuads)
{
    uint32_t format = 0;
    // The screen format wins when both bits are set. With neither, the format stays 0 and the call
    // fails below.
    if (flags & FONT_LOAD_SCREEN)
        format = FONT_FORMAT_SCREEN;
    else if (flags & FONT_LOAD_LIT)
        format = FONT_FORMAT_LIT;
    C3DEngine* engine = GetEngine();
    if (m_pQuadObject != nullptr && engine != nullptr)
        engine->ReleaseObject(m_pQuadObject);
    m_pQuadObject = nullptr;
    // No quad at all would never move the draw cursor on; more than the 16-bit indices reach cannot be drawn.
    if (format != 0 && engine != nullptr && maxQuads != 0 && maxQuads <= FONT_MAX_QUADS_LIMIT)
        m_pQuadObject = engine->CreateObject(format, FONT_RENDER_FLAGS);
    if (m_pQuadObject == nullptr)
    {
        if (m_pPrivate != nullptr)
            m_pPrivate->m_nLastError = RESULT_BAD_FORMAT;
        return RESULT_BAD_FORMAT;
    }
    m_nMaxQuads = maxQuads;
    // Tested in this order, so no culling beats clockwise, which beats counter-clockwise. With
    // none of the bits the former mode stays.
    if (flags & FONT_LOAD_CULL_NONE)
        m_nCullMode = 0;
    else if (flags & FONT_LOAD_CULL_CW)
        m_nCullMode = 2;
    else if (flags & FONT_LOAD_CULL_CCW)
        m_nCullMode = 1;
    return RESULT_OK;
}

ResultCode CZelphFont::CreateQuadSubsets(uint32_t subsetCount)
{
    // Vertices are not shared between quads, so there are as many indices as vertices: 1024 quads
    // take 6144 of each per subset.
    const uint32_t perSubset = FONT_VERTICES_PER_QUAD * m_nMaxQuads;
    const uint32_t total = perSubset * subsetCount;
    if (Failed(m_pQuadObject->Create(subsetCount, total, total)) || Failed(m_pQuadObject->Lock()))
        return RESULT_FAIL;
    if (subsetCount == 1)
        m_pQuadObject->SetSequentialIndices();
    else
        for (uint32_t subset = 0; subset < subsetCount; ++subset)
            m_pQuadObject->SetIndexRange(perSubset * subset, perSubset);
    m_pQuadObject->Unlock(0);
    return RESULT_OK;
}

ResultCode CZelphFont::Load(uint8_t flags, uint32_t maxQuads)
{
    m_pDrawCursor = nullptr;
    const ResultCode created = CreateQuadObject(flags, maxQuads);
    if (Failed(created))
        return created;
    // Freed only once the quad object exists, so a failure above leaves the old glyph table and
    // metrics in place.
    delete[] m_pGlyphs;
    delete m_pMetrics;
    m_pGlyphs = new (std::nothrow) GlyphRect[FONT_GLYPH_COUNT]();
    m_pMetrics = new (std::nothrow) FontMetrics();
    if (m_pGlyphs == nullptr || m_pMetrics == nullptr)
    {
        // Either allocation may have succeeded; Release frees that one and gives the new quad
        // object back.
        Release();
        if (m_pPrivate != nullptr)
            m_pPrivate->m_nLastError = RESULT_OUT_OF_MEMORY;
        return RESULT_OUT_OF_MEMORY;
    }
    return CreateQuadSubsets(1);
}

ResultCode CZelphFont::CopyFrom(CZelphFont* source, uint32_t maxQuads)
{
    C3DEngine* engine = GetEngine();
    if (source == nullptr || source->m_pQuadObject == nullptr || engine == nullptr || maxQuads == 0 ||
        maxQuads > FONT_MAX_QUADS_LIMIT)
        return RESULT_FAIL;
    // Made before Release, so a failure here leaves this font as it was.
    C3DObject* object =
        engine->CreateObject(source->m_pQuadObject->GetFormat(), source->m_pQuadObject->GetRenderFlags());
    if (object == nullptr)
        return RESULT_FAIL;
    Release();
    m_pQuadObject = object;
    // CreateQuadSubsets sizes the buffers from m_nMaxQuads, so it has to be set first.
    m_nMaxQuads = maxQuads;
    m_nCullMode = source->m_nCullMode;
    if (Failed(CreateQuadSubsets(1)))
        return RESULT_FAIL;
    m_pGlyphs = new (std::nothrow) GlyphRect[FONT_GLYPH_COUNT]();
    m_pMetrics = new (std::nothrow) FontMetrics();
    if (m_pGlyphs == nullptr || m_pMetrics == nullptr)
        return RESULT_OUT_OF_MEMORY;
    // A source without a glyph table or metrics leaves the zeroed ones, in which every code is an
    // empty glyph.
    if (source->m_pGlyphs != nullptr)
        std::memcpy(m_pGlyphs, source->m_pGlyphs, sizeof(GlyphRect) * FONT_GLYPH_COUNT);
    if (source->m_pMetrics != nullptr)
        *m_pMetrics = *source->m_pMetrics;
    for (uint32_t subset = 0; subset < source->m_pQuadObject->GetSubsetCount(); ++subset)
        m_pQuadObject->SetTexture(source->GetTexture(subset), subset, 0);
    return RESULT_OK;
}

ResultCode CZelphFont::Release()
{
    m_pDrawCursor = nullptr;
    C3DEngine* engine = GetEngine();
    if (m_pQuadObject != nullptr && engine != nullptr)
        engine->ReleaseObject(m_pQuadObject);
    m_pQuadObject = nullptr;
    // Null after freeing: the destructor that follows frees them again.
    delete[] m_pGlyphs;
    m_pGlyphs = nullptr;
    delete m_pMetrics;
    m_pMetrics = nullptr;
    return RESULT_OK;
}

C3DTexture* CZelphFont::GetTexture(uint32_t subset)
{
    return m_pQuadObject != nullptr ? m_pQuadObject->GetTexture(subset, 0) : nullptr;
}

void CZelphFont::SetGlyphRect(uint16_t code, const GlyphRect& rect)
{
    if (code < FONT_GLYPH_COUNT && m_pGlyphs != nullptr)
        m_pGlyphs[code] = rect;
}

float CZelphFont::TableGlyphWidth(const CZelphFont* font, uint16_t code)
{
    // Static with the font as an argument, to match GlyphWidthFunction. Codes past the table and
    // fonts without tables take no room.
    if (code >= FONT_GLYPH_COUNT || font->m_pGlyphs == nullptr || font->m_pMetrics == nullptr)
        return 0.0f;
    return GlyphAdvance(font->m_pGlyphs[code], *font->m_pMetrics);
}
