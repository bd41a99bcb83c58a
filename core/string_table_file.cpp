/*
 * Parses a string table from a stream in file order: header, characters, offsets. Both arrays go
 * through one block reader, which turns little-endian values of one, two or four bytes into the
 * vector's element type. The results collect in a local table that is moved to the caller only
 * once the checks have passed.
 */
#include "core/string_table_file.h"

#include "core/little_endian.h"
#include "core/stream.h"

namespace
{
// Counted in values, not bytes: a full block takes 16384, 32768 or 65536 bytes for widths 1, 2 and
// 4.
constexpr uint32_t kReadBlockUnits = 16384;

bool ValidOffsetWidth(uint8_t width)
{
    return width == 1 || width == 2 || width == 4;
}

// count little-endian values of width bytes appended to out, read in blocks so that a false count costs
// no more memory than the stream holds; false on a short read.
template <typename T>
bool ReadLittleEndianValues(CStream* stream, uint32_t count, uint8_t width, std::vector<T>& out)
{
    std::vector<uint8_t> block;
    while (count > 0)
    {
        // The last block takes the remainder: 40000 values are read as 16384, 16384 and 7232.
        const uint32_t n = count < kReadBlockUnits ? count : kReadBlockUnits;
        block.resize(static_cast<size_t>(n) * width);
        // Values from earlier blocks stay in out when a later one is short, so a caller must
        // discard the vector on false.
        if (!ReadStreamBytes(stream, block.data(), n * width))
            return false;
        for (uint32_t i = 0; i < n; ++i)
        {
            const uint8_t* b = &block[static_cast<size_t>(i) * width];
            out.push_back(static_cast<T>(width == 1   ? b[0]
                                         : width == 2 ? LoadLittleEndian16(b)
                                                      : LoadLittleEndian32(b)));
        }
        count -= n;
    }
    return true;
}
} // namespace

bool ReadStringTableHeader(CStream* stream, StringTableHeader* header)
{
    uint8_t b[STRING_TABLE_HEADER_SIZE];
    if (stream == nullptr || !ReadStreamBytes(stream, b, STRING_TABLE_HEADER_SIZE))
        return false;
    header->m_nCharacterWidth = b[0];
    // The fields are packed without padding, so each is taken by its byte offset instead of
    // copying the bytes over the struct.
    header->m_nCharacterCount = LoadLittleEndian32(b + 1);
    header->m_nOffsetWidth = b[5];
    header->m_nStringCount = LoadLittleEndian32(b + 6);
    return header->m_nCharacterWidth == STRING_TABLE_CHARACTER_WIDTH;
}

bool ReadStringTableUnits(CStream* stream, uint32_t count, std::vector<WCHAR>& out)
{
    return ReadLittleEndianValues(stream, count, STRING_TABLE_CHARACTER_WIDTH, out);
}

ResultCode ReadStringTableFile(CStream* stream, StringTable* table, uint8_t requiredOffsetWidth,
                               uint32_t maxStrings)
{
    StringTableHeader header;
    if (!ReadStringTableHeader(stream, &header) || !ValidOffsetWidth(header.m_nOffsetWidth) ||
        (requiredOffsetWidth != 0 && header.m_nOffsetWidth != requiredOffsetWidth) ||
        header.m_nStringCount > maxStrings)
        return RESULT_FAIL;

    StringTable read;
    read.m_nOffsetWidth = header.m_nOffsetWidth;
    const uint32_t characterCount = header.m_nCharacterCount;
    // With either count 0 both vectors stay empty, and back() below is never called on an empty
    // vector.
    if (characterCount != 0 && header.m_nStringCount != 0)
    {
        if (!ReadStringTableUnits(stream, characterCount, read.m_aText) ||
            !ReadLittleEndianValues(stream, header.m_nStringCount, header.m_nOffsetWidth, read.m_aOffsets))
            return RESULT_FAIL;
        // Every string ends inside the characters.
        if (read.m_aText.back() != 0)
            return RESULT_FAIL;
        // The final 0 stops a string from any accepted start: with 10 characters, offset 9 passes
        // and 10 is refused.
        for (uint32_t offset : read.m_aOffsets)
            if (offset >= characterCount)
                return RESULT_FAIL;
    }
    *table = std::move(read);
    return RESULT_OK;
}
