/*
 * Checks the text helpers with fixed inputs: path parts, comparison, number syntax, in-place
 * edits, conversion between 8-bit and 16-bit units, and bounded copies. The tests share no state,
 * but inside a test a buffer is edited step by step, so later checks depend on earlier calls. Null
 * pointers, empty text and full buffers stand next to the ordinary cases, because callers rely on
 * a defined answer for them.
 */
#include "core/text.h"

#include <gtest/gtest.h>

#include <string>

TEST(Text, FileExtensionNeedsASeparatorBeforeTheDot)
{
    EXPECT_EQ(std::u16string(GetFileExtension(u"textures/blank.png")), u".png");
    EXPECT_EQ(std::u16string(GetFileExtension(u"textures\\a.b.tga")), u".tga");
    // Without a separator the answer is empty although there is a dot; in a.b/c the dot belongs to
    // the folder.
    EXPECT_EQ(std::u16string(GetFileExtension(u"blank.png")), u"");
    EXPECT_EQ(std::u16string(GetFileExtension(u"a.b/c")), u"");
    EXPECT_EQ(std::u16string(GetFileExtension(nullptr)), u"");
}

TEST(Text, FileNameTakesTheLaterSeparator)
{
    EXPECT_EQ(std::u16string(GetFileName(u"a\\b/c\\d.png")), u"d.png");
    EXPECT_EQ(std::u16string(GetFileName(u"a/b\\c/e.png")), u"e.png");
    EXPECT_EQ(std::u16string(GetFileName(u"bare.png")), u"bare.png");
    // Null comes back as null here, unlike GetFileExtension, which turns it into an empty string.
    EXPECT_EQ(GetFileName(nullptr), nullptr);
}

TEST(Text, CompareNoCaseFoldsAsciiOnly)
{
    EXPECT_EQ(CompareNoCase(u"Abc", u"aBC"), RESULT_OK);
    EXPECT_EQ(CompareNoCase(u"abc", u"abcd"), RESULT_FAIL);
    EXPECT_EQ(CompareNoCase(u"\u00e9", u"\u00c9"), RESULT_FAIL);
    EXPECT_EQ(CompareNoCase(u"\u00e9", u"\u00e9"), RESULT_OK);
}

TEST(Text, SameTextWComparesEveryUnit)
{
    EXPECT_TRUE(SameTextW(u"music.wav", u"music.wav"));
    EXPECT_FALSE(SameTextW(u"music.wav", u"Music.wav"));
    EXPECT_FALSE(SameTextW(u"music", u"music.wav"));
    EXPECT_FALSE(SameTextW(u"music.wav", u"music"));
    EXPECT_TRUE(SameTextW(nullptr, nullptr));
    EXPECT_FALSE(SameTextW(u"", nullptr));
}

TEST(Text, IsNumberAcceptsSignsAndDigitsOnly)
{
    struct Case
    {
        const char16_t* text;
        bool number;
    };
    // A sign may also stand between digits, so 1+2 passes.
    const Case cases[] = {{u"", false}, {u"-12", true}, {u"12 ", false}, {u"1+2", true}, {u"1.5", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsNumber(c.text), c.number);
}

TEST(Text, CutInvertReplaceCount)
{
    char16_t path[] = u"a/b/c.png";
    WCHAR* cut = CutAtLastChar(path, u'/');
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(std::u16string(path), u"a/b");
    // A character that is not found leaves the buffer as the first cut left it.
    EXPECT_EQ(CutAtLastChar(path, u'x'), nullptr);
    EXPECT_EQ(std::u16string(path), u"a/b");

    char16_t text[] = u"Secret";
    InvertString(text);
    EXPECT_NE(std::u16string(text), u"Secret");
    InvertString(text);
    EXPECT_EQ(std::u16string(text), u"Secret");

    char16_t slashes[] = u"a\\b\\c";
    EXPECT_EQ(ReplaceChar(slashes, u'\\', u'/'), 2u);
    EXPECT_EQ(std::u16string(slashes), u"a/b/c");
    EXPECT_EQ(CountChar(slashes, u'/'), 2u);
}

TEST(Text, WideningSignExtendsAndNarrowingKeepsTheLowByte)
{
    const char bytes[] = {'A', static_cast<char>(0xE9), 0};
    WCHAR wide[3];
    CharToWide(bytes, wide);
    EXPECT_EQ(wide[0], u'A');
    // 0xE9 is -23 as a signed char, and widening keeps the sign: 0xFFE9, not 0x00E9.
    EXPECT_EQ(wide[1], 0xFFE9);
    EXPECT_EQ(wide[2], 0);
    char narrow[3];
    WideToChar(u"A\u01E9", narrow);
    EXPECT_EQ(static_cast<unsigned char>(narrow[1]), 0xE9);
    EXPECT_EQ(StringLengthA(narrow), 2u);
}

TEST(Text, BoundedCopiesNeverOverrun)
{
    WCHAR buf[5];
    // The size includes the terminator, so 5 units hold 4 characters. The later append finds 2 in
    // place and adds only 2 of its 4.
    EXPECT_EQ(StringCopyW(buf, 5, u"abcdefgh"), 4u);
    EXPECT_EQ(std::u16string(buf), u"abcd");
    StringCopyW(buf, 5, u"ab");
    EXPECT_EQ(StringAppendW(buf, 5, u"cdef"), 2u);
    EXPECT_EQ(std::u16string(buf), u"abcd");
    EXPECT_EQ(StringAppendW(buf, 5, u"x"), 0u);
    EXPECT_EQ(std::u16string(buf), u"abcd");
}
