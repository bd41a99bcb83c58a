/*
 * Checks the settings readers. CParamText holds the grammar and the conversions and reads text
 * that stays with the caller, while CParamMemory, CParamFile and CParamPacker first obtain a block
 * from memory, a file or an archive entry and unscramble it if it is marked as scrambled. The
 * getters then behave alike: find the line, convert its value, or return the caller's default. A
 * source that cannot be read is not reported by the constructor; it shows up as a reader in which
 * no key is found.
 */
#include "core/packer.h"
#include "core/param_file.h"
#include "core/param_memory.h"
#include "core/param_packer.h"
#include "core/param_text.h"
#include "core/program_key.h"
#include "platform/win32/file_io.h"
#include "tests/support/temp_dir.h"
#include "tools/file_writers/pak_writer.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

namespace
{
using namespace std::string_literals;

// Scrambles settings text only. Names inside archives use PROGRAM_KEY, so the two layers stay
// independent in the packer tests.
constexpr uint32_t TEST_KEY = 0x11A2C3E4u;

// A reader over the bytes of a string (which must outlive it).
CParamText Reader(const std::string& text)
{
    return CParamText(text.data(), static_cast<uint32_t>(text.size()));
}
// Refuses a temporary at compile time: it would be gone before the first getter reads its bytes.
CParamText Reader(std::string&&) = delete;

// The value as GetString answers it, or "<missing>".
std::u16string Value(const CParam& param, const char16_t* section, const char16_t* key)
{
    WCHAR out[MAX_PATH];
    if (param.GetString(section, key, u"<missing>", out, MAX_PATH) != RESULT_OK)
    {
        // Even when the key is missing, the default must have been copied to the buffer.
        EXPECT_EQ(std::u16string(out), u"<missing>");
    }
    return out;
}

// Low byte first, as the readers expect the leading word of a block.
std::string U32(uint32_t v)
{
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}
} // namespace

