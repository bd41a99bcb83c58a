/*
 * Reads OBJ text stored as 16-bit units and scans it one line at a time. ReadObjLine fills a
 * zero-terminated buffer, and the scanner's methods then move a shared position, m_pAt, along that
 * line. Terminating zero stops each scan, so the methods keep no length. String, Float and Integer
 * skip leading space first and, on failure, leave the position after that space.
 */
#include "engine3d/model_obj_text.h"

#include "core/param_number.h"

namespace
{
bool IsSpace(WCHAR c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

bool IsDigit(WCHAR c)
{
    return c >= u'0' && c <= u'9';
}

int DigitValue(WCHAR c, uint32_t base)
{
    int value = -1;
    if (c >= u'0' && c <= u'9')
        value = c - u'0';
    else if (c >= u'a' && c <= u'f')
        value = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        value = c - u'A' + 10;
    return value >= 0 && static_cast<uint32_t>(value) < base ? value : -1;
}
} // namespace

bool ReadObjLine(FILE* file, WCHAR* line)
{
    // One unit is kept back for the terminator. A longer line is cut there, and the next call
    // carries on with its rest.
    size_t n = 0;
    while (n < OBJ_LINE_UNITS - 1)
    {
        const int low = std::getc(file);
        if (low == EOF)
            break;
        const int high = std::getc(file);
        if (high == EOF)
            break; // a lone last byte is no unit
        // The low byte comes first: bytes 0x41 0x00 give u'A'.
        const WCHAR unit = static_cast<WCHAR>(low | high << 8);
        line[n++] = unit;
        if (unit == u'\n')
            break;
    }
    line[n] = 0;
    return n != 0;
}

void CObjLineScanner::SkipSpace()
{
    while (IsSpace(*m_pAt))
        ++m_pAt;
}

// Space in the pattern matches any run of space, even an empty one. A mismatch leaves m_pAt where
// matching stopped, so a caller trying another pattern must account for the units already
// consumed.
bool CObjLineScanner::Match(const char* pattern)
{
    for (; *pattern != 0; ++pattern)
    {
        if (IsSpace(static_cast<WCHAR>(*pattern)))
            SkipSpace();
        else if (*m_pAt == static_cast<WCHAR>(*pattern))
            ++m_pAt;
        else
            return false;
    }
    return true;
}

bool CObjLineScanner::String(WCHAR* out, size_t size)
{
    SkipSpace();
    if (*m_pAt == 0)
        return false;
    size_t n = 0;
    // The whole word is consumed even when out is full, so the next read starts after it and not
    // inside it.
    for (; *m_pAt != 0 && !IsSpace(*m_pAt); ++m_pAt)
        if (n + 1 < size)
            out[n++] = *m_pAt;
    if (size != 0)
        out[n] = 0;
    return true;
}

bool CObjLineScanner::Float(float* value)
{
    SkipSpace();
    const WCHAR* start = m_pAt;
    const WCHAR* at = m_pAt;
    if (*at == u'+' || *at == u'-')
        ++at;
    bool digits = false;
    for (; IsDigit(*at); ++at)
        digits = true;
    if (*at == u'.')
        for (++at; IsDigit(*at); ++at)
            digits = true;
    // Digits on either side of the point suffice: "5." and ".5" pass, "." and "-" do not.
    if (!digits)
        return false;
    if (*at == u'e' || *at == u'E')
    {
        const WCHAR* exponent = at + 1;
        if (*exponent == u'+' || *exponent == u'-')
            ++exponent;
        // The exponent counts only if a digit follows: "2e-3" is taken whole, while "2em" gives 2
        // and leaves "em" unread.
        if (IsDigit(*exponent))
            for (at = exponent; IsDigit(*at); ++at)
            {
            }
    }
    // The line is at most 259 units, so the number fits.
    WCHAR text[OBJ_LINE_UNITS];
    size_t n = 0;
    for (const WCHAR* p = start; p < at && n + 1 < OBJ_LINE_UNITS; ++p)
        text[n++] = *p;
    text[n] = 0;
    *value = ReadLeadingFloat(text);
    m_pAt = at;
    return true;
}

// The prefix picks the base: "0x1F" gives 31, "017" gives 15, and "08" gives 0 with the 8 left
// unread. A minus sign fails.
bool CObjLineScanner::Integer(uint32_t* value)
{
    SkipSpace();
    const WCHAR* at = m_pAt;
    if (*at == u'+')
        ++at;
    uint32_t base = 10;
    if (at[0] == u'0' && (at[1] == u'x' || at[1] == u'X') && DigitValue(at[2], 16) >= 0)
    {
        base = 16;
        at += 2;
    }
    else if (at[0] == u'0')
    {
        base = 8;
    }
    if (DigitValue(*at, base) < 0)
        return false;
    uint64_t number = 0;
    for (int digit; (digit = DigitValue(*at, base)) >= 0; ++at)
        if (number <= UINT32_MAX)
            number = number * base + static_cast<uint32_t>(digit);
    *value = number <= UINT32_MAX ? static_cast<uint32_t>(number) : UINT32_MAX;
    m_pAt = at;
    return true;
}
