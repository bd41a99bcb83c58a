/*
 * Converts text one code point at a time: each direction decodes a unit sequence to a 32-bit
 * value, and an append helper encodes it again. Malformed input doesn't stop a conversion, and
 * null text gives an empty string. No state is kept between calls.
 */
#include "platform/win32/utf16.h"

namespace
{
// The lead byte tells the length, each later byte carries six bits: U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80)
        out += static_cast<char>(cp);
    else if (cp < 0x800)
    {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else if (cp < 0x10000)
    {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, uint32_t cp)
{
    if (cp < 0x10000)
        out += static_cast<char16_t>(cp);
    else
    {
        // The 20 bits left are split in two: U+1F600 leaves 0xF600, giving D83D DE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}
} // namespace

std::string Utf16ToUtf8(const WCHAR* text, size_t length)
{
    std::string out;
    if (text == nullptr)
        return out;
    // Only a starting size: one unit can need three bytes.
    out.reserve(length);
    for (size_t i = 0; i < length; ++i)
    {
        uint32_t c = text[i];
        // The length check comes first, so a high surrogate at the end doesn't read past the text.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
        {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            // Skips the low surrogate just used.
            ++i;
        }
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        AppendUtf8(out, c);
    }
    return out;
}

std::string Utf16ToUtf8(const WCHAR* text)
{
    if (text == nullptr)
        return std::string();
    size_t n = 0;
    while (text[n] != 0)
        ++n;
    return Utf16ToUtf8(text, n);
}

// Passes the size, so embedded zeros survive, unlike with the pointer-only overload.
std::string Utf16ToUtf8(const std::u16string& text)
{
    return Utf16ToUtf8(text.c_str(), text.size());
}

std::u16string Utf8ToUtf16(const char* text)
{
    std::u16string out;
    if (text == nullptr)
        return out;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    while (*s != 0)
    {
        uint32_t c = *s;
        int extra = 0;
        if (c < 0x80)
            extra = 0;
        else if ((c & 0xE0) == 0xC0)
        {
            extra = 1;
            c &= 0x1F;
        }
        else if ((c & 0xF0) == 0xE0)
        {
            extra = 2;
            c &= 0x0F;
        }
        else if ((c & 0xF8) == 0xF0)
        {
            extra = 3;
            c &= 0x07;
        }
        else
        {
            // A stray continuation byte or impossible lead byte costs one byte, so the loop moves
            // on.
            AppendUtf16(out, 0xFFFD);
            ++s;
            continue;
        }
        ++s;
        bool ok = true;
        for (int k = 0; k < extra; ++k)
        {
            // The closing zero fails this test too, so a cut-off sequence ends in time. The byte
            // that fails isn't consumed: C3 41 gives U+FFFD, then 'A'.
            if ((*s & 0xC0) != 0x80)
            {
                ok = false;
                break;
            }
            c = (c << 6) | (*s & 0x3F);
            ++s;
        }
        // Four-byte forms can reach 0x1FFFFF, beyond Unicode's end.
        if (!ok || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        AppendUtf16(out, c);
    }
    return out;
}
