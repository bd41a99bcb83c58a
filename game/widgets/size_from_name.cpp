/*
 * Finds a size such as 60 x 768 in a file name by remembering the last two dots and reading the
 * text between them.
 */
#include "game/widgets/size_from_name.h"

namespace
{
// The decimal number at text, its end in end; -1 without a digit or past 16 bits of size.
int32_t ReadNumber(const WCHAR* text, const WCHAR** end)
{
    int32_t value = 0;
    const WCHAR* p = text;
    while (*p >= u'0' && *p <= u'9')
    {
        value = value * 10 + (*p - u'0');
        // Tested after each digit, so value stays small enough that the next multiplication cannot
        // overflow.
        if (value > 65535)
            return -1;
        ++p;
    }
    *end = p;
    return p == text ? -1 : value;
}
} // namespace

void ParseSizeFromName(const WCHAR* name, int32_t* width, int32_t* height)
{
    *width = -1;
    *height = -1;
    if (name == nullptr)
        return;
    const WCHAR* extension = nullptr;
    const WCHAR* previous = nullptr;
    for (const WCHAR* p = name; *p != 0; ++p)
        if (*p == u'.')
        {
            previous = extension;
            extension = p;
        }
    if (previous == nullptr)
        return;
    const WCHAR* end = nullptr;
    const int32_t w = ReadNumber(previous + 1, &end);
    if (w < 0 || (*end != u'x' && *end != u'X'))
        return;
    const int32_t h = ReadNumber(end + 1, &end);
    // The height must end exactly at the last dot: "a.60x768b.png" gives (-1, -1).
    if (h < 0 || end != extension)
        return;
    *width = w;
    *height = h;
}
