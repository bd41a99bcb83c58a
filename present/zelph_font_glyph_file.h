#pragma once
// The ".glyph" table beside a glyph atlas (little-endian, 4,110 bytes): u16 version 2, 256 rectangles of
// four f32 for the codes 32 to 287, then the 12-byte FontMetrics record. The charset file shares its
// rectangle and metrics records.
#include "core/result.h"
#include "core/stream.h"
#include "present/zelph_font.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr uint16_t GLYPH_FILE_VERSION = 2;
constexpr uint32_t GLYPH_FILE_SIZE = 4110;
constexpr uint32_t GLYPH_FILE_FIRST_CODE = 32;
constexpr uint32_t GLYPH_RECT_BYTES = 16;
constexpr uint32_t FONT_METRICS_BYTES = 12;

// One rectangle, each value its own f32 read.
bool ReadGlyphRectRecord(CStream* stream, GlyphRect& rect);
// The metrics record; refused (false) when its reference size is 0 or its atlas width is not above 0,
// since every advance divides by them.
bool ReadFontMetricsRecord(CStream* stream, FontMetrics& metrics);

void AppendGlyphRect(std::vector<uint8_t>& bytes, const GlyphRect& rect);
void AppendFontMetrics(std::vector<uint8_t>& bytes, const FontMetrics& metrics);
void AppendLittleEndian16(std::vector<uint8_t>& bytes, uint16_t value);
void AppendLittleEndian32(std::vector<uint8_t>& bytes, uint32_t value);

// The whole table: the version, the 256 rectangles given, the metrics.
std::vector<uint8_t> BuildGlyphFile(const GlyphRect* rects, const FontMetrics& metrics);

// "<path>.<width>x<height>.<charSize>.<spaceSize><extension>", the names of a glyph atlas pair.
std::u16string GlyphAtlasName(const WCHAR* path, uint32_t width, uint32_t height, uint8_t charSize,
                              uint8_t spaceSize, const WCHAR* extension);

// Writes the bytes to a temporary file beside path and renames it over path only when complete.
ResultCode SaveFileReplacing(const WCHAR* path, const std::vector<uint8_t>& bytes);

// The one pattern of the font file loaders: a stream that could not be made (null) leaves
// RESULT_OUT_OF_MEMORY as the world's last error and answers it; one that does not open answers
// RESULT_FAIL; otherwise read(stream) runs and the stream is closed and deleted.
template <class Read> ResultCode ReadFontStream(CWorldPrivate* privateBlock, CStream* stream, Read read)
{
    if (stream == nullptr)
    {
        if (privateBlock != nullptr)
            privateBlock->m_nLastError = RESULT_OUT_OF_MEMORY;
        return RESULT_OUT_OF_MEMORY;
    }
    ResultCode result = RESULT_FAIL;
    if (!Failed(stream->Open()))
        result = read(stream);
    stream->Close();
    delete stream;
    return result;
}
