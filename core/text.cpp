/*
 * Scans, compares and edits zero-terminated text one unit at a time, without allocating. Edits
 * happen in place or in the caller's buffer, and returned pointers lead into the caller's text,
 * except for a shared empty string. Null text is accepted throughout and gives a neutral result or
 * no action. WideToChar and CharToWide take no size, so their output needs room for the text's
 * length plus one.
 */
#include "core/text.h"

namespace
{
// Has static lifetime, so GetFileExtension can return a pointer to it.
const WCHAR kEmpty[1] = {0};

// Units outside A to Z, accented letters included, come back unchanged.
WCHAR LowerAscii(WCHAR c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<WCHAR>(c - u'A' + u'a') : c;
}
} // namespace

uint32_t StringLengthA(const char* text)
{
    uint32_t n = 0;
    if (text != nullptr)
        while (text[n] != 0)
            ++n;
    return n;
}

uint32_t StringLengthW(const WCHAR* text)
{
    uint32_t n = 0;
    if (text != nullptr)
        while (text[n] != 0)
            ++n;
    return n;
}

WCHAR* CutAtLastChar(WCHAR* text, WCHAR c)
{
    if (text == nullptr)
        return nullptr;
    WCHAR* last = nullptr;
    for (WCHAR* p = text; *p != 0; ++p)
        if (*p == c)
            last = p;
    if (last != nullptr)
        *last = 0;
    return last;
}

const WCHAR* GetFileExtension(const WCHAR* path)
{
    if (path == nullptr)
        return kEmpty;
    const WCHAR* separator = nullptr;
    const WCHAR* dot = nullptr;
    for (const WCHAR* p = path; *p != 0; ++p)
    {
        if (*p == u'\\' || *p == u'/')
            separator = p;
        else if (*p == u'.')
            dot = p;
    }
    // "dir/a.txt" gives ".txt", while "dir.x/a" and a bare "a.txt" give the empty text.
    if (separator == nullptr || dot == nullptr || dot < separator)
        return kEmpty;
    return dot;
}

const WCHAR* GetFileName(const WCHAR* path)
{
    if (path == nullptr)
        return nullptr;
    const WCHAR* name = path;
    for (const WCHAR* p = path; *p != 0; ++p)
        if (*p == u'\\' || *p == u'/')
            name = p + 1;
    return name;
}

ResultCode CompareNoCase(const WCHAR* a, const WCHAR* b)
{
    if (a == nullptr || b == nullptr)
        return a == b ? RESULT_OK : RESULT_FAIL;
    for (; *a != 0 && *b != 0; ++a, ++b)
        if (LowerAscii(*a) != LowerAscii(*b))
            return RESULT_FAIL;
    return (*a == 0 && *b == 0) ? RESULT_OK : RESULT_FAIL;
}

bool SameTextW(const WCHAR* a, const WCHAR* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    for (; *a != 0 && *a == *b; ++a, ++b)
    {
    }
    // The loop stops at the first difference or at a common end, so the units are equal here only
    // when both are the terminator.
    return *a == *b;
}

// Flips all bits of each unit, so a second call restores the text, provided no unit is 0xFFFF,
// which would turn into a terminator.
void InvertString(WCHAR* text)
{
    if (text == nullptr)
        return;
    for (; *text != 0; ++text)
        *text = static_cast<WCHAR>(~*text);
}

uint32_t ReplaceChar(WCHAR* text, WCHAR find, WCHAR replacement)
{
    uint32_t count = 0;
    if (text == nullptr)
        return 0;
    // The scan steps past each replaced unit, so even a replacement of 0 does not stop it before
    // the original end.
    for (; *text != 0; ++text)
        if (*text == find)
        {
            *text = replacement;
            ++count;
        }
    return count;
}

uint32_t CountChar(const WCHAR* text, WCHAR c)
{
    uint32_t count = 0;
    if (text == nullptr)
        return 0;
    for (; *text != 0; ++text)
        if (*text == c)
            ++count;
    return count;
}

bool IsNumber(const WCHAR* text)
{
    if (text == nullptr || *text == 0)
        return false;
    for (; *text != 0; ++text)
        if (!(*text == u'+' || *text == u'-' || (*text >= u'0' && *text <= u'9')))
            return false;
    return true;
}

void WideToChar(const WCHAR* text, char* out)
{
    if (text == nullptr || out == nullptr)
        return;
    do
        *out++ = static_cast<char>(*text & 0xFF);
    while (*text++ != 0);
}

void CharToWide(const char* text, WCHAR* out)
{
    if (text == nullptr || out == nullptr)
        return;
    // Going through signed char gives the same sign extension whether or not plain char is signed.
    do
        *out++ = static_cast<WCHAR>(static_cast<int16_t>(static_cast<signed char>(*text)));
    while (*text++ != 0);
}

size_t StringCopyW(WCHAR* out, size_t size, const WCHAR* text)
{
    if (out == nullptr || size == 0)
        return 0;
    size_t n = 0;
    // One unit is kept for the terminator: size 4 and "abcde" store "abc" and answer 3. Null text
    // stores an empty string.
    if (text != nullptr)
        for (; n + 1 < size && text[n] != 0; ++n)
            out[n] = text[n];
    out[n] = 0;
    return n;
}

size_t StringAppendW(WCHAR* out, size_t size, const WCHAR* text)
{
    if (out == nullptr || size == 0)
        return 0;
    size_t n = 0;
    while (n < size && out[n] != 0)
        ++n;
    // No terminator within size means there is no room to append; the old content is cut to size -
    // 1 units.
    if (n == size)
    {
        out[size - 1] = 0;
        return 0;
    }
    return StringCopyW(out + n, size - n, text);
}
