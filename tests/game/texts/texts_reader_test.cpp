// The readers of the game's text files: a string file read whole as one text, and the legal text's
// strings with their link marks, against good and damaged files.
#include "core/stream_memory.h"
#include "core/string_table_file.h"
#include "game/texts/game_texts.h"
#include "tools/file_writers/little_endian_bytes.h"
#include "tools/file_writers/string_table_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Feeds string tables built in memory, whole, cut short or with bytes changed, to ReadWholeText
// and ReadTextStrings, and single strings to PrepareTextLine. A table is a header, the characters
// of the strings with their ending zeros, then the offsets, so the tests reach the part to damage
// by counting bytes from either end. Each read gets a MemoryFile of its own and so starts at the
// beginning.
constexpr WCHAR kLineBreak = u'|';

// bytes is declared before stream because members are initialised in that order, and the stream's
// pointer and size both come from bytes.
struct MemoryFile
{
    explicit MemoryFile(std::string data) : bytes(std::move(data)), stream(STREAM_READ, bytes.data(), Size())
    {
    }
    uint32_t Size() const { return static_cast<uint32_t>(bytes.size()); }
    std::string bytes;
    CStreamMemory stream;
};

// A table's header with its counts and widths changed.
std::string WithHeader(std::string table, uint8_t characterWidth, uint32_t characters, uint8_t offsetWidth,
                       uint32_t strings)
{
    const std::string header = std::string(1, static_cast<char>(characterWidth)) +
                               LittleEndian32(characters) + std::string(1, static_cast<char>(offsetWidth)) +
                               LittleEndian32(strings);
    // The new header is 1 + 4 + 1 + 4 = 10 bytes, as long as the old, so the characters and
    // offsets stay in place.
    return table.replace(0, header.size(), header);
}

std::u16string ReadWhole(const std::string& bytes, WholeTextResult expected, uint32_t size = GAME_TEXT_SIZE)
{
    MemoryFile file(bytes);
    // The extra last element, which the reader is not told of, must keep its #. The reader must
    // also terminate the text when it fails, since the return below reads up to the first zero.
    std::vector<WCHAR> out(size + 1, u'#');
    EXPECT_EQ(ReadWholeText(&file.stream, kLineBreak, out.data(), size), expected);
    EXPECT_EQ(out[size], u'#') << "written past the buffer";
    return std::u16string(out.data());
}

TEST(TextsReaderTest, AWholeTextHasOneLinePerStringAndTheLineBreaksOfItsStrings)
{
    const std::string table = BuildStringTable({u"Credits", u"One|Two", u"", u"End"});
    // The zero ending each string but the last becomes a line break, so the empty third string
    // leaves two in a row.
    EXPECT_EQ(ReadWhole(table, WHOLE_TEXT_READ), u"Credits\nOne\nTwo\n\nEnd");
    // The offsets are not read: a file without them reads the same.
    EXPECT_EQ(ReadWhole(table.substr(0, table.size() - 8), WHOLE_TEXT_READ), u"Credits\nOne\nTwo\n\nEnd");
}

TEST(TextsReaderTest, AWholeTextThatFillsTheBufferStaysTerminated)
{
    // 8 characters with the end of the one string, into buffers of 8 and 7.
    const std::string table = BuildStringTable({u"abcdefg"});
    EXPECT_EQ(ReadWhole(table, WHOLE_TEXT_READ, 8), u"abcdefg");
    EXPECT_EQ(ReadWhole(table, WHOLE_TEXT_TOO_BIG, 7), u"");
    // A last string without its end loses its last character to the terminator.
    std::string unterminated = table;
    // Byte 14 is the low byte of the eighth character, the zero after g, so the table now holds
    // abcdefgh with no end.
    unterminated[STRING_TABLE_HEADER_SIZE + 14] = 'h';
    EXPECT_EQ(ReadWhole(unterminated, WHOLE_TEXT_READ, 8), u"abcdefg");
}

