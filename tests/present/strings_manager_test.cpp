/*
 * Tests the strings manager against tables and symbol files built in memory and packed into
 * archives or written to disk. A load joins the game's table and the commons table into one list,
 * game strings first, and replaces the previous list only when the whole load succeeds. The
 * fixture owns one manager on top of the world fixture, so state such as the current language, the
 * loaded strings and the captured log carries over from step to step within a test. Several tests
 * depend on that order, loading a known table first and then checking that a failed load leaves it
 * alone.
 */
#include "core/world_private.h"
#include "present/strings_maker.h"
#include "present/strings_manager.h"
#include "tests/present/strings_world.h"
#include "tools/file_writers/little_endian_bytes.h"
#include "tools/file_writers/string_table_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The whole logged line, with its final line feed. The prefix depends on the table that is absent:
// one OnRawLanguage call reports a game table under CStringsManager and a commons table under
// CHiddenObjectsWorld.
const std::u16string kMissingGame =
    u"# CStringsManager::OnRawLanguage failed! \"strings/_strings.en.utf8.ucs2.raw\" is missing !!!\n";
const std::u16string kMissingCommons =
    u"# CHiddenObjectsWorld::OnRawLanguage failed! \"strings/_strings.en.commons.utf8.ucs2.raw\" is missing "
    u"!!!\n";

// Name("en", ".commons", true) gives "strings/_strings.en.commons.utf8.indexed.ucs2.raw"; the part
// goes before the encoding suffix.
std::string Name(const std::string& code, const std::string& part = "", bool indexed = false)
{
    return "strings/_strings." + code + part + (indexed ? ".utf8.indexed.ucs2.raw" : ".utf8.ucs2.raw");
}

// A header and whatever follows it.
std::string Raw(uint8_t characterWidth, uint32_t characters, uint8_t offsetWidth, uint32_t strings,
                const std::string& body = "")
{
    // Ten bytes of header: one for the character width, four for the character count, one for the
    // offset width, four for the string count. Nothing is checked against the body, so a test can
    // make the counts disagree with it.
    return std::string(1, static_cast<char>(characterWidth)) + LittleEndian32(characters) +
           std::string(1, static_cast<char>(offsetWidth)) + LittleEndian32(strings) + body;
}

// Adds a manager to the world fixture. Tests read its members directly to see what a load left
// behind.
class StringsManagerTest : public StringsWorldTest
{
protected:
    void SetUp() override
    {
        // The base has to run first, because it fills m_pPrivate, which the manager is built on.
        StringsWorldTest::SetUp();
        m_pManager = new CStringsManager(m_pPrivate);
        m_pPrivate->m_pWorld = m_pWorld;
    }
    void TearDown() override
    {
        // Runs after every test, including those that loaded nothing or have already released, so
        // Release must succeed on an empty manager too. The manager goes before the base deletes
        // the world it was built on.
        EXPECT_EQ(m_pManager->Release(), RESULT_OK);
        delete m_pManager;
        StringsWorldTest::TearDown();
    }
    // The English tables in the external archive.
    void English(const std::string& game, const std::string& commons)
    {
        OpenExternal({{Name("en"), game}, {Name("en", ".commons"), commons}});
    }
    // Mode 0 reads the plain tables, language 0 is English, and the last 0 asks for the game table
    // as well as the commons.
    ResultCode LoadEnglish() { return m_pManager->OnRawLanguage(0, u"strings/", 0, 0); }
    // Copies each string out, so the result stays valid when a later load replaces the manager's
    // text.
    std::vector<std::u16string> Entries() const
    {
        std::vector<std::u16string> out;
        for (uint32_t i = 0; i < m_pManager->m_nStringCount; ++i)
            out.push_back(m_pManager->GetEntry(i));
        return out;
    }

    CStringsManager* m_pManager = nullptr;
};

class StringsOffsetWidthTest : public StringsManagerTest, public ::testing::WithParamInterface<uint8_t>
{
};

