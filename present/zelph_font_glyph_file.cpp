/*
 * Turns glyph rectangles and font metrics into bytes and back, and saves finished bytes to disk.
 * The Append functions add to the end of one byte vector, so the order of the calls is the layout
 * of the file; BuildGlyphFile runs them as version, rectangles, metrics. The two Read functions
 * take the same fields from a stream in that same order, so a change to a record has to be made on
 * both sides.
 */
#include "present/zelph_font_glyph_file.h"

#include "core/format_string.h"
#include "core/stream.h"
#include "platform/win32/file_io.h"

#include <cstdio>
#include <cstring>

namespace
{
bool ReadFloat(CStream* stream, float& value)
{
    return stream->Read(&value, 4, 1);
}

// Copies the bits through memcpy, as reading a float through an integer pointer is undefined in
// C++. 1.0f has the bits 0x3F800000 and goes out as 00 00 80 3F.
void AppendFloat(std::vector<uint8_t>& bytes, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    AppendLittleEndian32(bytes, bits);
}
} // namespace

bool ReadGlyphRectRecord(CStream* stream, GlyphRect& rect)
{
    // The chain stops at the first failed read and the members read before it keep their new
    // values, so after false the rectangle must be thrown away.
    return ReadFloat(stream, rect.m_fUMin) && ReadFloat(stream, rect.m_fVMin) &&
           ReadFloat(stream, rect.m_fUMax) && ReadFloat(stream, rect.m_fVMax);
}

bool ReadFontMetricsRecord(CStream* stream, FontMetrics& metrics)
{
    // Filled apart from the caller's record, so a short or refused one leaves metrics untouched.
    FontMetrics read = {};
    if (!stream->Read(&read.m_nReferenceSize, 1, 1) || !stream->Read(read.m_abZero, 1, 3) ||
        !ReadFloat(stream, read.m_fAtlasWidth) || !ReadFloat(stream, read.m_fAtlasHeight))
        return false;
    // Written as a negated "greater than" so that a NaN width is refused too; "<= 0" would let it
    // through.
    if (read.m_nReferenceSize == 0 || !(read.m_fAtlasWidth > 0.0f))
        return false;
    metrics = read;
    return true;
}

void AppendLittleEndian16(std::vector<uint8_t>& bytes, uint16_t value)
{
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void AppendLittleEndian32(std::vector<uint8_t>& bytes, uint32_t value)
{
    // Lowest byte first whatever the host's byte order: 0x11223344 is appended as 44 33 22 11.
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

void AppendGlyphRect(std::vector<uint8_t>& bytes, const GlyphRect& rect)
{
    AppendFloat(bytes, rect.m_fUMin);
    AppendFloat(bytes, rect.m_fVMin);
    AppendFloat(bytes, rect.m_fUMax);
    AppendFloat(bytes, rect.m_fVMax);
}

void AppendFontMetrics(std::vector<uint8_t>& bytes, const FontMetrics& metrics)
{
    bytes.push_back(metrics.m_nReferenceSize);
    // Zeros take the place of m_abZero whatever the caller's record holds there, which brings the
    // record to 1 + 3 + 4 + 4 = 12 bytes.
    bytes.insert(bytes.end(), 3, 0);
    AppendFloat(bytes, metrics.m_fAtlasWidth);
    AppendFloat(bytes, metrics.m_fAtlasHeight);
}

std::vector<uint8_t> BuildGlyphFile(const GlyphRect* rects, const FontMetrics& metrics)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(GLYPH_FILE_SIZE);
    AppendLittleEndian16(bytes, GLYPH_FILE_VERSION);
    for (uint32_t i = 0; i < FONT_GLYPH_COUNT; ++i)
        AppendGlyphRect(bytes, rects[i]);
    AppendFontMetrics(bytes, metrics);
    return bytes;
}

std::u16string GlyphAtlasName(const WCHAR* path, uint32_t width, uint32_t height, uint8_t charSize,
                              uint8_t spaceSize, const WCHAR* extension)
{
    // "font" with 1024, 256, 32, 2 and ".png" gives "font.1024x256.32.2.png". The longest suffix,
    // two 11-character integers and two of 3 digits with separators, stays well below 64.
    WCHAR suffix[64];
    FormatStringN(suffix, 64, u".%dx%d.%d.%d", static_cast<int>(width), static_cast<int>(height),
                  static_cast<int>(charSize), static_cast<int>(spaceSize));
    return std::u16string(path != nullptr ? path : u"") + suffix + extension;
}

ResultCode SaveFileReplacing(const WCHAR* path, const std::vector<uint8_t>& bytes)
{
    if (path == nullptr || path[0] == 0)
        return RESULT_FAIL;
    const std::u16string temporary = std::u16string(path) + u".tmp";
    FILE* file = _wfopen(temporary.c_str(), u"wb");
    if (file == nullptr)
        return RESULT_FAIL;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closed even after a short write, so the handle is released. Buffered bytes may reach the
    // disk only here, so a failed close counts as a failed write and prevents the rename.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || _wrename(temporary.c_str(), path) != 0)
    {
        _wremove(temporary.c_str());
        return RESULT_FAIL;
    }
    return RESULT_OK;
}
