/*
 * Converts between a CharsetData and the bytes of a charset file, in the order header, page
 * records, glyph rectangles, metrics. Reading checks each count before sizing a vector by it and
 * builds a local result, which reaches the caller only once every record has been read. Writing
 * follows the same order and fills gaps so that the record counts match the page count.
 */
#include "present/zelph_font_charset_file.h"

#include "core/stream.h"
#include "present/zelph_font_glyph_file.h"

namespace
{
bool ReadWord(CStream* stream, uint32_t& value)
{
    return stream->Read(&value, 4, 1);
}

bool ReadPage(CStream* stream, CharsetPage& page)
{
    uint32_t count = 0;
    // The count is checked before the table is sized by it: 256 entries pass, 257 fail.
    if (!ReadWord(stream, page.m_nScriptMask) || !ReadWord(stream, page.m_nValue) ||
        !ReadWord(stream, count) || count > CHARSET_PAGE_CELLS)
        return false;
    page.m_Remap.resize(count);
    return count == 0 || stream->Read(page.m_Remap.data(), 2, count);
}
} // namespace

ResultCode ReadCharsetFile(CStream* stream, CharsetData& data)
{
    uint16_t version = 0;
    if (stream == nullptr || !stream->Read(&version, 2, 1) || version != CHARSET_FILE_VERSION)
        return RESULT_FAIL;
    uint32_t pageCount = 0;
    CharsetData read;
    if (!ReadWord(stream, pageCount) || !ReadWord(stream, read.m_nTextureCount) ||
        pageCount > CHARSET_MAX_PAGES || read.m_nTextureCount > CHARSET_MAX_PAGES)
        return RESULT_FAIL;
    read.m_Pages.resize(pageCount);
    for (CharsetPage& page : read.m_Pages)
        if (!ReadPage(stream, page))
            return RESULT_FAIL;
    // The rectangles of all pages form one run, so a symbol is its own index: cell 2 of page 1 is
    // entry 258.
    read.m_Rects.resize(static_cast<size_t>(pageCount) * CHARSET_PAGE_CELLS);
    for (GlyphRect& rect : read.m_Rects)
        if (!ReadGlyphRectRecord(stream, rect))
            return RESULT_FAIL;
    read.m_Metrics.resize(pageCount);
    for (FontMetrics& metrics : read.m_Metrics)
        if (!ReadFontMetricsRecord(stream, metrics))
            return RESULT_FAIL;
    data = std::move(read);
    return RESULT_OK;
}

std::vector<uint8_t> BuildCharsetFile(const CharsetData& data)
{
    std::vector<uint8_t> bytes;
    const uint32_t pageCount = static_cast<uint32_t>(data.m_Pages.size());
    AppendLittleEndian16(bytes, CHARSET_FILE_VERSION);
    AppendLittleEndian32(bytes, pageCount);
    AppendLittleEndian32(bytes, data.m_nTextureCount);
    for (const CharsetPage& page : data.m_Pages)
    {
        AppendLittleEndian32(bytes, page.m_nScriptMask);
        AppendLittleEndian32(bytes, page.m_nValue);
        AppendLittleEndian32(bytes, static_cast<uint32_t>(page.m_Remap.size()));
        for (uint16_t code : page.m_Remap)
            AppendLittleEndian16(bytes, code);
    }
    // Missing rectangles are written as default ones and surplus ones are dropped: three pages
    // with 512 rectangles get 256 default records.
    for (size_t i = 0; i < static_cast<size_t>(pageCount) * CHARSET_PAGE_CELLS; ++i)
        AppendGlyphRect(bytes, i < data.m_Rects.size() ? data.m_Rects[i] : GlyphRect{});
    for (uint32_t p = 0; p < pageCount; ++p)
        AppendFontMetrics(bytes, p < data.m_Metrics.size() ? data.m_Metrics[p] : FontMetrics{});
    return bytes;
}