// Both tables are written with the same offset width, and the joined table must come out the same
// for each width.
TEST_P(StringsOffsetWidthTest, GameStringsThenCommonsStringsInOneTable)
{
    const uint8_t width = GetParam();
    English(BuildStringTable({u"ab", u"cde"}, width), BuildStringTable({u"x", u"yz"}, width));
    ASSERT_EQ(LoadEnglish(), RESULT_OK);
    EXPECT_EQ(m_pManager->m_nStringCount, 4u);
    EXPECT_EQ(m_pManager->m_nCommonsCount, 2u);
    // "ab" and "cde" with their closing zeros take 3 + 4 = 7 characters. The commons offsets 0 and
    // 2 are therefore moved up by 7, to 7 and 9.
    EXPECT_EQ(m_pManager->m_aOffsets, (std::vector<uint32_t>{0, 3, 7, 9}));
    EXPECT_EQ(Entries(), (std::vector<std::u16string>{u"ab", u"cde", u"x", u"yz"}));
    EXPECT_EQ(std::u16string(m_pManager->GetGameString(1)), u"cde");
    EXPECT_EQ(std::u16string(m_pManager->GetCommonsString(1)), u"yz");
    // Entry 2 exists in the joined table, where it is "x", but it lies past the two game strings.
    // The game lookup must stop at its own count and not run on into the commons.
    EXPECT_EQ(std::u16string(m_pManager->GetGameString(2)), MISSING_GAME_STRING);
    EXPECT_EQ(std::u16string(m_pManager->GetCommonsString(2)), MISSING_COMMONS_STRING);
    EXPECT_EQ(std::u16string(m_pManager->GetEntry(4)), MISSING_STRING);
}

INSTANTIATE_TEST_SUITE_P(Widths, StringsOffsetWidthTest, ::testing::Values(1, 2, 4));

// A table counts as empty when either of its counts is zero, whatever the other one says and
// without a body behind the header.
TEST_F(StringsManagerTest, EmptyTablesHoldNoStrings)
{
    struct Case
    {
        const char* m_szName;
        std::string m_game;
        std::vector<std::u16string> m_expected;
        uint32_t m_nCommons;
    };
    const std::string commons = BuildStringTable({u"c"});
    const std::vector<Case> cases = {
        {"no characters, two strings", Raw(2, 0, 2, 2), {u"c"}, 1},
        {"characters, no strings", Raw(2, 3, 2, 0), {u"c"}, 1},
        {"nothing", BuildStringTable({}), {u"c"}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_szName);
        English(c.m_game, commons);
        ASSERT_EQ(LoadEnglish(), RESULT_OK);
        EXPECT_EQ(Entries(), c.m_expected);
        EXPECT_EQ(m_pManager->m_nCommonsCount, c.m_nCommons);
        // Two strings are announced in the first case, yet none may be counted, or the commons
        // would start at the wrong index.
        EXPECT_EQ(m_pManager->GetGameStringCount(), 0u);
        // The second case announces three characters. They must not shift the commons text, whose
        // first string still starts at 0.
        EXPECT_EQ(m_pManager->m_aOffsets.front(), 0u);
    }
    // Empty commons after game strings.
    English(BuildStringTable({u"g"}), Raw(2, 0, 2, 0));
    ASSERT_EQ(LoadEnglish(), RESULT_OK);
    EXPECT_EQ(Entries(), (std::vector<std::u16string>{u"g"}));
    EXPECT_EQ(std::u16string(m_pManager->GetCommonsString(0)), MISSING_COMMONS_STRING);
}

