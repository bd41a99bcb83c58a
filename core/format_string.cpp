/*
 * Formats printf-style text into a bounded UTF-16 buffer. The public functions all end in
 * FormatStringV, which runs Format over the format string and lets Output::Finish terminate the
 * result. Format copies plain text, parses each conversion into a Spec and takes its argument from
 * the list; the Put functions turn that into a Field, and PutField lays it out with its padding.
 * Every unit goes through one Output, whose cut flag ends the work early once the buffer is full.
 * Arguments must be read in the order and size the format names, as each read moves the shared
 * list on.
 */
#include "core/format_string.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// Counts the terminator, so the unbounded form writes at most 4,095 units of text.
constexpr size_t UNBOUNDED_SIZE = 4096;
// Every double is exact within this many digits; higher precisions only add zeros.
constexpr int MAX_FLOAT_DIGITS = 1100;

inline char16_t Unit(char c)
{
    // Goes through unsigned char because a signed char would be sign-extended: byte 0xE9 must
    // become 0x00E9, not 0xFFE9.
    return static_cast<unsigned char>(c);
}
inline char16_t Unit(char16_t c)
{
    return c;
}

// The destination: keeps room for the terminator and remembers a cut.
class Output
{
public:
    // One unit is held back for the terminator, so size must not be 0; FormatStringV rules that
    // out first.
    Output(WCHAR* out, size_t size) : m_pOut(out), m_nCapacity(size - 1) {}

    bool Cut() const { return m_bCut; }

    void Put(char16_t c)
    {
        // The cut is noted at the first unit refused, so text that fills the buffer exactly is not
        // a cut.
        if (m_nLength < m_nCapacity)
            m_pOut[m_nLength++] = c;
        else
            m_bCut = true;
    }

    template <typename Char> void Put(const Char* text, size_t count)
    {
        for (size_t i = 0; i < count && !m_bCut; ++i)
            Put(Unit(text[i]));
    }

    void Repeat(char16_t c, size_t count)
    {
        // Stopping at the cut keeps a huge width or precision from looping on after the buffer is
        // full.
        for (size_t i = 0; i < count && !m_bCut; ++i)
            Put(c);
    }

    size_t Finish()
    {
        // A cut never leaves half of a surrogate pair behind.
        if (m_bCut && m_nLength > 0 && (m_pOut[m_nLength - 1] & 0xFC00) == 0xD800)
            --m_nLength;
        m_pOut[m_nLength] = 0;
        return m_nLength;
    }

private:
    WCHAR* m_pOut;
    size_t m_nCapacity;
    size_t m_nLength = 0;
    bool m_bCut = false;
};

// None and Long read the same 32-bit integers; they differ for text and characters, where Long
// forces the UTF-16 form.
enum class Length
{
    None,
    Char,
    Short,
    Long,
    LongLong,
    Size,
};

struct Spec
{
    bool left = false;
    bool plus = false;
    bool space = false;
    bool alt = false;
    bool zero = false;
    int width = 0;
    // -1 means no precision was given, which differs from 0: "%d" prints 0 as "0", "%.0d" prints
    // nothing for it.
    int precision = -1;
    Length length = Length::None;
    char conversion = 0;
};

// One field: [sign/prefix][zeros][body up to split][inner zeros][rest of body], padded to the width.
template <typename Char> struct Field
{
    const char* prefix = "";
    size_t leadingZeros = 0;
    const Char* body = nullptr;
    size_t bodyLength = 0;
    // Index in body where the inner zeros go. For a float it is the exponent's place, so that
    // added digits land before the 'e'; elsewhere it is the body's end.
    size_t split = 0;
    size_t innerZeros = 0;
    bool zeroPad = false;
};

template <typename Char> void PutField(Output& out, const Spec& spec, const Field<Char>& field)
{
    const size_t prefixLength = std::strlen(field.prefix);
    const size_t length = prefixLength + field.leadingZeros + field.bodyLength + field.innerZeros;
    // The comparison comes first because the unsigned subtraction would wrap for a field longer
    // than its width.
    const size_t pad = static_cast<size_t>(spec.width) > length ? spec.width - length : 0;
    const bool zeroPad = field.zeroPad && !spec.left;
    if (!spec.left && !zeroPad)
        out.Repeat(u' ', pad);
    out.Put(field.prefix, prefixLength);
    // Zero padding goes after the sign or prefix, blank padding before it: -42 at width 6 gives
    // "-00042" or "   -42". Left alignment overrides the zeros.
    if (zeroPad)
        out.Repeat(u'0', pad);
    out.Repeat(u'0', field.leadingZeros);
    out.Put(field.body, field.split);
    out.Repeat(u'0', field.innerZeros);
    out.Put(field.body + field.split, field.bodyLength - field.split);
    if (spec.left)
        out.Repeat(u' ', pad);
}

