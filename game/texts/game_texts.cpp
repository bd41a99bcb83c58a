/*
 * Turns string-table files into text ready for display. ReadWholeText joins a file's strings into
 * one buffer without using their offsets, while ReadTextStrings uses the offsets to return the
 * strings one by one. PrepareTextLine then makes a legal line from one such string, before any
 * wrapping.
 */
#include "game/texts/game_texts.h"

#include "core/string_table_file.h"

#include <algorithm>

namespace
{
constexpr uint8_t TEXT_OFFSET_WIDTH = 2;
} // namespace

WholeTextResult ReadWholeText(CStream* stream, WCHAR lineBreak, WCHAR* out, uint32_t size)
{
    if (size == 0)
        return WHOLE_TEXT_BAD;
    out[0] = 0;
    StringTableHeader header;
    if (!ReadStringTableHeader(stream, &header))
        return WHOLE_TEXT_BAD;
    // A count equal to size is let through; the last character then gives way to the terminator.
    if (header.m_nCharacterCount > size)
        return WHOLE_TEXT_TOO_BIG;
    if (header.m_nOffsetWidth != TEXT_OFFSET_WIDTH)
        return WHOLE_TEXT_BAD;
    std::vector<WCHAR> units;
    if (!ReadStringTableUnits(stream, header.m_nCharacterCount, units))
        return WHOLE_TEXT_BAD;
    const uint32_t count = header.m_nCharacterCount;
    for (uint32_t i = 0; i < count; ++i)
    {
        // "A", 0, "B", 0 becomes "A", line feed, "B", 0: only the end of the last string stays a
        // terminator.
        const WCHAR c = units[i];
        // The last character is the last string's end.
        out[i] = i + 1 < count && (c == 0 || c == lineBreak) ? u'\n' : c;
    }
    // A file that fills the buffer loses its last character to the terminator.
    out[count < size ? count : size - 1] = 0;
    return WHOLE_TEXT_READ;
}

ResultCode ReadTextStrings(CStream* stream, std::vector<std::u16string>* strings)
{
    strings->clear();
    StringTable table;
    if (Failed(ReadStringTableFile(stream, &table, TEXT_OFFSET_WIDTH)))
        return RESULT_FAIL;
    // Each string is copied from its offset up to its terminating zero, so the results do not
    // depend on the table.
    for (uint32_t offset : table.m_aOffsets)
        strings->emplace_back(&table.m_aText[offset]);
    return RESULT_OK;
}

void PrepareTextLine(const std::u16string& text, WCHAR mark, WCHAR lineBreak, TextLine* line)
{
    size_t start = 0;
    line->m_bMarked = !text.empty() && text[0] == mark ? 1 : 0;
    if (line->m_bMarked)
        start = 1;
    // start is 1 only when the text has a first character, so the subtraction cannot wrap below
    // zero.
    const size_t length = std::min<size_t>(text.size() - start, GAME_TEXT_SIZE - 1);
    for (size_t i = 0; i < length; ++i)
    {
        const WCHAR c = text[start + i];
        line->m_szLink[i] = c == lineBreak ? u'\n' : c;
    }
    line->m_szLink[length] = 0;
}
