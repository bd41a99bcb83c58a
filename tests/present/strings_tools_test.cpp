// The string-table and symbol writers of the tools against the readers.
#include "core/stream_memory.h"
#include "core/string_table_file.h"
#include "core/world_private.h"
#include "present/strings_manager.h"
#include "tests/present/strings_world.h"
#include "tools/file_writers/string_table_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Reads a built table with the game's own reader and returns its strings and offset width. Each
// string runs from its offset to the next zero and is copied before the table goes out of scope.
std::vector<std::u16string> ReadBack(const std::string& bytes, uint8_t* width)
{
    CStreamMemory stream(STREAM_READ, bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_EQ(stream.Open(), RESULT_OK);
    StringTable table;
    EXPECT_EQ(ReadStringTableFile(&stream, &table), RESULT_OK);
    stream.Close();
    *width = table.m_nOffsetWidth;
    std::vector<std::u16string> out;
    for (uint32_t offset : table.m_aOffsets)
        out.push_back(table.m_aText.data() + offset);
    return out;
}

// The source format holds one string per line, and the position among the lines kept is the
// string's index. A comment therefore takes no index, while an empty line does.
TEST(StringSource, LinesCommentsAndEscapes)
{
    struct Case
    {
        const char* m_szName;
        std::string m_text;
        std::vector<std::u16string> m_expected;
    };
    // The escapes row works on the file's characters: \n becomes a line feed, \# keeps a leading #
    // from starting a comment, and \\n becomes a backslash followed by the letter n. A final line
    // feed closes the last line and adds no empty string.
    const std::vector<Case> cases = {
        {"lines", "one\ntwo\n", {u"one", u"two"}},
        {"no final line feed", "one\ntwo", {u"one", u"two"}},
        {"CR LF", "one\r\ntwo\r\n", {u"one", u"two"}},
        {"comments take no index", "# title\none\n#\ntwo\n", {u"one", u"two"}},
        {"empty lines are empty strings", "one\n\ntwo\n", {u"one", u"", u"two"}},
        {"escapes", "a\\nb\n\\#c\nd\\\\n\n", {u"a\nb", u"#c", u"d\\n"}},
        {"UTF-8", "\xC2\xAB Caf\xC3\xA9 \xE2\x80\x99 \xC2\xBB\n", {u"\u00AB Caf\u00E9 \u2019 \u00BB"}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_szName);
        std::vector<std::u16string> strings;
        std::string error;
        ASSERT_TRUE(ParseStringSource(c.m_text, &strings, &error)) << error;
        EXPECT_EQ(strings, c.m_expected);
    }
    // In order: a byte that is not valid UTF-8, a character beyond 16 bits, an unknown escape, a
    // backslash with nothing after it, and a zero inside the text, which would end the string
    // early in the table. That last one needs its length given, as a plain literal would stop at
    // the zero.
    const std::vector<std::string> bad = {"caf\xE9\n", "\xF0\x9F\x98\x80\n", "a\\t\n", "a\\\n",
                                          std::string("a\0b", 3)};
    for (const std::string& text : bad)
    {
        std::vector<std::u16string> strings;
        std::string error;
        EXPECT_FALSE(ParseStringSource(text, &strings, &error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

TEST(StringTableWriter, EveryOffsetWidthReadsBack)
{
    // The last string starts at 255, the largest start one byte holds.
    std::vector<std::u16string> strings(84, u"ab");
    strings.push_back(u"");
    strings.push_back(u"a");
    strings.push_back(u"\u00E9\u2019 last");
    // 84 strings of three characters take 252. The empty string starts at 252, "a" at 253 and the
    // last at 255. Putting "x" in front moves each start up by 2, and 257 no longer fits in a
    // byte.
    EXPECT_TRUE(OffsetsFit(strings, 1));
    strings.insert(strings.begin(), u"x");
    EXPECT_FALSE(OffsetsFit(strings, 1));
    EXPECT_TRUE(OffsetsFit(strings, 2));
    strings.erase(strings.begin());
    for (uint8_t width : {1, 2, 4})
    {
        SCOPED_TRACE(width);
        uint8_t read = 0;
        EXPECT_EQ(ReadBack(BuildStringTable(strings, width), &read), strings);
        EXPECT_EQ(read, width);
    }
    // Starts count, not lengths: a single string of 70000 characters starts at 0 and fits. A
    // second one would start at 70001, past 65535.
    EXPECT_TRUE(OffsetsFit(std::vector<std::u16string>(1, std::u16string(70000, u'a')), 2));
    EXPECT_FALSE(OffsetsFit(std::vector<std::u16string>(2, std::u16string(70000, u'a')), 2));
}

using SymbolWriterTest = StringsWorldTest;

// The map is indexed by character code and ends at the highest one used, hence 0x2019 + 1 entries.
// The two characters above Latin-1 get 256 and 257 in code order.
TEST_F(SymbolWriterTest, SymbolFileReadsBackAndCodesRoundTrip)
{
    const std::u16string text = u"Chef-d\u2019\u0153uvre \u00AB!\u00BB";
    const std::vector<uint16_t> symbols = BuildSymbolMap({text});
    // Latin-1 as it stands, then the other characters in code order, '?' in between.
    ASSERT_EQ(symbols.size(), 0x201Au);
    EXPECT_EQ(symbols[0xAB], 0xAB);
    EXPECT_EQ(symbols[0x153], 256);
    EXPECT_EQ(symbols[0x2019], 257);
    EXPECT_EQ(symbols[0x154], '?');
    // Text within Latin-1 adds no symbols, but the full 256 entries are still there.
    EXPECT_EQ(BuildSymbolMap({u"abc"}).size(), 256u);

    OpenMain({{"strings/_symbols.utf8.indexed.ucs2.raw", BuildSymbolTable(symbols)}});
    CStringsManager manager(m_pPrivate);
    m_pPrivate->m_pWorld = m_pWorld;
    ASSERT_EQ(manager.OnRawSymbols(FONT_TYPE_CHARSET, u"strings/"), RESULT_OK);
    EXPECT_EQ(manager.m_aSymbols, std::vector<WCHAR>(symbols.begin(), symbols.end()));
    std::u16string coded = text + u"\u0154";
    manager.DecodeSymbols(&coded[0]);
    // The game's conversion must agree with the one the tools use to write indexed tables.
    EXPECT_EQ(coded, ToSymbols(text + u"\u0154", symbols));
    manager.EncodeSymbols(&coded[0]);
    // The character 0x154 was not in the mapped text and became '?', so the way back cannot
    // restore it. The mapped characters return unchanged.
    EXPECT_EQ(coded, text + u"?");
    manager.Release();
}
} // namespace
