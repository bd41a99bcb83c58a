#pragma once
// String table files (".ucs2.raw"): u8 character width (2), u32 character count C, u8 offset width W
// (1, 2 or 4), u32 string count N, then C UCS-2 units (every string with its terminating 0) and N
// offsets of W bytes each, the index of each string's first unit. A table with C or N of 0 ends after
// its header and holds no strings.
#include "core/result.h"
#include "platform/win32/win32_types.h"

#include <cstdint>
#include <vector>

class CStream;

constexpr uint8_t STRING_TABLE_CHARACTER_WIDTH = 2;
// Header bytes before the characters.
constexpr uint32_t STRING_TABLE_HEADER_SIZE = 10;

struct StringTableHeader
{
    uint8_t m_nCharacterWidth;
    uint32_t m_nCharacterCount;
    uint8_t m_nOffsetWidth;
    uint32_t m_nStringCount;
};

struct StringTable
{
    uint8_t m_nOffsetWidth = 0;
    std::vector<WCHAR> m_aText;
    std::vector<uint32_t> m_aOffsets;
};

// The header; false on a short read or a character width other than 2.
bool ReadStringTableHeader(CStream* stream, StringTableHeader* header);

// count little-endian u16 units appended to out, read in blocks so that a false count costs no more
// memory than the stream holds; false on a short read.
bool ReadStringTableUnits(CStream* stream, uint32_t count, std::vector<WCHAR>& out);

// Reads a whole table. requiredOffsetWidth 0 takes any of 1, 2 and 4. RESULT_FAIL, with the table
// untouched, for a short read, another width, more than maxStrings strings, an offset at or past the
// characters or a last string without its 0.
ResultCode ReadStringTableFile(CStream* stream, StringTable* table, uint8_t requiredOffsetWidth = 0,
                               uint32_t maxStrings = UINT32_MAX);