// A load must be all or nothing: the new strings may replace the old ones only after both files
// have been read and joined.
TEST_F(StringsManagerTest, BadTablesFailAndKeepTheOldTable)
{
    English(BuildStringTable({u"old"}), BuildStringTable({u"common"}));
    ASSERT_EQ(LoadEnglish(), RESULT_OK);

    // Paired with each bad table, so that the failure can come from the other file alone.
    const std::string good = BuildStringTable({u"new"});
    struct Case
    {
        const char* m_szName;
        std::string m_game;
        std::string m_commons;
    };
    // Sizes follow from the counts. Two characters and one 4-byte offset need 4 + 4 = 8 bytes, so
    // the six of "short offsets" fall short. With two characters the valid offsets are 0 and 1,
    // which makes 2 the first bad one. In the last case each table is well formed by itself and
    // only the pair is refused.
    const std::vector<Case> cases = {
        {"character width 1", Raw(1, 2, 2, 1, "a\0\0\0"), good},
        {"offset width 3", Raw(2, 1, 3, 1, std::string("\0\0\0\0\0", 5)), good},
        {"short header", std::string("\x02\x01\x00", 3), good},
        {"short characters", Raw(2, 4, 2, 1, std::string("a\0", 2)), good},
        {"short offsets", Raw(2, 2, 4, 1, std::string("a\0\0\0\0\0", 6)), good},
        {"offset past the characters", Raw(2, 2, 2, 1, std::string("a\0\0\0\x02\0", 6)), good},
        {"last string without its 0", Raw(2, 2, 2, 1, std::string("a\0b\0\0\0", 6)), good},
        {"bad commons table", good, Raw(2, 1, 2, 1, std::string("a\0", 2))},
        {"offset widths differ", BuildStringTable({u"new"}, 1), BuildStringTable({u"x"}, 2)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_szName);
        English(c.m_game, c.m_commons);
        EXPECT_EQ(LoadEnglish(), RESULT_FAIL);
        // The table loaded before the loop must survive each failure. In "bad commons table" the
        // game part was good, so keeping "old" shows that it was not taken over early.
        EXPECT_EQ(Entries(), (std::vector<std::u16string>{u"old", u"common"}));
    }
    // Checks that whatever was logged carries the disabled flag; it does not ask for a line to
    // exist.
    for (const LogCapture::Line& line : LogCapture::Lines())
        EXPECT_EQ(line.m_bEnabled, 0);
}

// The archive holds half of each language: English has the commons table alone, French the game
// table alone.
TEST_F(StringsManagerTest, MissingTablesAreLoggedAndTheRequestedLanguageStaysCurrent)
{
    OpenExternal(
        {{Name("en", ".commons"), BuildStringTable({u"c"})}, {Name("fr"), BuildStringTable({u"g"})}});
    EXPECT_EQ(LoadEnglish(), RESULT_FAIL);
    // One line, although two tables were asked for: the commons table is there and gives no
    // message.
    ASSERT_EQ(LogCapture::Lines().size(), 1u);
    EXPECT_EQ(LogCapture::Lines()[0].m_szLine, kMissingGame);
    EXPECT_EQ(LogCapture::Lines()[0].m_bEnabled, 0);

    // Only the commons table is asked for.
    ASSERT_EQ(m_pManager->OnRawLanguage(0, u"strings/", LANGUAGE_NONE, 1), RESULT_OK);
    // LANGUAGE_NONE keeps the current language, still English after the failed load. The "c" can
    // come from nowhere else, as no French commons table exists.
    EXPECT_EQ(Entries(), (std::vector<std::u16string>{u"c"}));
    EXPECT_EQ(m_pManager->m_nCommonsCount, 1u);

    // Captured lines pile up within a test, so the count below would otherwise include the earlier
    // message.
    LogCapture::Lines().clear();
    EXPECT_EQ(m_pManager->OnRawLanguage(0, u"strings/", 1, 0), RESULT_FAIL);
    // The language changes even though its load fails, while the strings stay those of the last
    // good load. After a failure m_nLanguage and the entries can therefore belong to different
    // languages.
    EXPECT_EQ(m_pManager->m_nLanguage, 1u);
    ASSERT_EQ(LogCapture::Lines().size(), 1u);
    EXPECT_EQ(
        LogCapture::Lines()[0].m_szLine,
        u"# CHiddenObjectsWorld::OnRawLanguage failed! \"strings/_strings.fr.commons.utf8.ucs2.raw\" is "
        u"missing !!!\n");
    EXPECT_EQ(Entries(), (std::vector<std::u16string>{u"c"}));
    // An index that is refused outright does not become current, unlike French above.
    EXPECT_EQ(m_pManager->OnRawLanguage(0, u"strings/", 13, 0), RESULT_FAIL);
    EXPECT_EQ(m_pManager->m_nLanguage, 1u);
}