template <typename Char> void PutText(Output& out, const Spec& spec, const Char* text)
{
    static const Char nullText[] = {'(', 'n', 'u', 'l', 'l', ')', 0};
    if (text == nullptr)
        text = nullText;
    size_t length = 0;
    // The precision is tested before the unit is read, so a text without a terminator can be
    // printed when the precision bounds it. It also cuts the null text: "%.3s" gives "(nu".
    while ((spec.precision < 0 || length < static_cast<size_t>(spec.precision)) && text[length] != 0)
        ++length;
    Field<Char> field;
    field.body = text;
    field.bodyLength = length;
    field.split = length;
    field.zeroPad = spec.zero;
    PutField(out, spec, field);
}

void PutUnit(Output& out, const Spec& spec, char16_t c)
{
    Field<char16_t> field;
    field.body = &c;
    // The length is fixed at 1, so a character of value 0 is still written and counted.
    field.bodyLength = 1;
    field.split = 1;
    field.zeroPad = spec.zero;
    PutField(out, spec, field);
}

const char* SignPrefix(const Spec& spec, bool negative)
{
    if (negative)
        return "-";
    if (spec.plus)
        return "+";
    if (spec.space)
        return " ";
    return "";
}

void PutInteger(Output& out, const Spec& spec, uint64_t magnitude, bool negative)
{
    const char c = spec.conversion;
    const unsigned base = (c == 'x' || c == 'X') ? 16 : (c == 'o' ? 8 : 10);
    const char* digitSet = c == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    // Digits are filled in from the end. The longest case, 64 bits in octal, takes 22 of the 24
    // places.
    char digits[24];
    size_t count = 0;
    for (uint64_t v = magnitude; v != 0; v /= base)
        digits[sizeof(digits) - ++count] = digitSet[v % base];
    if (magnitude == 0 && spec.precision != 0)
        digits[sizeof(digits) - ++count] = '0';

    Field<char> field;
    field.body = digits + sizeof(digits) - count;
    field.bodyLength = count;
    field.split = count;
    if (spec.precision > 0 && static_cast<size_t>(spec.precision) > count)
        field.leadingZeros = spec.precision - count;
    // The octal '#' form needs one leading 0, added just when neither the precision nor the value
    // gave one: 8 prints as "010", and 0 with precision 0 as "0".
    if (c == 'o' && spec.alt && field.leadingZeros == 0 && (count == 0 || field.body[0] != '0'))
        field.leadingZeros = 1;
    if (c == 'd' || c == 'i')
        field.prefix = SignPrefix(spec, negative);
    else if (spec.alt && magnitude != 0 && base == 16)
        field.prefix = c == 'X' ? "0X" : "0x";
    // A given precision switches the zero flag off for integers: "%06.3d" of 5 gives "   005".
    field.zeroPad = spec.zero && spec.precision < 0;
    PutField(out, spec, field);
}