TEST(ParamText, GrammarFindsTheFirstKeyOfTheFirstSection)
{
    struct Case
    {
        const char* what;
        // A std::string and not a plain pointer, because the case with NUL endings holds zero
        // bytes that would cut a C string short.
        std::string text;
        const char16_t* section;
        const char16_t* key;
        std::u16string value;
    };
    // Only the first section with the wanted name is searched, up to the next line whose very
    // first character is '['. A header may be indented and still open its section, yet an indented
    // '[' does not close the current one. Blanks are dropped from keys, but inside values they
    // stay after the leading ones. A line counts only once a line break or a zero byte ends it, so
    // an unfinished last line is lost.
    const Case cases[] = {
        {"first key wins", "[WORLD]\r\nSLEEP_TIMER=0\r\nSLEEP_TIMER=15\r\n", u"WORLD", u"SLEEP_TIMER", u"0"},
        {"tab before '='", "[FOG]\r\nFOG_ENABLE\t= 0\r\n", u"FOG", u"FOG_ENABLE", u"0"},
        {"blanks inside the key", "[A]\nK E Y = 3\n", u"A", u"KEY", u"3"},
        {"value keeps inner blanks and remark", "[LIGHT]\nLIGHT_1_TYPE =  1 // 0=DIRECTIONAL, 1=POINT \n",
         u"LIGHT", u"LIGHT_1_TYPE", u"1 // 0=DIRECTIONAL, 1=POINT "},
        {"empty value", "[A]\nK=\n", u"A", u"K", u""},
        {"blank value", "[A]\nK= \t\n", u"A", u"K", u""},
        {"second section of the same name", "[A]\nX=1\n[B]\nY=1\n[A]\nK=2\n", u"A", u"K", u"<missing>"},
        {"line beginning with '[' ends the section", "[A]\nX=1\n[junk\nK=2\n", u"A", u"K", u"<missing>"},
        {"indented '[' does not end it", "[A]\n [B]\nK=2\n", u"A", u"K", u"2"},
        {"remarks", "[A]\n//WIDTH=800\n;WIDTH=640\nWI/DTH=1\nWIDTH=1024\n", u"A", u"WIDTH", u"1024"},
        {"only remarks", "[A]\n//WIDTH=800\n;WIDTH=640\n", u"A", u"WIDTH", u"<missing>"},
        {"separator and underline lines", "////////\n[A]\n-------\nK\nK=4\n", u"A", u"K", u"4"},
        {"last line without a break", "[A]\nK=1", u"A", u"K", u"<missing>"},
        {"key is case-sensitive", "[A]\nwidth=1\n", u"A", u"WIDTH", u"<missing>"},
        {"section is case-sensitive", "[a]\nWIDTH=1\n", u"A", u"WIDTH", u"<missing>"},
        {"longer key does not match", "[A]\nKEY2=1\nKE=1\nKEY=2\n", u"A", u"KEY", u"2"},
        {"longer section does not match", "[AB]\nK=1\n[A]\nK=2\n", u"A", u"K", u"2"},
        {"key before the section", "K=1\n[A]\nJ=2\n", u"A", u"K", u"<missing>"},
        {"header with blanks and a tail", " [ A ] tail\nK=1\n", u"A", u"K", u"1"},
        {"character before '['", "x[A]\nK=1\n", u"A", u"K", u"<missing>"},
        {"BOM on the header line", "\xEF\xBB\xBF[A]\r\nK=1\r\n", u"A", u"K", u"<missing>"},
        {"BOM on a throwaway line", "\xEF\xBB\xBF////\r\n[A]\r\nK=1\r\n", u"A", u"K", u"1"},
        {"CR endings", "[A]\rX=0\rK=1\r", u"A", u"K", u"1"},
        {"LF endings", "[A]\nX=0\nK=1\n", u"A", u"K", u"1"},
        {"NUL endings", "[A]\0X=0\0K=1\0"s, u"A", u"K", u"1"},
        {"bytes widen to 0-255", "[A]\nK=\xE9t\xE9\xFF\n", u"A", u"K", u"\u00E9t\u00E9\u00FF"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const CParamText param = Reader(c.text);
        // A key with nothing behind '=' gives an empty string, not "<missing>": the two outcomes
        // are kept apart.
        EXPECT_EQ(Value(param, c.section, c.key), c.value);
    }
}

TEST(ParamText, GettersConvertTheValue)
{
    // Integers accept digits and signs only: a trailing blank or remark gives the default, while a
    // second sign merely ends the number, so "1+2" is 1. GetBool is more lenient and follows the
    // whole number at the front, so "-2.5E-3" is true and ".5" false. GetFloat reads the longest
    // decimal start, ignores an unfinished exponent, and limits overflow to FLT_MAX. Only an empty
    // value gives the float default; "abc" gives 0.
    struct Case
    {
        const char* value;
        int32_t asInt;
        uint8_t asUInt8;
        uint16_t asUInt16;
        bool asBool;
        float asFloat;
    };
    // Defaults: 77, 77, 7777, true, 9.5.
    const Case cases[] = {
        {"1 // 0=DIRECTIONAL, 1=POINT", 77, 77, 7777, true, 1.0f},
        {"", 77, 77, 7777, true, 9.5f},
        {"1024 ", 77, 77, 7777, true, 1024.0f},
        {"1024", 1024, 0, 1024, true, 1024.0f},
        {"300", 300, 44, 300, true, 300.0f},
        {"-1", -1, 255, 65535, true, -1.0f},
        {"+12", 12, 12, 12, true, 12.0f},
        {"1+2", 1, 1, 1, true, 1.0f},
        {"-", 0, 0, 0, false, 0.0f},
        {"0", 0, 0, 0, false, 0.0f},
        {"abc", 77, 77, 7777, false, 0.0f},
        {"4294967297", 1, 1, 1, true, 4294967297.0f},
        // Integers are read from their first 19 characters.
        {"12345678901234567890123", 2112454933, 21, 33045, true, 12345678901234567890123.0f},
        {"2.5e3xyz", 77, 77, 7777, true, 2500.0f},
        {".5", 77, 77, 7777, false, 0.5f},
        {"-2.5E-3", 77, 77, 7777, true, -0.0025f},
        {"1e", 77, 77, 7777, true, 1.0f},
        {"1e+", 77, 77, 7777, true, 1.0f},
        {"inf", 77, 77, 7777, false, 0.0f},
        {"nan", 77, 77, 7777, false, 0.0f},
        {"0x1p3", 77, 77, 7777, false, 0.0f},
        {"1e999", 77, 77, 7777, true, FLT_MAX},
        {"-1e999", 77, 77, 7777, true, -FLT_MAX},
        {"1e-999", 77, 77, 7777, true, 0.0f},
        {"1e99999999999999999999", 77, 77, 7777, true, FLT_MAX},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        // A named string, since the reader points into it for the whole pass.
        const std::string text = "[A]\nK=" + std::string(c.value) + "\n";
        const CParamText param = Reader(text);
        // Values too large for the type keep their low bits: 4294967297 is 2^32 + 1 and gives 1.
        // From the 23-digit number the first 19 digits, 1234567890123456789, leave 2112454933.
        EXPECT_EQ(param.GetInt(u"A", u"K", 77), c.asInt);
        // The small types cut down the integer result: 300 - 256 = 44, and -1 becomes 255. They do
        // not fall back to the default when the value is out of range.
        EXPECT_EQ(param.GetUInt8(u"A", u"K", 77), c.asUInt8);
        EXPECT_EQ(param.GetUInt16(u"A", u"K", 7777), c.asUInt16);
        EXPECT_EQ(param.GetBool(u"A", u"K", 1), c.asBool);
        EXPECT_EQ(param.GetFloat(u"A", u"K", 9.5f), c.asFloat);
    }
}

TEST(ParamText, MissingKeysGiveTheDefaults)
{
    const std::string text = "[A]\nK=1\n";
    const CParamText param = Reader(text);
    EXPECT_EQ(param.GetInt(u"A", u"X", -5), -5);
    // Here the section is missing and not just the key; the outcome is the same.
    EXPECT_EQ(param.GetUInt8(u"B", u"K", 3), 3);
    EXPECT_EQ(param.GetUInt16(u"A", u"X", 40000), 40000);
    EXPECT_FALSE(param.GetBool(u"A", u"X", 0));
    // A default other than 0 counts as true, just as a stored value does.
    EXPECT_TRUE(param.GetBool(u"A", u"X", 2));
    EXPECT_EQ(param.GetFloat(u"A", u"X", 0.25f), 0.25f);
    EXPECT_EQ(param.GetDouble(u"A", u"X", 0.125), 0.125);

    // With a null pointer the given length of 100 is ignored and the text counts as empty.
    const CParamText empty(nullptr, 100);
    EXPECT_EQ(empty.GetInt(u"A", u"K", 9), 9);
}

TEST(ParamText, DoublesAreReadAtFullPrecision)
{
    const std::string text = "[A]\nPI=3.141592653589793 // pi\nTENTH=0.1\nBIG=1e400\nNEG=-0.0\nE=\n";
    const CParamText param = Reader(text);
    EXPECT_EQ(param.GetDouble(u"A", u"PI", 0), 3.141592653589793);
    // Going through a float on the way would give about 0.1000000015 and fail this exact
    // comparison.
    EXPECT_EQ(param.GetDouble(u"A", u"TENTH", 0), 0.1);
    EXPECT_EQ(param.GetFloat(u"A", u"TENTH", 0), 0.1f);
    // Overflow is limited to the largest double and does not become infinity.
    EXPECT_EQ(param.GetDouble(u"A", u"BIG", 0), DBL_MAX);
    // -0.0 compares equal to 0.0, so only the sign bit shows that the minus was kept.
    EXPECT_TRUE(std::signbit(param.GetDouble(u"A", u"NEG", 1)));
    EXPECT_EQ(param.GetDouble(u"A", u"E", 2.5), 2.5);
}

TEST(ParamText, GetStringTellsWhereTheValueCameFrom)
{
    const std::string text = "[A]\nNAME=textures/blank.png\nEMPTY=\n";
    const CParamText param = Reader(text);
    WCHAR out[MAX_PATH] = u"keep";
    EXPECT_EQ(param.GetString(u"A", u"NAME", u"x", out, MAX_PATH), RESULT_OK);
    EXPECT_EQ(std::u16string(out), u"textures/blank.png");
    // The result code tells whether the key exists, not whether its value holds anything.
    EXPECT_EQ(param.GetString(u"A", u"EMPTY", u"x", out, MAX_PATH), RESULT_OK);
    EXPECT_EQ(std::u16string(out), u"");
    EXPECT_EQ(param.GetString(u"A", u"MISSING", u"fallback", out, MAX_PATH), RESULT_FAIL);
    EXPECT_EQ(std::u16string(out), u"fallback");
    // Without a default the buffer is still written, with an empty string, so the earlier
    // "fallback" must be gone.
    EXPECT_EQ(param.GetString(u"A", u"MISSING", nullptr, out, MAX_PATH), RESULT_FAIL);
    EXPECT_EQ(std::u16string(out), u"");
}

TEST(ParamText, GetStringAndGetPathStayInsideTheBuffer)
{
    const std::string text = "[A]\nNAME=ABCDEFG\n";
    const CParamText param = Reader(text);
    WCHAR out[8];
    // Marks each position, so a write behind the stated size shows up.
    for (WCHAR& c : out)
        c = u'#';
    // The size includes the closing zero: 4 leaves room for three characters.
    EXPECT_EQ(param.GetString(u"A", u"NAME", nullptr, out, 4), RESULT_OK);
    EXPECT_EQ(std::u16string(out), u"ABC");
    EXPECT_EQ(out[4], u'#');

    // Prefix and value share the buffer: four characters of "dir/", one of the value and the zero
    // fill the size of 6.
    EXPECT_EQ(param.GetPath(u"A", u"NAME", nullptr, out, 6, u"dir/"), RESULT_OK);
    EXPECT_EQ(std::u16string(out), u"dir/A");
    EXPECT_EQ(out[6], u'#');
    // When not even the prefix fits, the prefix itself is cut, and the result is still RESULT_OK
    // because the key was found.
    EXPECT_EQ(param.GetPath(u"A", u"NAME", nullptr, out, 3, u"dir/"), RESULT_OK);
    EXPECT_EQ(std::u16string(out), u"di");

    // A size of 0 permits a null buffer, which makes this a plain test for the key.
    EXPECT_EQ(param.GetString(u"A", u"NAME", nullptr, nullptr, 0), RESULT_OK);
}

TEST(ParamText, GetPathPutsThePrefixBeforeValueOrDefault)
{
    struct Case
    {
        const char16_t* key;
        const char16_t* defaultValue;
        const char16_t* prefix;
        ResultCode result;
        std::u16string out;
    };
    // Unlike GetString, GetPath treats an empty value as missing and uses the default. If the
    // default is null or empty too, it writes nothing, so no path made of the prefix alone
    // appears.
    const Case cases[] = {
        {u"FILE", u"def.png", u"data/", RESULT_OK, u"data/a.png"},
        {u"FILE", u"def.png", nullptr, RESULT_OK, u"a.png"},
        {u"MISSING", u"def.png", u"data/", RESULT_FAIL, u"data/def.png"},
        {u"MISSING", u"def.png", nullptr, RESULT_FAIL, u"def.png"},
        {u"EMPTY", u"def.png", u"data/", RESULT_FAIL, u"data/def.png"},
        {u"MISSING", nullptr, u"data/", RESULT_FAIL, u"untouched"},
        {u"EMPTY", u"", u"data/", RESULT_FAIL, u"untouched"},
    };
    const std::string text = "[P]\nFILE=a.png\nEMPTY=\n";
    const CParamText param = Reader(text);
    for (const Case& c : cases)
    {
        // Narrows the key for the trace output, which works because the keys are plain ASCII.
        SCOPED_TRACE(std::string(c.key, c.key + std::char_traits<char16_t>::length(c.key)));
        WCHAR out[MAX_PATH] = u"untouched";
        EXPECT_EQ(param.GetPath(u"P", c.key, c.defaultValue, out, MAX_PATH, c.prefix), c.result);
        EXPECT_EQ(std::u16string(out), c.out);
    }
}

TEST(ParamText, TooLongLinesAreCutAndTheirRestIsNoLine)
{
    // The tail past the cut would read as "K=9" if it started a line of its own.
    const std::string text = "[A]\nPAD=" + std::string(5000, 'x') + "K=9\nK=7\n";
    const CParamText param = Reader(text);
    EXPECT_EQ(param.GetInt(u"A", u"K", 0), 7);
    WCHAR out[PARAM_LINE_SIZE];
    EXPECT_EQ(param.GetString(u"A", u"PAD", nullptr, out, PARAM_LINE_SIZE), RESULT_OK);
    // The line holds PARAM_LINE_CHARS characters and "PAD=" uses four of them. The cut shortens
    // the value but does not lose the key.
    EXPECT_EQ(std::u16string(out), std::u16string(PARAM_LINE_CHARS - 4, u'x'));

    // A caller's smaller line buffer cuts the line too.
    const std::string small = "[A]\nK=123456789\n";
    WCHAR line[8];
    uint32_t equals = 0;
    // FindValue searches the text it is given, not the text of the reader it is called on.
    ASSERT_TRUE(param.FindValue(reinterpret_cast<const uint8_t*>(small.data()),
                                static_cast<uint32_t>(small.size()), u"A", u"K", &equals, line, 8));
    // The position of '=' within the line, from which a caller can tell where the value starts.
    EXPECT_EQ(equals, 1u);
    // Eight places hold seven characters and the closing zero, so 6789 falls away.
    EXPECT_EQ(std::u16string(line), u"K=12345");
}

TEST(ParamText, SettersAreRefused)
{
    const std::string text = "[A]\nK=1\n";
    CParamText reader = Reader(text);
    // The calls go through the base interface, as they would in code that does not know which
    // reader it holds.
    CParam& param = reader;
    EXPECT_EQ(param.SetBool(u"A", u"K", 0), RESULT_FAIL);
    EXPECT_EQ(param.SetUInt8(u"A", u"K", 0), RESULT_FAIL);
    EXPECT_EQ(param.SetUInt16(u"A", u"K", 0), RESULT_FAIL);
    EXPECT_EQ(param.SetInt(u"A", u"K", 0), RESULT_FAIL);
    EXPECT_EQ(param.SetFloat(u"A", u"K", 0), RESULT_FAIL);
    EXPECT_EQ(param.SetDouble(u"A", u"K", 0), RESULT_FAIL);
    EXPECT_EQ(param.SetString(u"A", u"K", u"0"), RESULT_FAIL);
    // The refused calls must not have changed the value either.
    EXPECT_EQ(param.GetInt(u"A", u"K", 0), 1);
}

TEST(ParamMemory, UnscramblesOnlyABlockThatGivesItsOwnLength)
{
    const std::string text = "[A]\r\nK=1\r\n";
    const std::string scrambled = ScrambleSettings(text, TEST_KEY);
    // Plain text behind a four-byte word: its own length, or one more.
    const std::string body = "\r\n[A]\r\nK=2\r\n";
    // The body has 12 bytes, so this word is 16, the size of the block, while the one below is 17.
    const std::string marked = U32(static_cast<uint32_t>(4 + body.size())) + body;
    const std::string unmarked = U32(static_cast<uint32_t>(5 + body.size())) + body;
    // The first four bytes take part: this key turns them into the header line.
    const std::string header = "[A]\nK=3\n";
    // The first number is "[A]" and a line feed read as a word, low byte first. XORing it with the
    // length 8 gives a key under which the scrambled block starts with 8, its own size, and so
    // passes as scrambled.
    const uint32_t headerKey = (0x0A5D415Bu ^ static_cast<uint32_t>(header.size()));
    const std::string headerBlock = ScrambleBytes(header, headerKey);

    struct Case
    {
        const char* what;
        std::string block;
        uint32_t key;
        std::u16string value;
    };
    // A block is unscrambled exactly when its first word equals its size. One byte appended breaks
    // that, and the text stays unreadable. Plain text that happens to carry its own length is
    // unscrambled as well and thereby lost. Three bytes hold no such word and are taken as plain
    // text.
    const Case cases[] = {
        {"scrambled", scrambled, TEST_KEY, u"1"},
        {"scrambled, key 0", scrambled, 0, u"<missing>"},
        {"scrambled, one byte more", scrambled + "\n", TEST_KEY, u"<missing>"},
        {"plain with its length", marked, TEST_KEY, u"<missing>"},
        {"plain with a wrong length", unmarked, TEST_KEY, u"2"},
        {"first four bytes XORed", headerBlock, headerKey, u"3"},
        {"shorter than a word", "[A]", TEST_KEY, u"<missing>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const CParamMemory param(c.block.data(), static_cast<uint32_t>(c.block.size()), c.key);
        EXPECT_EQ(Value(param, u"A", u"K"), c.value);
    }
}

TEST(ParamMemory, OwnsACopy)
{
    std::string text = "[A]\nK=1\n";
    const CParamMemory param(text.data(), static_cast<uint32_t>(text.size()), 0);
    // Overwrites the caller's bytes with line feeds. A reader that had only kept the pointer would
    // no longer find the key.
    text.assign(text.size(), '\n');
    EXPECT_EQ(param.GetInt(u"A", u"K", 0), 1);

    // As with CParamText, a null pointer makes the length meaningless and gives an empty reader.
    const CParamMemory none(nullptr, 10, TEST_KEY);
    EXPECT_EQ(none.GetInt(u"A", u"K", 4), 4);
}

TEST(ParamFile, ReadsTheWholeFileOrNothing)
{
    TempDir dir;
    dir.Write("game.ini", ScrambleSettings("[A]\r\nK=12\r\n", TEST_KEY));
    dir.Write("empty.ini", "");

    const CParamFile param(dir.WideFile("game.ini").c_str(), TEST_KEY);
    EXPECT_EQ(param.GetInt(u"A", u"K", 0), 12);

    // Opening fails without any signal at this point; the getters below are where it shows.
    const CParamFile missing(dir.WideFile("missing.ini").c_str(), TEST_KEY);
    WCHAR out[MAX_PATH];
    EXPECT_EQ(missing.GetString(u"A", u"K", u"d", out, MAX_PATH), RESULT_FAIL);
    EXPECT_EQ(missing.GetInt(u"A", u"K", -3), -3);

    const CParamFile empty(dir.WideFile("empty.ini").c_str(), TEST_KEY);
    EXPECT_EQ(empty.GetInt(u"A", u"K", -4), -4);

    // A null path is treated like a file that does not exist.
    const CParamFile null(nullptr, TEST_KEY);
    EXPECT_EQ(null.GetInt(u"A", u"K", -5), -5);
}

namespace
{
class ParamPackerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings entry ends without a line break; the next entry's size
        // (10) begins with a line-feed byte, so reading past the entry would
        // complete the line "L=2".
        const std::vector<PakInput> entries = {
            {"settings/other.ini", "\n[A]\nK=5\n"},
            {"settings/game.ini", ScrambleSettings("[A]\r\nK=1\r\n[B]\r\nL=2", TEST_KEY)},
            {"next.bin", "0123456789"},
            {"empty.ini", ""},
        };
        // Archive names are scrambled with PROGRAM_KEY, the settings text inside with TEST_KEY.
        m_dir.Write("main.pak", BuildPak(entries, PROGRAM_KEY));
        // A damaged archive: the last entry claims more data than there is.
        std::string damaged = BuildPak({{"cut.ini", "\n[A]\nK=1\n"}}, PROGRAM_KEY);
        // Changes the low byte of the first entry's data size from 9 to 100.
        damaged[0] = static_cast<char>(100);
        m_dir.Write("damaged.pak", damaged);
    }

    void TearDown() override
    {
        // The fixture owns the file. It is closed here, before m_dir is destroyed along with the
        // other members.
        if (m_record.m_pFile != nullptr)
            std::fclose(m_record.m_pFile);
    }

    // Closes the previous archive and points the one shared record at the new file, so a pointer
    // from an earlier call then describes the new archive.
    PackerRecord* Open(const char* name)
    {
        if (m_record.m_pFile != nullptr)
            std::fclose(m_record.m_pFile);
        // Clears offsets, sizes and names from earlier searches, so a reader cannot succeed with
        // leftovers.
        m_record = PackerRecord{};
        m_record.m_pFile = _wfopen(m_dir.WideFile(name).c_str(), u"rb");
        EXPECT_NE(m_record.m_pFile, nullptr);
        return &m_record;
    }

    TempDir m_dir;
    PackerRecord m_record{};
};
} // namespace