// An open external archive hides the main one completely; a table absent from it is not looked up
// in the main archive.
TEST_F(StringsManagerTest, TablesComeFromTheExternalArchiveAloneWhileItIsOpen)
{
    const std::string game = BuildStringTable({u"main"});
    const std::string commons = BuildStringTable({u"c"});
    OpenMain({{Name("en"), game}, {Name("en", ".commons"), commons}});
    ASSERT_EQ(LoadEnglish(), RESULT_OK);
    EXPECT_EQ(std::u16string(m_pManager->GetGameString(0)), u"main");

    OpenExternal({{Name("en", ".commons"), BuildStringTable({u"external"})}});
    EXPECT_EQ(LoadEnglish(), RESULT_FAIL);
    EXPECT_EQ(LogCapture::Lines().back().m_szLine, kMissingGame);
    // With the last argument 1 the game table is not needed, so the same archive is now enough.
    EXPECT_EQ(m_pManager->OnRawLanguage(0, u"strings/", 0, 1), RESULT_OK);
    EXPECT_EQ(std::u16string(m_pManager->GetCommonsString(0)), u"external");
}

// With disk storage the name is appended to the data folder, and the files written below are found
// without an archive.
TEST_F(StringsManagerTest, DiskTablesLieUnderTheDataFolder)
{
    UseDiskFiles();
    WriteData(Name("en"), BuildStringTable({u"disk"}));
    WriteData(Name("en", ".commons"), BuildStringTable({u"c"}));
    ASSERT_EQ(LoadEnglish(), RESULT_OK);
    EXPECT_EQ(std::u16string(m_pManager->GetGameString(0)), u"disk");
    // The path buffer holds the last name built. It ends in the commons file, which shows that the
    // commons table is read after the game table.
    EXPECT_EQ(std::u16string(m_pPrivate->m_szTempPath),
              std::u16string(m_pPrivate->m_szDataFolder) + u"strings/_strings.en.commons.utf8.ucs2.raw");
    // A folder that steps out of the data folder opens nothing.
    EXPECT_EQ(m_pManager->OnRawLanguage(0, u"../strings/", 0, 0), RESULT_FAIL);
}

// All four files are present, so a wrong choice would still load. The texts differ to show which
// pair was taken, and the second load shows that the mode is chosen anew on each call.
TEST_F(StringsManagerTest, IndexedTablesInCharsetMode)
{
    OpenExternal({{Name("en"), BuildStringTable({u"plain"})},
                  {Name("en", ".commons"), BuildStringTable({u"c"})},
                  {Name("en", "", true), BuildStringTable({u"indexed"})},
                  {Name("en", ".commons", true), BuildStringTable({u"ci"})}});
    ASSERT_EQ(m_pManager->OnRawLanguage(FONT_TYPE_CHARSET, u"strings/", 0, 0), RESULT_OK);
    EXPECT_EQ(Entries(), (std::vector<std::u16string>{u"indexed", u"ci"}));
    ASSERT_EQ(m_pManager->OnRawLanguage(FONT_TYPE_GLYPH, u"strings/", 0, 0), RESULT_OK);
    EXPECT_EQ(Entries(), (std::vector<std::u16string>{u"plain", u"c"}));
}

