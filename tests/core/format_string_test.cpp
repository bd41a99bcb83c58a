/*
 * Checks the formatter's text for each kind of conversion, flag, width and precision against
 * literals, for floats also against the C library, and then how output is cut at the end of a
 * buffer. Most cases go through F, which formats into a large buffer and compares the returned
 * length with the text. The tests of the bounds fill the buffer with GUARD first, so a write past
 * the end shows as a changed unit.
 */
#include "core/format_string.h"

#include "platform/win32/utf16.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Neither zero nor part of an expected text, so a unit that still holds it was not written.
constexpr char16_t GUARD = 0xBEEF;

// Variadic like the formatter's own callers, so the default promotions apply: char, short and
// char16_t arrive as int, and the length prefixes have to cut them down again.
std::u16string F(const char16_t* format, ...)
{
    char16_t buffer[8192];
    va_list args;
    va_start(args, format);
    const size_t length = FormatStringV(buffer, 8192, format, args);
    va_end(args);
    // The string stops at the first zero unit, so this proves both where the terminator stands and
    // that the length leaves it out.
    EXPECT_EQ(length, std::u16string(buffer).size());
    return buffer;
}

struct Case
{
    // F runs while the table is built, so a length mismatch inside F is reported without a case
    // number.
    std::u16string got;
    std::u16string want;
};

void Check(const std::vector<Case>& cases)
{
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].got, cases[i].want)
            << "case " << i << ": got \"" << Utf16ToUtf8(cases[i].got.c_str()) << "\"";
}
} // namespace

TEST(FormatString, Integers)
{
    // A precision sets the least number of digits and switches the 0 flag off: %05.3d of 7 gives
    // two spaces and 007. Precision 0 prints nothing for the value 0. The # flag adds 0x only to
    // values other than 0. With h and hh the int is cut: 65537 is 0x10001 and gives 1, and 255 as
    // a signed char gives -1. The l prefix takes a 32-bit argument, as on Windows; 64 bits need
    // ll, I64, z or I.
    Check({
        {F(u"%d|%i|%u", -42, 17, 42u), u"-42|17|42"},
        {F(u"%u", -1), u"4294967295"},
        {F(u"%x %X %o", 255, 255, 8), u"ff FF 10"},
        {F(u"%#x %#X %#o %#x %#o", 255, 255, 8, 0, 0), u"0xff 0XFF 010 0 0"},
        {F(u"%+d %+d % d % d", 5, -5, 5, -5), u"+5 -5  5 -5"},
        {F(u"%03d|%05d|%-5d|%5d", 7, -42, 42, 42), u"007|-0042|42   |   42"},
        {F(u"%.3d|%.0d|%5.3d|%05.3d|%-05d", 7, 0, 7, 7, 7), u"007||  007|  007|7    "},
        {F(u"%#.5o", 8), u"00010"},
        {F(u"%d %d", INT_MIN, INT_MAX), u"-2147483648 2147483647"},
        {F(u"%hd %hu %hhd %hhu", 65537, 65535 + 2, 255, 257), u"1 1 -1 1"},
        {F(u"%ld %lu %lx", -3, 4000000000u, 0xABCDu), u"-3 4000000000 abcd"},
        {F(u"%lld %llu", LLONG_MIN, ULLONG_MAX), u"-9223372036854775808 18446744073709551615"},
        {F(u"%I64d %I64X %I32d", -(1LL << 40), 0xDEADBEEFCAFEULL, -9), u"-1099511627776 DEADBEEFCAFE -9"},
        {F(u"%zu %Iu %zd", SIZE_MAX, size_t{12}, ptrdiff_t{-12}), u"18446744073709551615 12 -12"},
    });
}

TEST(FormatString, TextAndCharacters)
{
    const char16_t wide[] = u"caf\u00e9 \u20ac \U0001F600";
    // In this wide format %s takes UTF-16 text and %S takes bytes, while the prefixes h, l and w
    // fix the kind whatever the letter's case. A char of 0xE9 can arrive as a negative int and
    // must still give unit 00E9, not FFE9. Precision cuts before width pads: %4.1s of xyz gives
    // three spaces and x.
    Check({
        {F(u"[%s]", wide), u"[caf\u00e9 \u20ac \U0001F600]"},
        {F(u"[%ls][%ws]", u"a", u"b"), u"[a][b]"},
        {F(u"[%S][%hs]", "caf\xE9", "x"), u"[caf\u00e9][x]"},
        {F(u"[%lS]", u"wide"), u"[wide]"},
        {F(u"[%s][%S]", static_cast<const char16_t*>(nullptr), static_cast<const char*>(nullptr)),
         u"[(null)][(null)]"},
        {F(u"[%6s][%-6s][%.2s][%4.1s]", u"ab", u"ab", u"abcd", u"xyz"), u"[    ab][ab    ][ab][   x]"},
        {F(u"[%3s]", u"\u00e9"), u"[  \u00e9]"},
        {F(u"%c%c%c", u'a', 0xE9, 0x20AC), u"a\u00e9\u20ac"},
        {F(u"%C%hc%lc", 'A', static_cast<char>(0xE9), 0x20AC), u"A\u00e9\u20ac"},
        {F(u"[%3c][%-3c]", u'x', u'y'), u"[  x][y  ]"},
    });
}