TEST_F(ParamPackerTest, ReadsExactlyTheEntry)
{
    // The name is matched without regard to case, as the packer's own search does it.
    const CParamPacker param(u"SETTINGS/GAME.INI", FindPackerEntry, Open("main.pak"), TEST_KEY);
    EXPECT_EQ(param.GetInt(u"A", u"K", 0), 1);
    // "L=2" has no line break inside its entry, so it counts as unfinished and the default comes
    // back.
    EXPECT_EQ(param.GetInt(u"B", u"L", -1), -1);

    // The record can be searched again afterwards.
    const CParamPacker other(u"settings/other", FindPackerEntry, &m_record, TEST_KEY);
    // The first reader has left the file open and the record usable. This entry is plain text; its
    // first word is not its size, so it is read as it stands despite the key.
    EXPECT_EQ(other.GetInt(u"A", u"K", 0), 5);
}

TEST_F(ParamPackerTest, UnreadableEntriesGiveAReaderWithoutText)
{
    struct Case
    {
        const char* archive;
        const char16_t* entry;
    };
    // No such entry, an entry without data, and an entry that claims more bytes than the file
    // holds: the caller sees the same default each time.
    const Case cases[] = {
        {"main.pak", u"settings/missing.ini"}, {"main.pak", u"empty.ini"}, {"damaged.pak", u"cut"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.archive);
        const CParamPacker param(c.entry, FindPackerEntry, Open(c.archive), TEST_KEY);
        EXPECT_EQ(param.GetInt(u"A", u"K", -9), -9);
    }
    // A missing finder or record must be noticed before it is used.
    const CParamPacker noFinder(u"settings/game.ini", nullptr, Open("main.pak"), TEST_KEY);
    EXPECT_EQ(noFinder.GetInt(u"A", u"K", -9), -9);
    const CParamPacker noRecord(u"settings/game.ini", FindPackerEntry, nullptr, TEST_KEY);
    EXPECT_EQ(noRecord.GetInt(u"A", u"K", -9), -9);
}