// Covers two decisions: which languages count as available, and which one becomes current. The
// current language is kept if available, then the system's is tried, then the first one found.
TEST_F(StringsManagerTest, DetectLanguagesMarksTheLanguagesWithTables)
{
    const std::string t = BuildStringTable({u"t"});
    // English complete, French commons only, German game table only.
    OpenExternal(
        {{Name("en"), t}, {Name("en", ".commons"), t}, {Name("fr", ".commons"), t}, {Name("de"), t}});
    struct Case
    {
        const char* m_szName;
        uint8_t m_bForce;
        uint32_t m_nCurrent;
        const char* m_szLang;
        uint32_t m_nAvailableCount;
        uint32_t m_nExpected;
    };
    // Unforced, a language needs both tables, which leaves English. Forced, the commons table is
    // enough, which adds French. German has no commons table and fails either way, so in the fifth
    // case the system's index 3 is passed over and the search ends at 0.
    const std::vector<Case> cases = {
        {"current stays", 0, 0, "fr_FR", 1, 0},
        {"commons alone is not enough", 0, 1, "fr_FR", 1, 0},
        {"forced: commons alone is enough", 1, 1, "en_US", 2, 1},
        {"unavailable current: the system's", 1, 3, "fr_FR", 2, 1},
        {"system's unavailable: the first found", 1, 8, "de_DE", 2, 0},
        {"no language chosen", 0, LANGUAGE_NONE, "fr_FR", 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_szName);
        LocaleEnvironment locale(nullptr, nullptr, nullptr, c.m_szLang);
        // Set anew for each row, because DetectLanguages writes its choice into the same field.
        m_pManager->m_nLanguage = c.m_nCurrent;
        EXPECT_EQ(m_pManager->DetectLanguages(0, u"strings/", c.m_bForce), RESULT_OK);
        EXPECT_EQ(m_pManager->m_nAvailableCount, c.m_nAvailableCount);
        EXPECT_EQ(m_pManager->m_abAvailable[0], 1);
        // French has just its commons table, so its mark equals the force flag.
        EXPECT_EQ(m_pManager->m_abAvailable[1], c.m_bForce);
        EXPECT_EQ(m_pManager->m_abAvailable[3], 0);
        EXPECT_EQ(m_pManager->m_nLanguage, c.m_nExpected);
    }

    // Nothing found: the system's language.
    OpenExternal({{"other.txt", "x"}});
    LocaleEnvironment locale(nullptr, nullptr, nullptr, "it_IT");
    // English is current but has no table here. Ending at 4 shows that an unavailable language is
    // not kept, and that the system's is taken even though it has no table either.
    m_pManager->m_nLanguage = 0;
    EXPECT_EQ(m_pManager->DetectLanguages(0, u"strings/", 1), RESULT_OK);
    EXPECT_EQ(m_pManager->m_nAvailableCount, 0u);
    EXPECT_EQ(m_pManager->m_nLanguage, 4u);
}

