// Measuring, aligning, hit-testing, wrapping and padding text with a glyph table the test fills.
#include "tests/present/font_fixture.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace
{

// Checks the text layout arithmetic against tables of worked cases, without drawing anything. Each
// test starts with the fixture's glyph table, where scale 10 over reference size 10 makes an A 10
// wide, and passes its cases to one layout method. Measured sizes are the input for aligning and
// hit-testing, while wrapping and padding work on character buffers whose capacity the caller
// states.
class FontLayoutTest : public CFontFixture
{
protected:
    void SetUp() override { LoadTestFont(); }

    std::u16string Wrap(const std::u16string& text, uint16_t maxWidth, char16_t breakChar,
                        const char16_t* noEnd = nullptr, const char16_t* noStart = nullptr, uint8_t keep = 0)
    {
        // Filled with a marker so that the zero checked below must have been written by WrapText.
        // Twice the text plus 8 leaves room for a break after every character.
        std::vector<char16_t> out(text.size() * 2 + 8, u'#');
        const int32_t written =
            m_Font.WrapText(10.0f, 99.0f, text.c_str(), out.data(), static_cast<uint32_t>(out.size()),
                            maxWidth, breakChar, noEnd, noStart, keep);
        // The returned count leaves out the terminator, so it is also the terminator's index.
        EXPECT_EQ(out[static_cast<size_t>(written)], 0) << "terminated after the characters written";
        return std::u16string(out.data());
    }
};

TEST_F(FontLayoutTest, MeasuresTheWidestLineAndEveryLinesHeight)
{
    // The width is that of the widest line and the height counts line feeds plus one. "A\nAWi\n"
    // has lines of 10, 35 and 0, so it is 35 wide and 3 * 20 = 60 high; the empty text is still
    // one line high. A carriage return takes no room and starts no line.
    const struct
    {
        const char16_t* text;
        float scaleX, lineHeight, width, height;
    } cases[] = {
        {u"", 10, 20, 0, 20},          {u"AW", 10, 20, 30, 20},
        {u"AW\nA", 10, 20, 30, 40},    {u"A\nAWi\n", 10, 20, 35, 60},
        {u"A\r\rA", 10, 20, 20, 20},   {u"AxA", 10, 20, 20, 20}, // no glyph: no room
        {u"A\u012CA", 10, 20, 20, 20},                           // past the table
        {u"AW", -10, 20, -30, 20},                               // the width carries the sign of the scale
        {u"A\nA", 10, -20, 10, 40},                              // the height is the lines times |lineHeight|
    };
    for (const auto& c : cases)
    {
        const C3DVector3 size = Measure(c.text, c.scaleX, c.lineHeight);
        EXPECT_FLOAT_EQ(size.x, c.width) << "width " << c.width;
        EXPECT_FLOAT_EQ(size.y, c.height);
        EXPECT_EQ(size.z, 0.0f);
    }
}

TEST_F(FontLayoutTest, AZeroReferenceSizeMeasuresNothing)
{
    // The reference size divides the scale, so zero needs its own answer: no width, while the
    // height still counts the line.
    m_Font.m_pMetrics->m_nReferenceSize = 0;
    const C3DVector3 size = Measure(u"AW", 10, 20);
    EXPECT_EQ(size.x, 0.0f);
    EXPECT_EQ(size.y, 20.0f);
}

TEST_F(FontLayoutTest, AlignsByTheFirstFlagOfEachAxis)
{
    // The screen flags align against this virtual size, not against a size passed to AlignText.
    P()->m_nVirtualWidth = 1024;
    P()->m_nVirtualHeight = 768;
    const C3DVector3 position{10, 20, 7};
    // On the x axis centring on the point wins over centring on the screen, which wins over right
    // alignment. The screen flags add an offset to the position instead of replacing it: 10 +
    // (1024 - 200) / 2 = 422.
    const struct
    {
        uint16_t flags;
        // The z of the size moves right-aligned text further right: 1024 - 200 + 5 = 829, added to
        // the position's x.
        float sizeZ, x, y;
    } cases[] = {
        {0, 0, 10, 20},
        {TEXT_CENTER_X_ON_POINT, 0, 10 - 100, 20},
        {TEXT_CENTER_X_ON_POINT | TEXT_CENTER_X_ON_SCREEN, 0, 10 - 100, 20},
        {TEXT_CENTER_X_ON_SCREEN | TEXT_RIGHT_OF_SCREEN, 0, 10 + (1024 - 200) / 2.0f, 20},
        {TEXT_RIGHT_OF_SCREEN, 0, 10 + 824, 20},
        {TEXT_RIGHT_OF_SCREEN, 5, 10 + 829, 20},
        {TEXT_CENTER_Y_ON_POINT | TEXT_CENTER_Y_ON_SCREEN, 0, 10, 20 - 20},
        {TEXT_CENTER_Y_ON_SCREEN, 0, 10, 20 + (768 - 40) / 2.0f},
        // A turned screen exchanges the screen's width and height.
        {TEXT_ROTATED_SCREEN | TEXT_CENTER_X_ON_SCREEN | TEXT_CENTER_Y_ON_SCREEN, 0, 10 + (768 - 200) / 2.0f,
         20 + (1024 - 40) / 2.0f},
        {TEXT_ROTATED_SCREEN | TEXT_RIGHT_OF_SCREEN, 0, 10 + 768 - 200, 20},
    };
    for (const auto& c : cases)
    {
        const C3DVector3 size{200, 40, c.sizeZ};
        C3DVector3 out{};
        m_Font.AlignText(&out, &position, c.flags, &size);
        EXPECT_FLOAT_EQ(out.x, c.x) << "flags " << c.flags;
        EXPECT_FLOAT_EQ(out.y, c.y) << "flags " << c.flags;
        // The depth comes from the position, whatever the flags and the z of the size.
        EXPECT_EQ(out.z, 7.0f);
    }
}

TEST_F(FontLayoutTest, ALitFontCentresOnThePointOnly)
{
    // Loads the same font object a second time, now as lit text in place of the screen quads from
    // SetUp.
    ASSERT_EQ(m_Font.Load(FONT_LOAD_LIT, 16), RESULT_OK);
    const C3DVector3 position{10, 20, 0};
    const C3DVector3 size{200, 40, 0};
    C3DVector3 out{};
    // The screen flags have no effect on a lit font, so the position comes back unchanged.
    m_Font.AlignText(&out, &position, TEXT_CENTER_X_ON_SCREEN | TEXT_CENTER_Y_ON_SCREEN, &size);
    EXPECT_EQ(out.x, 10.0f);
    EXPECT_EQ(out.y, 20.0f);
    // Half the size is taken off each axis: 10 - 100 = -90 and 20 - 20 = 0.
    m_Font.AlignText(&out, &position, TEXT_CENTER_X_ON_POINT | TEXT_CENTER_Y_ON_POINT, &size);
    EXPECT_EQ(out.x, -90.0f);
    EXPECT_EQ(out.y, 0.0f);
}

TEST_F(FontLayoutTest, HitsStrictlyInsideTheBox)
{
    const C3DVector3 size{100, 40, 0};
    // The plain box runs from 10 to 110 and from 20 to 60, edges excluded. The tall one adds 30
    // above and below, so y runs from -10 to 90. On a turned screen the pointer's x is tested
    // against the 20 to 60 range and 600 - y against 10 to 110, so (30, 550) tests as 50 along and
    // 30 down.
    const struct
    {
        uint16_t flags;
        float x, y;
        bool hit;
    } cases[] = {
        {0, 50, 30, true},
        {0, 10, 30, false}, // on the left edge
        {0, 110, 30, false},
        {0, 50, 20, false}, // on the top edge
        {0, 50, 60, false},
        {TEXT_TALL_HIT_BOX, 50, -9, true}, // 0.75 x 40 above and below
        {TEXT_TALL_HIT_BOX, 50, -10, false},
        {TEXT_TALL_HIT_BOX, 50, 89, true},
        // Turned screen: x runs down the text, the height less y across it (virtual height 600).
        {TEXT_ROTATED_SCREEN, 30, 600 - 50, true},
        {TEXT_ROTATED_SCREEN, 30, 600 - 5, false},
        {TEXT_ROTATED_SCREEN, 61, 600 - 50, false},
        {TEXT_ROTATED_SCREEN | TEXT_TALL_HIT_BOX, 61, 600 - 50, true},
    };
    for (const auto& c : cases)
    {
        // Set up anew for each case because HitTestText reports the result in its z as well.
        C3DVector3 box{10, 20, 0};
        const float pointer[2] = {c.x, c.y};
        // The text is null: the size passed in is enough to place the box.
        EXPECT_EQ(m_Font.HitTestText(nullptr, &size, c.flags, &box, pointer, 600), c.hit)
            << "flags " << c.flags << " at " << c.x << ", " << c.y;
        EXPECT_EQ(box.z, c.hit ? 1.0f : 0.0f);
    }
}

TEST_F(FontLayoutTest, WrapsAtTheLastAllowedBreak)
{
    // At scale 10: A and B 10 wide, W 20, i and ! 5, the space 10.
    const struct
    {
        const char16_t* text;
        uint16_t maxWidth;
        char16_t breakChar;
        // Characters that may not end a line. With W in the set, "AW AA" keeps its space and
        // breaks after it, since a break in place of the space would leave W last.
        const char16_t* noEnd;
        // Characters that may not start a line.
        const char16_t* noStart;
        // Nonzero keeps a break character at the end of the text; zero drops it.
        uint8_t keep;
        // A line may fill the width exactly: "AA AA" is 50 wide and fits in 50. The chosen break
        // character is replaced by the line feed, so it takes no room on either line.
        const char16_t* expected;
    } cases[] = {
        {u"", 50, u' ', nullptr, nullptr, 0, u""},
        {u"AA AA AA", 50, u' ', nullptr, nullptr, 0, u"AA AA\nAA"},
        {u"AA AA", 50, u' ', nullptr, nullptr, 0, u"AA AA"},
        {u"AA !A", 35, u' ', nullptr, nullptr, 0, u"AA\n!A"},
        // No break before a character of the no-start set, even where the line overflows.
        {u"AA !A", 35, u' ', nullptr, u"!?", 0, u"AA !\nA"},
        {u"AW AA", 40, u' ', nullptr, nullptr, 0, u"AW\nAA"},
        {u"AW AA", 40, u' ', u"W", nullptr, 0, u"AW \nAA"},
        {u"AA ", 50, u' ', nullptr, nullptr, 0, u"AA"},
        {u"AA ", 50, u' ', nullptr, nullptr, 1, u"AA "},
        // Without a break character each line is cut before the character that overflows.
        {u"AAAAAA", 25, 0, nullptr, nullptr, 0, u"AA\nAA\nAA"},
        {u"AA AB", 25, 0, nullptr, nullptr, 0, u"AA\n A\nB"},
        {u"AAA\nAAA", 35, u' ', nullptr, nullptr, 0, u"AAA\nAAA"},
        // A character wider than the line stays alone on one.
        {u"WWW", 15, u' ', nullptr, nullptr, 0, u"W\nW\nW"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Wrap(c.text, c.maxWidth, c.breakChar, c.noEnd, c.noStart, c.keep), c.expected)
            << "max " << c.maxWidth;
}

TEST_F(FontLayoutTest, WrappingStopsAtTheCallersBuffer)
{
    const std::u16string text(200, u'A');
    char16_t out[8];
    std::fill(std::begin(out), std::end(out), u'#');
    // A capacity of 5 includes the terminator, so four characters are written: two letters of 20
    // in a width of 25, the line feed and one more letter.
    EXPECT_EQ(m_Font.WrapText(10, 0, text.c_str(), out, 5, 25, 0, nullptr, nullptr, 0), 4);
    EXPECT_EQ(std::u16string(out), u"AA\nA");
    // The first element past the stated capacity keeps its marker.
    EXPECT_EQ(out[5], u'#');
}

TEST_F(FontLayoutTest, PadsLinesToTheWidestWithFillCharacters)
{
    // Half of what a line lacks goes on each side, in whole fill characters. "AAAAA|A" lacks 50 -
    // 10 = 40, so 20 on each side takes four i of 5. Lines that are not padded still count in the
    // result.
    const struct
    {
        const char16_t* text;
        char16_t fill;
        int32_t lines;
        const char16_t* expected;
    } cases[] = {
        {u"AAAA", u' ', 1, u"AAAA"},
        {u"AAAA|AA", u' ', 2, u"AAAA| AA "},
        // Each line is measured alone, up to its separator.
        {u"AA|AAAA|AA", u' ', 3, u" AA |AAAA| AA "},
        {u"AAAAA|A", u'i', 2, u"AAAAA|iiiiAiiii"},
        {u"AAA|A", u' ', 2, u"AAA| A "},
        // A fill character without a glyph pads nothing.
        {u"AAAA|AA", u'x', 2, u"AAAA|AA"},
    };
    for (const auto& c : cases)
    {
        // The copy below leaves out the terminator; the zeroed buffer supplies it. The spare room
        // is needed because PadLines widens the text in place.
        char16_t buffer[64] = {};
        std::char_traits<char16_t>::copy(buffer, c.text, std::char_traits<char16_t>::length(c.text));
        EXPECT_EQ(m_Font.PadLines(buffer, 64, 10, 16, c.fill, u'|'), c.lines) << c.lines;
        EXPECT_EQ(std::u16string(buffer), c.expected);
    }
}

TEST_F(FontLayoutTest, PaddingThatDoesNotFitLeavesTheText)
{
    // The short line lacks 50, and two spaces on each side bring the 8 characters to 12, which
    // leaves no place for the terminator.
    char16_t buffer[12] = u"AAAAAA|A";
    EXPECT_EQ(m_Font.PadLines(buffer, 12, 10, 16, u' ', u'|'), -1);
    EXPECT_EQ(std::u16string(buffer), u"AAAAAA|A");

    // 4,097 characters in two lines.
    std::vector<char16_t> big(FONT_PAD_LINES_MAX + 1, u'A');
    big[1] = u'|';
    big.resize(2 * FONT_PAD_LINES_MAX, 0);
    // The buffer itself would suffice: 2,047 spaces on each side of the first A give 8,191
    // characters and a terminator in 8,192 places. The limit on the text's length is what refuses
    // it.
    EXPECT_EQ(m_Font.PadLines(big.data(), static_cast<uint32_t>(big.size()), 10, 16, u' ', u'|'), -1);
    EXPECT_EQ(big[0], u'A');
    EXPECT_EQ(big[1], u'|');
}

} // namespace
