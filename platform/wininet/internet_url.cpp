/*
 * Turns UTF-16 addresses and header texts into the UTF-8 strings a request is given, and tests an
 * address for its scheme. No state is kept between calls. The scheme test reads converted bytes,
 * so an address has to be converted before it is tested.
 */
#include "platform/wininet/internet_url.h"

#include "platform/win32/utf16.h"

namespace
{
bool NeedsEscape(unsigned char c)
{
    // From 0x80 up lie the bytes of multi-byte UTF-8 sequences, each escaped alone: é is C3 A9 and
    // becomes %C3%A9.
    return c <= 0x20 || c >= 0x7F;
}

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    // Only text is folded to lower case, so prefix must already be lower case.
    size_t i = 0;
    for (; prefix[i] != '\0'; ++i)
    {
        if (i >= text.size())
            return false;
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}
} // namespace

std::string InternetUrlToBytes(LPCWSTR url)
{
    static const char kHex[] = "0123456789ABCDEF";
    const std::string utf8 = Utf16ToUtf8(url);
    std::string out;
    out.reserve(utf8.size());
    for (char ch : utf8)
    {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (NeedsEscape(c))
        {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
        else
            out += ch;
    }
    return out;
}

bool IsHttpUrl(const std::string& url)
{
    return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

std::vector<std::string> SplitHeaderLines(LPCWSTR headers, DWORD length)
{
    std::vector<std::string> lines;
    if (headers == nullptr)
        return lines;
    const std::string text =
        length == static_cast<DWORD>(-1) ? Utf16ToUtf8(headers) : Utf16ToUtf8(headers, length);
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            lines.push_back(text.substr(start, end - start));
        // Between '\r' and '\n' lies an empty piece, which the length test above drops.
        start = end + 1;
    }
    return lines;
}