// DecodeSymbols turns character codes into symbols and EncodeSymbols turns symbols back into
// codes, both in place up to the closing zero.
TEST_F(StringsManagerTest, SymbolsOfTheSymbolFile)
{
    // Codes 0-4 and 'a' 'b' 'c': 'b' and 'c' share symbol 300, 'a' is 0x1FF.
    std::vector<uint16_t> symbols(100);
    for (uint16_t i = 0; i < 100; ++i)
        symbols[i] = i;
    symbols['a'] = 0x1FF;
    symbols['b'] = 300;
    symbols['c'] = 300;
    // In the main archive: the symbol file is looked for in both.
    OpenMain({{"strings/_symbols.utf8.indexed.ucs2.raw", BuildSymbolTable(symbols)}});
    OpenExternal({{"other.txt", "x"}});
    ASSERT_EQ(m_pManager->OnRawSymbols(FONT_TYPE_CHARSET, u"strings/"), RESULT_OK);
    EXPECT_EQ(m_pManager->m_nSymbolCount, 100u);

    std::u16string text = u"abc\u00E9d";
    m_pManager->DecodeSymbols(&text[0]);
    // The table ends at code 99, which is 'c'. 'd' is code 100, the first one outside, and passes
    // unchanged like the accented letter.
    EXPECT_EQ(text, std::u16string({0x1FF, 300, 300, 0xE9, 'd'}));
    m_pManager->EncodeSymbols(&text[0]);
    // Symbol 300 belongs to both 'b' and 'c'. The way back takes the lower code, so "abc" returns
    // as "abb".
    EXPECT_EQ(text, u"abb\u00E9d");

    // Needs the symbols loaded first. Code 32 maps to itself in this table, so the break character
    // stays 32.
    ASSERT_EQ(m_pManager->SetLineBreakChars(FONT_TYPE_CHARSET), RESULT_OK);
    EXPECT_EQ(std::u16string(m_pManager->m_szNoEndChars), u"\u00AB");
    EXPECT_EQ(std::u16string(m_pManager->m_szNoStartChars), u"!?:;,.\"')]}\u00BB");
    EXPECT_EQ(m_pManager->GetBreakChar(), 32);

    // Bad symbol files keep the table.
    const std::vector<std::string> bad = {Raw(2, 2, 4, 1, std::string("\0\0\0\0\0\0\0\0", 8)),
                                          Raw(1, 2, 2, 1, std::string("\0\0\0\0\0\0", 6)),
                                          Raw(2, 4, 2, 1, std::string("\0\0", 2)), Raw(2, 0x10001, 2, 0)};
    // Each file breaks one rule. The first two have bodies of the full size, 2 * 2 + 4 = 8 and 2 *
    // 2 + 2 = 6 bytes, so their width bytes are what is refused. The third is too short for four
    // symbols, and the last announces 0x10001, one more than there are 16-bit codes.
    for (const std::string& file : bad)
    {
        OpenMain({{"strings/_symbols.utf8.indexed.ucs2.raw", file}});
        EXPECT_EQ(m_pManager->OnRawSymbols(FONT_TYPE_CHARSET, u"strings/"), RESULT_FAIL);
        EXPECT_EQ(m_pManager->m_nSymbolCount, 100u);
    }
    // An archive without the symbol file, to get the message for a missing file instead of a bad
    // one.
    OpenMain({});
    LogCapture::Lines().clear();
    EXPECT_EQ(m_pManager->OnRawSymbols(FONT_TYPE_CHARSET, u"strings/"), RESULT_FAIL);
    ASSERT_EQ(LogCapture::Lines().size(), 1u);
    EXPECT_EQ(
        LogCapture::Lines()[0].m_szLine,
        u"# CStringsManager::OnRawSymbols failed! \"strings/_symbols.utf8.indexed.ucs2.raw\" is missing "
        u"!!!\n");
}

// No archive is opened here: in glyph mode the symbols are made without a file, and each code
// stands for itself up to the top of the 16-bit range.
TEST_F(StringsManagerTest, PlainModesUseTheIdentity)
{
    ASSERT_EQ(m_pManager->OnRawSymbols(FONT_TYPE_GLYPH, u"strings/"), RESULT_OK);
    EXPECT_EQ(m_pManager->m_nSymbolCount, IDENTITY_SYMBOL_COUNT);
    std::u16string text = u"a\u00AB\uFFFE\uFFFF";
    m_pManager->DecodeSymbols(&text[0]);
    EXPECT_EQ(text, u"a\u00AB\uFFFE\uFFFF");
    m_pManager->EncodeSymbols(&text[0]);
    EXPECT_EQ(text, u"a\u00AB\uFFFE\uFFFF");
    ASSERT_EQ(m_pManager->SetLineBreakChars(FONT_TYPE_GLYPH), RESULT_OK);
    EXPECT_EQ(std::u16string(m_pManager->m_szNoStartChars), u"!?:;,.\"')]}\u00BB");
}