TEST(TextsReaderTest, BadStringFilesAreRefusedByBothReaders)
{
    const std::string table = BuildStringTable({u"First", u"@https://example.com/page"});
    struct Case
    {
        const char* name;
        std::string bytes;
        WholeTextResult whole;
    };
    // The table has 6 + 26 = 32 characters, so the 1-byte case changes nothing but the width.
    // Cutting at 20 bytes leaves 5 of them after the header, and a count of 4000 would need 8000
    // bytes.
    const std::vector<Case> cases = {
        {"offsets of 4 bytes", BuildStringTable({u"First", u"Second"}, 4), WHOLE_TEXT_BAD},
        {"offsets of 1 byte", BuildStringTable({u"First", u"Second"}, 1), WHOLE_TEXT_BAD},
        {"characters of 1 byte", WithHeader(table, 1, 32, 2, 2), WHOLE_TEXT_BAD},
        {"a short header", table.substr(0, 7), WHOLE_TEXT_BAD},
        {"short characters", table.substr(0, 20), WHOLE_TEXT_BAD},
        {"a count past the file", WithHeader(table, 2, 4000, 2, 2), WHOLE_TEXT_BAD},
        {"a count past the buffer", WithHeader(table, 2, GAME_TEXT_SIZE + 1, 2, 2), WHOLE_TEXT_TOO_BIG},
        {"an empty file", std::string(), WHOLE_TEXT_BAD},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ReadWhole(c.bytes, c.whole);
        MemoryFile file(c.bytes);
        // The old entry shows that a failed read empties the list.
        std::vector<std::u16string> strings = {u"left over"};
        EXPECT_EQ(ReadTextStrings(&file.stream, &strings), RESULT_FAIL);
        EXPECT_TRUE(strings.empty());
    }
}

TEST(TextsReaderTest, TheLegalStringsRefuseOffsetsOutsideTheirCharactersAndUnendedStrings)
{
    std::string table = BuildStringTable({u"First", u"Second"});
    const size_t offsets = table.size() - 4;
    std::string pastEnd = table;
    // The strings take 6 + 7 = 13 characters, so an offset of 13 points just past the last one,
    // index 12.
    pastEnd.replace(offsets + 2, 2, LittleEndian16(13));
    std::string unended = table;
    // Overwrites the low byte of the zero that ends Second.
    unended[offsets - 2] = 'x';
    for (const std::string& bytes : {pastEnd, unended})
    {
        MemoryFile file(bytes);
        std::vector<std::u16string> strings;
        EXPECT_EQ(ReadTextStrings(&file.stream, &strings), RESULT_FAIL);
    }
    MemoryFile file(table);
    std::vector<std::u16string> strings;
    ASSERT_EQ(ReadTextStrings(&file.stream, &strings), RESULT_OK);
    EXPECT_EQ(strings, (std::vector<std::u16string>{u"First", u"Second"}));
}

TEST(TextsReaderTest, AMarkedLegalLineDropsItsMarkAndKeepsItsText)
{
    struct Case
    {
        std::u16string text;
        uint8_t marked;
        std::u16string kept;
    };
    // The mark counts only as the first character; alone, it gives a marked line with empty text.
    const std::vector<Case> cases = {
        {u"@https://example.com/a", 1, u"https://example.com/a"},
        {u"Plain|two lines", 0, u"Plain\ntwo lines"},
        {u"not @marked", 0, u"not @marked"},
        {u"@", 1, u""},
        {u"", 0, u""},
    };
    for (const Case& c : cases)
    {
        auto line = std::make_unique<TextLine>();
        PrepareTextLine(c.text, u'@', kLineBreak, line.get());
        EXPECT_EQ(line->m_bMarked, c.marked) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(std::u16string(line->m_szLink), c.kept);
    }
    // A string longer than the line is cut and terminated.
    auto line = std::make_unique<TextLine>();
    PrepareTextLine(std::u16string(GAME_TEXT_SIZE + 10, u'a'), u'@', kLineBreak, line.get());
    // One place of GAME_TEXT_SIZE goes to the terminator.
    EXPECT_EQ(std::u16string(line->m_szLink).size(), GAME_TEXT_SIZE - 1);
}
} // namespace
