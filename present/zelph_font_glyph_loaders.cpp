// Glyph-atlas fonts: a PNG atlas and its ".glyph" table from memory, an archive entry or disk files.
#include "core/stream_file.h"
#include "core/stream_memory.h"
#include "core/stream_packer.h"
#include "engine3d/object.h"
#include "present/zelph_font.h"
#include "present/zelph_font_glyph_atlas.h"
#include "present/zelph_font_glyph_file.h"

#include <new>

namespace
{
constexpr const WCHAR* MEMORY_ATLAS_NAME = u"memory/glyph-atlas.png";

// Takes over the stream: ReadFontStream opens, closes and deletes it, and also answers for a null
// one, so callers pass the result of new unchecked. The version is consumed here, which leaves the
// stream at the first rectangle, where ReadGlyphTable begins.
ResultCode ReadGlyphFile(CZelphFont* font, CStream* stream)
{
    return ReadFontStream(font->m_pPrivate, stream,
                          [font](CStream* s)
                          {
                              uint16_t version = 0;
                              if (!s->Read(&version, 2, 1) || version != GLYPH_FILE_VERSION)
                                  return RESULT_FAIL;
                              return font->ReadGlyphTable(s);
                          });
}

// Folds every failure into RESULT_FAIL, so the RESULT_OUT_OF_MEMORY that a table loader can return
// on its own does not come out of the loaders that handle a texture and table together.
ResultCode Either(ResultCode first, ResultCode second)
{
    return Failed(first) || Failed(second) ? RESULT_FAIL : RESULT_OK;
}
} // namespace

ResultCode CZelphFont::ReadGlyphTable(CStream* stream)
{
    // The stream must already stand behind the version, and the glyph and metrics storage must
    // exist, since the table is copied into it and not allocated here.
    if (stream == nullptr || m_pGlyphs == nullptr || m_pMetrics == nullptr)
        return RESULT_FAIL;
    // Read whole before anything is stored: a short table changes nothing.
    GlyphRect rects[FONT_GLYPH_COUNT];
    FontMetrics metrics;
    for (GlyphRect& rect : rects)
        if (!ReadGlyphRectRecord(stream, rect))
            return RESULT_FAIL;
    if (!ReadFontMetricsRecord(stream, metrics))
        return RESULT_FAIL;
    // Rectangle 0 belongs to code 32 and rectangle 255 to code 287. By now every read has
    // succeeded, so glyphs and metrics change together.
    for (uint32_t i = 0; i < FONT_GLYPH_COUNT; ++i)
        SetGlyphRect(static_cast<uint16_t>(GLYPH_FILE_FIRST_CODE + i), rects[i]);
    *m_pMetrics = metrics;
    return RESULT_OK;
}

ResultCode CZelphFont::MakeFontGlyphFromAddress(const void* textureAddress, uint32_t textureSize,
                                                const void* tableAddress, uint32_t tableSize)
{
    const ResultCode texture = MakeGlyphTextureFromAddress(textureAddress, textureSize);
    // Leaving here keeps the old table when the texture fails. The reverse is not undone: if the
    // table fails after this point, the new texture stays in place and the result is RESULT_FAIL.
    if (Failed(texture))
        return RESULT_FAIL;
    return Either(texture, MakeGlyphTableFromAddress(tableAddress, tableSize));
}

ResultCode CZelphFont::MakeGlyphTextureFromAddress(const void* address, uint32_t size)
{
    if (m_pQuadObject == nullptr || address == nullptr)
        return RESULT_FAIL;
    // A block has no name: the decoder is chosen as for a PNG, and the texture is not shared, since no
    // name could tell two such atlases apart.
    return Failed(m_pQuadObject->MakeTextureFromAddress(0, FONT_TEXTURE_FORMAT, address, size, 0,
                                                        MEMORY_ATLAS_NAME))
               ? RESULT_FAIL
               : RESULT_OK;
}

ResultCode CZelphFont::MakeGlyphTableFromAddress(const void* address, uint32_t size)
{
    // The size must match exactly, so a longer block is refused as well as a short one, before any
    // stream is made.
    if (address == nullptr || size != GLYPH_FILE_SIZE)
        return RESULT_FAIL;
    // With std::nothrow a failed allocation gives null instead of an exception, and ReadFontStream
    // turns that null into RESULT_OUT_OF_MEMORY.
    return ReadGlyphFile(this, new (std::nothrow) CStreamMemory(STREAM_READ, address, size));
}

ResultCode CZelphFont::LoadFontGlyphFromPacker(PackerRecord* textureRecord, PackerRecord* tableRecord)
{
    // A null record means that this half is not wanted and counts as success, so either half can
    // be loaded alone, and two null records return RESULT_OK with nothing changed.
    const ResultCode texture =
        textureRecord != nullptr ? LoadGlyphTextureFromPacker(textureRecord) : RESULT_OK;
    if (Failed(texture))
        return RESULT_FAIL;
    return Either(texture, tableRecord != nullptr ? LoadGlyphTableFromPacker(tableRecord) : RESULT_OK);
}

ResultCode CZelphFont::LoadGlyphTextureFromPacker(PackerRecord* record)
{
    // Tested before the quad object, so a null record succeeds even on a font without one.
    // LoadGlyphTableFromPacker treats null the other way, as a failure, which is why
    // LoadFontGlyphFromPacker tests its table record before calling it.
    if (record == nullptr)
        return RESULT_OK;
    if (m_pQuadObject == nullptr)
        return RESULT_FAIL;
    return m_pQuadObject->LoadTextureFromPacker(FONT_TEXTURE_FLAGS, FONT_TEXTURE_FORMAT, record, 0);
}

ResultCode CZelphFont::LoadGlyphTableFromPacker(PackerRecord* record)
{
    // An entry of another size is no glyph table, even when its first bytes read as one.
    if (record == nullptr || record->m_nEntrySize != GLYPH_FILE_SIZE)
        return RESULT_FAIL;
    return ReadGlyphFile(this, new (std::nothrow) CStreamPacker(STREAM_READ, record));
}

ResultCode CZelphFont::LoadFontGlyphFromFile(const WCHAR* texturePath, const WCHAR* tablePath)
{
    // Both halves are tried, unlike in the address and packer versions: when the texture fails,
    // the table is still read and may replace the glyphs, though the result is RESULT_FAIL.
    const ResultCode texture = LoadGlyphTextureFromFile(texturePath);
    return Either(texture, LoadGlyphTableFromFile(tablePath));
}

ResultCode CZelphFont::LoadGlyphTextureFromFile(const WCHAR* path)
{
    if (m_pQuadObject == nullptr || path == nullptr)
        return RESULT_FAIL;
    return m_pQuadObject->LoadTextureFromFile(FONT_TEXTURE_FLAGS, FONT_TEXTURE_FORMAT, path, 0);
}

ResultCode CZelphFont::LoadGlyphTableFromFile(const WCHAR* path)
{
    if (path == nullptr)
        return RESULT_FAIL;
    // The size is not tested beforehand here; the version and the complete reads decide, and bytes
    // after the metrics record are not looked at.
    return ReadGlyphFile(this, new (std::nothrow) CStreamFile(STREAM_READ, path));
}