// The break character is the symbol of the space, code 32, and falls back to 32 itself when the
// table does not reach that far.
TEST_F(StringsManagerTest, BreakCharacter)
{
    // No symbols yet, a short table, the space's symbol, an Asian language.
    EXPECT_EQ(m_pManager->GetBreakChar(), 32);
    // 33 entries are the fewest that include code 32. The table of 32 entries loaded first ends
    // one short, so its 7 is not used and the answer stays 32.
    std::vector<uint16_t> symbols(33, 7);
    OpenMain({{"strings/_symbols.utf8.indexed.ucs2.raw", BuildSymbolTable(std::vector<uint16_t>(32, 7))}});
    ASSERT_EQ(m_pManager->OnRawSymbols(FONT_TYPE_CHARSET, u"strings/"), RESULT_OK);
    EXPECT_EQ(m_pManager->GetBreakChar(), 32);
    OpenMain({{"strings/_symbols.utf8.indexed.ucs2.raw", BuildSymbolTable(symbols)}});
    ASSERT_EQ(m_pManager->OnRawSymbols(FONT_TYPE_CHARSET, u"strings/"), RESULT_OK);
    EXPECT_EQ(m_pManager->GetBreakChar(), 7);
    // Index 5 is the one Japanese locales get. It gives 0 although the table with the 7 is still
    // loaded, so the language is decided before the symbols are looked at.
    m_pManager->m_nLanguage = 5;
    EXPECT_EQ(m_pManager->GetBreakChar(), 0);
}

// After a release the manager must still answer: lookups give the missing text, and without
// symbols the conversion leaves its input as it is.
TEST_F(StringsManagerTest, ReleaseEmptiesTheTables)
{
    English(BuildStringTable({u"g"}), BuildStringTable({u"c"}));
    ASSERT_EQ(LoadEnglish(), RESULT_OK);
    ASSERT_EQ(m_pManager->OnRawSymbols(0, u"strings/"), RESULT_OK);
    EXPECT_EQ(m_pManager->Release(), RESULT_OK);
    EXPECT_EQ(m_pManager->m_nStringCount, 0u);
    EXPECT_EQ(m_pManager->m_nSymbolCount, 0u);
    EXPECT_EQ(std::u16string(m_pManager->GetGameString(0)), MISSING_GAME_STRING);
    std::u16string text = u"a";
    m_pManager->EncodeSymbols(&text[0]);
    EXPECT_EQ(text, u"a");
}

// The world makes its manager through what RegisterStringsManager set up, so loading fails until
// that call. The local locale replaces the fixture's English one for this test.
TEST_F(StringsWorldTest, TheWorldMakesTheManagerInTheSystemLanguage)
{
    LocaleEnvironment locale(nullptr, nullptr, nullptr, "fr_BE.UTF-8");
    EXPECT_EQ(m_pWorld->LoadStringsManager(), RESULT_FAIL);
    RegisterStringsManager(m_pWorld);
    ASSERT_EQ(m_pWorld->LoadStringsManager(), RESULT_OK);
    ASSERT_NE(m_pWorld->m_pStringsManager, nullptr);
    EXPECT_EQ(m_pWorld->m_pStringsManager->m_nLanguage, 1u);
    // Making the manager picks the language but loads no table.
    EXPECT_EQ(m_pWorld->m_pStringsManager->m_nStringCount, 0u);
    // A second load makes a new manager; the world's release gives back the last one.
    m_pWorld->m_pStringsManager->m_nLanguage = 3;
    ASSERT_EQ(m_pWorld->LoadStringsManager(), RESULT_OK);
    // The 3 written into the first manager is gone and French is back, so the second load did not
    // reuse the old object.
    EXPECT_EQ(m_pWorld->m_pStringsManager->m_nLanguage, 1u);
}
} // namespace