TEST_F(ParamPackerTest, ReadsFromTheEntryOffsetWhereverTheFileStands)
{
    // A finder that describes the first entry but leaves the file elsewhere.
    const PackerFinder finder = [](const WCHAR*, PackerRecord* record) -> ResultCode
    {
        // The first entry's data starts behind the 8 bytes of its two numbers and the 18
        // characters of "settings/other.ini".
        record->m_nEntryOffset = 8 + 18;
        record->m_nEntrySize = 9;
        // Leaves the file at its end, so the reader gets the text only if it seeks to the entry
        // offset itself.
        std::fseek(record->m_pFile, 0, SEEK_END);
        return RESULT_OK;
    };
    const CParamPacker param(u"any", finder, Open("main.pak"), TEST_KEY);
    EXPECT_EQ(param.GetInt(u"A", u"K", 0), 5);

    const PackerFinder tooLong = [](const WCHAR*, PackerRecord* record) -> ResultCode
    {
        record->m_nEntryOffset = 8 + 18;
        // Added to the offset 26 in 32 bits this wraps around to 10, which looks like a position
        // inside the file. A check on the plain sum would let it pass.
        record->m_nEntrySize = 0xFFFFFFF0u;
        return RESULT_OK;
    };
    const CParamPacker huge(u"any", tooLong, Open("main.pak"), TEST_KEY);
    EXPECT_EQ(huge.GetInt(u"A", u"K", -9), -9);
}
