/*
 * Reads numbers from the start of 16-bit text, ignoring whatever follows them. Integers are
 * accumulated directly. Floating-point text is first rewritten by ScanDecimal into a plain char
 * form, which ReadLeading passes to std::from_chars and corrects when the value is out of range.
 * Null text, or text that does not start with a number, gives 0; leading spaces are not skipped.
 */
#include "core/param_number.h"

#include <charconv>
#include <limits>

namespace
{
bool IsDigit(WCHAR c)
{
    return c >= u'0' && c <= u'9';
}

size_t BoundedLength(const WCHAR* text, size_t limit)
{
    size_t n = 0;
    if (text != nullptr)
        while (n < limit && text[n] != 0)
            ++n;
    return n;
}

// A decimal number brought into the plain form "[-]digits.digitse[-]digits".
struct DecimalText
{
    // The 16 extra characters cover what is added to the input: a filler zero, the point, the "e"
    // and an exponent of up to six characters.
    char m_szText[PARAM_DECIMAL_CHARS + 16];
    size_t m_nLength = 0;
    bool m_bNegative = false;
    // Power of ten of the first significant digit (meaningful when not zero).
    int32_t m_nMagnitude = 0;
    bool m_bZero = true;
};

constexpr int32_t EXPONENT_LIMIT = 99999;

bool ScanDecimal(const WCHAR* text, DecimalText& out)
{
    const size_t n = BoundedLength(text, PARAM_DECIMAL_CHARS);
    size_t i = 0;
    // A plus sign is accepted but not copied, since std::from_chars rejects it.
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        out.m_bNegative = text[i++] == u'-';
    const size_t intStart = i;
    while (i < n && IsDigit(text[i]))
        ++i;
    const size_t intEnd = i;
    size_t fracStart = i, fracEnd = i;
    if (i < n && text[i] == u'.')
    {
        fracStart = ++i;
        while (i < n && IsDigit(text[i]))
            ++i;
        fracEnd = i;
    }
    // At least one digit is needed on either side of the point: "5." and ".5" pass, "." and "-" do
    // not.
    if (intEnd == intStart && fracEnd == fracStart)
        return false;

    int32_t exponent = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E'))
    {
        size_t j = i + 1;
        bool negative = false;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            negative = text[j++] == u'-';
        // An "e" without digits after it is not an exponent, so "5em" reads as 5.
        if (j < n && IsDigit(text[j]))
        {
            for (; j < n && IsDigit(text[j]); ++j)
                if (exponent < EXPONENT_LIMIT)
                    exponent = exponent * 10 + (text[j] - u'0');
            if (exponent > EXPONENT_LIMIT)
                exponent = EXPONENT_LIMIT;
            if (negative)
                exponent = -exponent;
        }
    }

    // Digits before the first significant one do not count for the magnitude.
    int32_t position = static_cast<int32_t>(intEnd - intStart); // digits left of the point
    auto put = [&out](char c) { out.m_szText[out.m_nLength++] = c; };
    auto digits = [&](size_t from, size_t to)
    {
        for (size_t k = from; k < to; ++k)
        {
            // Position is the power of ten of the current digit. "250" starts at 3, so its 2 has
            // magnitude 2; ".05" starts at 0, so its 5 has magnitude -2.
            --position;
            if (out.m_bZero && text[k] != u'0')
            {
                out.m_bZero = false;
                out.m_nMagnitude = position + exponent;
            }
            put(static_cast<char>(text[k]));
        }
    };
    if (out.m_bNegative)
        put('-');
    // Fills an empty side with a zero: ".5" becomes "0.5e0" and "5." becomes "5.0e0".
    if (intEnd == intStart)
        put('0');
    digits(intStart, intEnd);
    put('.');
    if (fracEnd == fracStart)
        put('0');
    digits(fracStart, fracEnd);
    put('e');
    auto [end, ec] =
        std::to_chars(out.m_szText + out.m_nLength, out.m_szText + sizeof out.m_szText, exponent);
    (void)ec; // the buffer always has room for the exponent
    out.m_nLength = static_cast<size_t>(end - out.m_szText);
    return true;
}

template <typename T> T ReadLeading(const WCHAR* text)
{
    DecimalText decimal;
    if (!ScanDecimal(text, decimal))
        return T(0);
    T value = T(0);
    const auto result = std::from_chars(decimal.m_szText, decimal.m_szText + decimal.m_nLength, value,
                                        std::chars_format::general);
    if (result.ec == std::errc())
        return value;
    // Out of range: std::from_chars leaves value untouched, so the magnitude tells too large from
    // too small. "1e999" gives the largest finite value, "-1e-999" gives negative zero.
    const T sign = decimal.m_bNegative ? T(-1) : T(1);
    if (!decimal.m_bZero && decimal.m_nMagnitude > 0)
        return sign * std::numeric_limits<T>::max();
    return sign * T(0);
}
} // namespace

int64_t ReadLeadingInteger(const WCHAR* text)
{
    const size_t n = BoundedLength(text, PARAM_INTEGER_CHARS);
    size_t i = 0;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    // Unsigned arithmetic makes overflow wrap modulo 2^64, where signed overflow would be
    // undefined.
    uint64_t value = 0;
    for (; i < n && IsDigit(text[i]); ++i)
        value = value * 10u + static_cast<uint64_t>(text[i] - u'0');
    if (negative)
        value = 0u - value;
    return static_cast<int64_t>(value);
}

double ReadLeadingDouble(const WCHAR* text)
{
    return ReadLeading<double>(text);
}

float ReadLeadingFloat(const WCHAR* text)
{
    return ReadLeading<float>(text);
}