// Locale-free: std::to_chars always writes '.' as the decimal point.
void PutFloat(Output& out, const Spec& spec, double value)
{
    const bool upper = spec.conversion == 'F' || spec.conversion == 'E' || spec.conversion == 'G';
    const char style = static_cast<char>(spec.conversion | 0x20);
    // The sign bit also catches negative zero, which a comparison with 0 would miss.
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);

    Field<char> field;
    field.prefix = SignPrefix(spec, negative);
    if (!std::isfinite(magnitude))
    {
        const char* text = std::isnan(magnitude) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
        field.body = text;
        // zeroPad stays false here, so infinity and NaN are padded with blanks even under the zero
        // flag.
        field.bodyLength = field.split = 3;
        PutField(out, spec, field);
        return;
    }

    int precision = spec.precision < 0 ? 6 : spec.precision;
    if (style == 'g' && precision == 0)
        precision = 1;
    // Room for the longest fixed result: 309 digits before the point, the point and 1,100 after it
    // make 1,410.
    char buffer[MAX_FLOAT_DIGITS + 400];
    char* const end = buffer + sizeof(buffer);
    // Writes at most MAX_FLOAT_DIGITS digits and hands the rest back in extra, which PutField
    // writes as inner zeros. A precision of 1,200 gives 1,100 converted digits and 100 zeros.
    auto write = [&](std::chars_format format, int64_t digits, size_t& extra)
    {
        const int used = digits < MAX_FLOAT_DIGITS ? static_cast<int>(digits) : MAX_FLOAT_DIGITS;
        extra = static_cast<size_t>(digits - used);
        const std::to_chars_result r = std::to_chars(buffer, end, magnitude, format, used);
        return std::string(buffer, r.ec == std::errc() ? r.ptr : buffer);
    };

    std::string body;
    size_t extra = 0;
    if (style == 'f')
        body = write(std::chars_format::fixed, precision, extra);
    else if (style == 'e')
        body = write(std::chars_format::scientific, precision, extra);
    else
    {
        // The 'g' style is chosen by the exponent after rounding, so the scientific form is made
        // first. With precision 6, 999999.7 rounds to 1.00000e+06; its exponent 6 is not below the
        // precision, so it stays scientific and is trimmed to "1e+06".
        body = write(std::chars_format::scientific, precision - 1, extra);
        const size_t e = body.find('e');
        const int exponent = e == std::string::npos ? 0 : std::atoi(body.c_str() + e + 1);
        // The digits left after the point are precision - 1 - exponent: 0.5 has exponent -1 and
        // gets 6. The sum is 64-bit because a precision of INT_MAX with a negative exponent would
        // overflow an int.
        if (exponent >= -4 && exponent < precision)
            body = write(std::chars_format::fixed, int64_t{precision} - 1 - exponent, extra);
        if (!spec.alt)
        {
            extra = 0;
            const size_t mark = std::min(body.find('e'), body.size());
            size_t cut = mark;
            // Zeros are trimmed just behind a decimal point. Without this test, 100 at precision 3
            // would shrink to "1".
            if (body.find('.') < mark)
            {
                while (body[cut - 1] == '0')
                    --cut;
                if (body[cut - 1] == '.')
                    --cut;
            }
            body.erase(cut, mark - cut);
        }
    }
    // Looked up anew on each call, since inserting the point below moves the exponent.
    auto exponentAt = [&body]() { return std::min(body.find('e'), body.size()); };
    if (spec.alt && body.find('.') == std::string::npos)
        body.insert(exponentAt(), 1, '.');
    const size_t split = exponentAt();
    if (upper && split < body.size())
        body[split] = 'E';

    field.body = body.c_str();
    field.bodyLength = body.size();
    field.split = split;
    field.innerZeros = extra;
    field.zeroPad = spec.zero;
    PutField(out, spec, field);
}

// Reads digits as a count, saturating at INT_MAX.
int ReadCount(const WCHAR*& p)
{
    int value = 0;
    while (*p >= u'0' && *p <= u'9')
    {
        const int digit = *p++ - u'0';
        // The test comes before the multiplication, so the int cannot overflow: 214748364 followed
        // by 7 still gives 2147483647, and larger numbers stay at INT_MAX.
        value = value > (INT_MAX - digit) / 10 ? INT_MAX : value * 10 + digit;
    }
    return value;
}

void ReadLength(const WCHAR*& p, Spec& spec)
{
    switch (*p)
    {
    case u'h':
        ++p;
        spec.length = Length::Short;
        if (*p == u'h')
        {
            ++p;
            spec.length = Length::Char;
        }
        break;
    case u'l':
        ++p;
        spec.length = Length::Long;
        if (*p == u'l')
        {
            ++p;
            spec.length = Length::LongLong;
        }
        break;
    case u'w':
        ++p;
        spec.length = Length::Long;
        break;
    case u'z':
        ++p;
        spec.length = Length::Size;
        break;
    // "I64" is 64 bits and a bare "I" is pointer-sized. "I32" leaves the length at None, which
    // already reads 32 bits.
    case u'I':
        ++p;
        if (p[0] == u'6' && p[1] == u'4')
        {
            p += 2;
            spec.length = Length::LongLong;
        }
        else if (p[0] == u'3' && p[1] == u'2')
            p += 2;
        else
            spec.length = Length::Size;
        break;
    default:
        break;
    }
}

// A long is 32 bits in these formats.
int64_t ReadSigned(Length length, va_list& args)
{
    switch (length)
    {
    case Length::Char:
        // Variadic calls promote small types to int, so an int is read and then narrowed: "%hhd"
        // of 300 prints 44.
        return static_cast<signed char>(va_arg(args, int));
    case Length::Short:
        return static_cast<short>(va_arg(args, int));
    case Length::LongLong:
        return va_arg(args, long long);
    case Length::Size:
        return va_arg(args, ptrdiff_t);
    default:
        return va_arg(args, int);
    }
}

uint64_t ReadUnsigned(Length length, va_list& args)
{
    switch (length)
    {
    case Length::Char:
        return static_cast<unsigned char>(va_arg(args, unsigned));
    case Length::Short:
        return static_cast<unsigned short>(va_arg(args, unsigned));
    case Length::LongLong:
        return va_arg(args, unsigned long long);
    case Length::Size:
        return va_arg(args, size_t);
    default:
        return va_arg(args, unsigned);
    }
}