TEST(FormatString, Floats)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // %g takes the exponent style when the exponent is below -4 or reaches the precision, 6 by
    // default: 0.0001 stays plain, 1e-5 and 1e6 do not. The exponent counts after rounding, so
    // 999999.5 becomes 1.00000e+06. The 0 flag does not fill infinities with zeros; they get
    // spaces.
    Check({
        {F(u"%f", 1.5), u"1.500000"},
        {F(u"%.02f|%.2f|%.0f|%.1f", 3.14159, -2.71828, 1234.4, -0.0), u"3.14|-2.72|1234|-0.0"},
        {F(u"%8.2f|%-8.2f|%08.2f|%+.1f|% .1f", 3.14159, 3.14159, -3.5, 2.0, 2.0),
         u"    3.14|3.14    |-0003.50|+2.0| 2.0"},
        {F(u"%#.0f|%#.0e", 3.0, 3.0), u"3.|3.e+00"},
        {F(u"%e|%E|%.2e|%10.1e", 12345.678, 0.00012, 0.0, 1e100),
         u"1.234568e+04|1.200000E-04|0.00e+00|  1.0e+100"},
        {F(u"%g|%g|%g|%g|%g", 0.0001, 1e-5, 100000.0, 1e6, 123456789.0),
         u"0.0001|1e-05|100000|1e+06|1.23457e+08"},
        {F(u"%G|%.3g|%.0g|%g|%g", 1e-10, 0.0001234, 26.0, 0.5, 0.0), u"1E-10|0.000123|3e+01|0.5|0"},
        {F(u"%#g|%#.3g|%#g|%#g", 1.0, 100.0, 1e-5, 999999.5), u"1.00000|100.|1.00000e-05|1.00000e+06"},
        {F(u"%f|%F|%e|%G|%f", inf, inf, -inf, nan, -nan), u"inf|INF|-inf|NAN|-nan"},
        {F(u"%05f|%-5f|%+f", inf, inf, inf), u"  inf|inf  |+inf"},
    });
    // 1e300 has 301 digits before the point; the point and one decimal make 303.
    EXPECT_EQ(F(u"%.1f", 1e300).size(), 303u);
    // Precisions beyond the exact digits of a double still give all the digits asked for.
    EXPECT_EQ(F(u"%.1200f", 1.0), u"1." + std::u16string(1200, u'0'));
    EXPECT_EQ(F(u"%.1200e", 1.0), u"1." + std::u16string(1200, u'0') + u"e+00");
    EXPECT_EQ(F(u"%.1200g", 0.5), u"0.5");
    // The smallest positive double, 2 to the power of -1074, has exactly 1074 decimals. With the
    // leading 0 and the point that makes 1076 units, and the last ten digits show that the tail is
    // exact and not filled with zeros.
    const std::u16string tiny = F(u"%.1074f", 4.9406564584124654e-324);
    EXPECT_EQ(tiny.size(), 1076u);
    EXPECT_EQ(tiny.substr(tiny.size() - 10), u"3447265625");
}

// The C library in the "C" locale as the reference for the digits and the choice of style.
TEST(FormatString, FloatsMatchTheCLibrary)
{
    const char* formats[] = {"%.3f",  "%e",   "%g", "%#.3g", "%.10g", "%+08.2f",
                             "%#.0e", "%.0f", "%G", "%.17g", "%.1g"};
    // 0.5, 1.5 and 2.5 lie halfway for %.0f and go to the even neighbour: 0, 2 and 2.
    const double values[] = {0.1, 123.456, 1e-7, 9.9999995, 999999.5, 1e21, 5e-324, -2.5,
                             0.5, 1.5,     2.5,  99.95,     0.00001,  1e16, 1e-4,   123456.0};
    for (const char* format : formats)
        for (double value : values)
        {
            char want[512];
            std::snprintf(want, sizeof(want), format, value);
            // The formats are plain ASCII, so each char widens to one unit of the same value.
            const std::u16string wide(format, format + std::strlen(format));
            EXPECT_EQ(Utf16ToUtf8(F(wide.c_str(), value).c_str()), want) << format << " " << value;
        }
}

TEST(FormatString, WidthAndPrecisionFromArguments)
{
    // A star takes an int ahead of the value. A negative width means left-aligned, so -4 acts as
    // the - flag with width 4; a negative precision counts as none given. INT_MAX as precision
    // must neither overflow nor fill the buffer, since %g drops the trailing zeros. 2.25 to one
    // decimal is an exact tie and goes to the even digit, 2.2.
    Check({
        {F(u"[%*d]", 5, 42), u"[   42]"},
        {F(u"[%-*d][%*d]", 4, 7, -4, 7), u"[7   ][7   ]"},
        {F(u"[%.*f][%.*s]", 2, 2.71828, 3, u"abcdef"), u"[2.72][abc]"},
        {F(u"[%*.*f]", 7, 1, 2.25), u"[    2.2]"},
        {F(u"[%.*d][%.*s]", -1, 7, -1, u"all"), u"[7][all]"},
        {F(u"[%.*g][%.*g]", INT_MAX, 0.0625, INT_MAX, 2.5), u"[0.0625][2.5]"},
    });
}