void Format(Output& out, const WCHAR* format, va_list& args)
{
    const WCHAR* p = format;
    while (*p != 0 && !out.Cut())
    {
        if (*p != u'%')
        {
            out.Put(*p++);
            continue;
        }
        // Kept so that an unknown conversion can be copied out from its '%' on.
        const WCHAR* start = p++;
        Spec spec;
        for (bool flag = true; flag;)
        {
            switch (*p)
            {
            case u'-':
                spec.left = true;
                break;
            case u'+':
                spec.plus = true;
                break;
            case u' ':
                spec.space = true;
                break;
            case u'#':
                spec.alt = true;
                break;
            case u'0':
                spec.zero = true;
                break;
            default:
                flag = false;
                // This continue belongs to the for loop: it skips the ++p below, so the first
                // character that is not a flag stays unread.
                continue;
            }
            ++p;
        }
        if (*p == u'*')
        {
            ++p;
            const int width = va_arg(args, int);
            if (width < 0)
                spec.left = true;
            // A negative width from the arguments means left alignment at its absolute value.
            // INT_MIN has no positive counterpart and becomes INT_MAX.
            spec.width = width >= 0 ? width : (width == INT_MIN ? INT_MAX : -width);
        }
        else
            spec.width = ReadCount(p);
        if (*p == u'.')
        {
            ++p;
            if (*p == u'*')
            {
                ++p;
                const int precision = va_arg(args, int);
                // A negative precision argument counts as none given, whereas a '.' without digits
                // reads as 0.
                spec.precision = precision < 0 ? -1 : precision;
            }
            else
                spec.precision = ReadCount(p);
        }
        ReadLength(p, spec);

        const WCHAR c = *p;
        spec.conversion = c < 0x80 ? static_cast<char>(c) : 0;
        switch (c)
        {
        case u's':
        case u'S':
        {
            // 'h' forces 8-bit text and 'l' forces UTF-16; without either, the case of the letter
            // decides. A wrong choice would walk the argument with the wrong unit size.
            const bool narrow = spec.length == Length::Short || (c == u'S' && spec.length != Length::Long);
            if (narrow)
                PutText(out, spec, va_arg(args, const char*));
            else
                PutText(out, spec, va_arg(args, const char16_t*));
            break;
        }
        case u'c':
        case u'C':
        {
            const bool narrow = spec.length == Length::Short || (c == u'C' && spec.length != Length::Long);
            const int value = va_arg(args, int);
            PutUnit(out, spec, narrow ? static_cast<unsigned char>(value) : static_cast<char16_t>(value));
            break;
        }
        case u'd':
        case u'i':
        {
            const int64_t value = ReadSigned(spec.length, args);
            // Negating in unsigned arithmetic also holds for the lowest 64-bit value, whose
            // magnitude 2^63 does not fit in int64_t.
            const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : value;
            PutInteger(out, spec, magnitude, value < 0);
            break;
        }
        case u'u':
        case u'x':
        case u'X':
        case u'o':
            PutInteger(out, spec, ReadUnsigned(spec.length, args), false);
            break;
        case u'p':
        {
            // A fresh Spec keeps just the alignment and width. The precision fills the address to
            // its full size, 16 digits with 8-byte pointers.
            Spec pointer;
            pointer.left = spec.left;
            pointer.width = spec.width;
            pointer.precision = static_cast<int>(2 * sizeof(void*));
            pointer.conversion = 'X';
            PutInteger(out, pointer, reinterpret_cast<uintptr_t>(va_arg(args, void*)), false);
            break;
        }
        case u'f':
        case u'F':
        case u'e':
        case u'E':
        case u'g':
        case u'G':
            PutFloat(out, spec, va_arg(args, double));
            break;
        case u'%':
            out.Put(u'%');
            break;
        default:
            // Unknown conversions (and a '%' cut off by the end) are written as they stand.
            out.Put(start, static_cast<size_t>(p - start) + (c != 0 ? 1 : 0));
            // p stands on the terminator here, and the ++p below would step past it.
            if (c == 0)
                return;
            break;
        }
        ++p;
    }
}
} // namespace

size_t FormatStringV(WCHAR* out, size_t size, const WCHAR* format, va_list args)
{
    if (out == nullptr || size == 0)
        return 0;
    Output output(out, size);
    if (format != nullptr)
    {
        va_list copy;
        va_copy(copy, args);
        // Format takes the list by reference. Where va_list is an array type, the parameter args
        // has decayed to a pointer and could not bind to it, while the local copy can.
        Format(output, format, copy);
        va_end(copy);
    }
    return output.Finish();
}

size_t FormatStringN(WCHAR* out, size_t size, const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    const size_t length = FormatStringV(out, size, format, args);
    va_end(args);
    return length;
}

void FormatString(WCHAR* out, const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatStringV(out, UNBOUNDED_SIZE, format, args);
    va_end(args);
}