TEST(FormatString, PointersPercentAndUnknownConversions)
{
    // An unknown conversion is copied as it stands and takes no argument, so in the case with the
    // accented letter %d still gets the 3. %n is among them: nothing is written through an
    // argument.
    Check({
        {F(u"%p", reinterpret_cast<void*>(0x1234ABu)), u"00000000001234AB"},
        {F(u"[%20p]", reinterpret_cast<void*>(1)), u"[    0000000000000001]"},
        {F(u"100%% %d%%", 5), u"100% 5%"},
        {F(u"a%qb %5k %n %y"), u"a%qb %5k %n %y"},
        {F(u"end %"), u"end %"},
        {F(u"end %-5"), u"end %-5"},
        {F(u"%\u00e9%d", 3), u"%\u00e93"},
        {F(u"plain \u00e9 text"), u"plain \u00e9 text"},
    });
    char16_t out[4] = {GUARD, GUARD, GUARD, GUARD};
    // A null format gives an empty text, terminator included.
    EXPECT_EQ(FormatStringN(out, 4, nullptr), 0u);
    EXPECT_EQ(out[0], 0);
}

TEST(FormatString, BoundedFormCutsAtTheSizeAndNeverWritesPastIt)
{
    struct Bounded
    {
        size_t size;
        const char16_t* want;
    };
    const Bounded cases[] = {
        {7, u"abc-42"}, // exact fit, terminator included
        {6, u"abc-4"},  // one short
        {4, u"abc"},    {2, u"a"}, {1, u""},
    };
    for (const Bounded& c : cases)
    {
        // One unit more than the formatter is told of; that last one must keep its guard.
        std::vector<char16_t> buffer(c.size + 1, GUARD);
        const size_t length = FormatStringN(buffer.data(), c.size, u"%s%d", u"abc", -42);
        EXPECT_EQ(std::u16string(buffer.data()), c.want) << c.size;
        EXPECT_EQ(length, std::u16string(c.want).size()) << c.size;
        EXPECT_EQ(buffer[c.size], GUARD) << c.size;
    }

    char16_t none[1] = {GUARD};
    // Size 0 has no room even for the terminator, so nothing at all may be written.
    EXPECT_EQ(FormatStringN(none, 0, u"abc"), 0u);
    EXPECT_EQ(none[0], GUARD);

    // Padding, zeros and floats stop at the bound too (every format takes an int, a double, a text).
    const char16_t* formats[] = {u"%100d", u"%-100d", u"%.100d", u"%d%0100f", u"%d%.1200f", u"%d%.0f%100s"};
    for (const char16_t* format : formats)
    {
        char16_t buffer[9];
        std::fill(std::begin(buffer), std::end(buffer), GUARD);
        const size_t length = FormatStringN(buffer, 8, format, 1, 1.0, u"x");
        EXPECT_EQ(length, 7u) << Utf16ToUtf8(format);
        EXPECT_EQ(buffer[7], 0);
        EXPECT_EQ(buffer[8], GUARD);
    }
}

TEST(FormatString, CutNeverSplitsASurrogatePair)
{
    char16_t buffer[4] = {GUARD, GUARD, GUARD, GUARD};
    // The character takes two units. Size 3 has room for the a and one half of it, so the whole
    // pair is dropped and the length is 1; size 4 holds everything.
    EXPECT_EQ(FormatStringN(buffer, 3, u"a%s", u"\U0001F600"), 1u);
    EXPECT_EQ(std::u16string(buffer), u"a");
    EXPECT_EQ(FormatStringN(buffer, 4, u"a%s", u"\U0001F600"), 3u);
    EXPECT_EQ(std::u16string(buffer), u"a\U0001F600");
}

TEST(FormatString, UnboundedFormWritesAtMost4096Units)
{
    std::vector<char16_t> buffer(4097, GUARD);
    // The full text would be 5001 units. It is cut to 4095 and a terminator, which leaves the
    // guard at index 4096 alone.
    FormatString(buffer.data(), u"%s%5000d", u"x", 1);
    EXPECT_EQ(std::u16string(buffer.data()).size(), 4095u);
    EXPECT_EQ(buffer[0], u'x');
    EXPECT_EQ(buffer[4096], GUARD);

    char16_t path[MAX_PATH];
    FormatString(path, u"%s..\\%s.log", u"Data_full_Win32\\", u"Game");
    EXPECT_EQ(std::u16string(path), u"Data_full_Win32\\..\\Game.log");
}
