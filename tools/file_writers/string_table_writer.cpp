/*
 * Turns lists of UTF-16 strings into string-table bytes and parses the source text such lists are
 * written in. ParseStringSource decodes UTF-8 and yields a string for each line that is not a
 * comment; BuildStringTable lays strings out behind the common header. For indexed tables,
 * BuildSymbolMap first collects the characters in use, ToSymbols then rewrites strings through
 * that map, and BuildSymbolTable stores the map itself. OffsetsFit has to be asked separately,
 * since BuildStringTable cuts wide offsets without reporting it. No state is kept between calls.
 */
#include "tools/file_writers/string_table_writer.h"

#include "platform/win32/utf16.h"
#include "tools/file_writers/little_endian_bytes.h"

#include <algorithm>
#include <set>

namespace
{
// Codes below this are their own symbols; it is also the first symbol given to other characters
// and the smallest map size.
constexpr uint32_t kLatin1End = 256;
constexpr uint16_t kUnknownSymbol = '?';

std::string Header(uint32_t characterCount, uint8_t offsetWidth, uint32_t stringCount)
{
    std::string out;
    out += static_cast<char>(2);
    out += LittleEndian32(characterCount);
    out += static_cast<char>(offsetWidth);
    out += LittleEndian32(stringCount);
    return out;
}

// The line with its escapes resolved; false for an unknown escape.
bool Unescape(const std::u16string& line, std::u16string* out)
{
    out->clear();
    for (size_t i = 0; i < line.size(); ++i)
    {
        if (line[i] != u'\\')
        {
            *out += line[i];
            continue;
        }
        // Steps onto the character after the backslash; a backslash that ends the line has none
        // and fails.
        if (++i == line.size())
            return false;
        if (line[i] == u'n')
            *out += u'\n';
        else if (line[i] == u'\\' || line[i] == u'#')
            *out += line[i];
        else
            return false;
    }
    return true;
}
} // namespace

std::string BuildStringTable(const std::vector<std::u16string>& strings, uint8_t offsetWidth)
{
    std::string characters;
    std::string offsets;
    uint32_t count = 0;
    for (const std::u16string& s : strings)
    {
        if (offsetWidth == 1)
            offsets += static_cast<char>(count & 0xFF);
        else if (offsetWidth == 2)
            offsets += LittleEndian16(static_cast<uint16_t>(count));
        else
            offsets += LittleEndian32(count);
        for (char16_t c : s)
            characters += LittleEndian16(c);
        characters += LittleEndian16(0);
        // The 1 counts the terminating 0: "ab" then "c" get offsets 0 and 3, and count ends at 5
        // characters, not bytes.
        count += static_cast<uint32_t>(s.size()) + 1;
    }
    std::string out = Header(count, offsetWidth, static_cast<uint32_t>(strings.size()));
    if (count != 0 && !strings.empty())
        out += characters + offsets;
    return out;
}

bool OffsetsFit(const std::vector<std::u16string>& strings, uint8_t offsetWidth)
{
    // Width 1 gives 256 and width 2 gives 65536. Widths from 4 up share one limit, which keeps the
    // shift below 64 bits.
    const uint64_t limit = offsetWidth >= 4 ? UINT64_C(1) << 32 : UINT64_C(1) << (8 * offsetWidth);
    uint64_t start = 0;
    for (const std::u16string& s : strings)
    {
        // Tested before the length is added, so only starts matter: at width 1 a string of 255
        // characters fits as the last one, but a string after it would start at 256 and fail.
        if (start >= limit)
            return false;
        start += s.size() + 1;
    }
    return true;
}

std::u16string WidenAscii(const std::string& text)
{
    std::u16string out;
    // Going through unsigned char stops sign extension: where char is signed, byte 0xE9 would
    // otherwise become 0xFFE9.
    for (char c : text)
        out += static_cast<char16_t>(static_cast<unsigned char>(c));
    return out;
}

bool ParseStringSource(const std::string& utf8, std::vector<std::u16string>* strings, std::string* error)
{
    const std::u16string text = Utf8ToUtf16(utf8.c_str());
    // The conversion takes a C string and would stop at an embedded 0, hence the search.
    // Converting back and comparing catches input that does not survive the round trip.
    if (utf8.find('\0') != std::string::npos || Utf16ToUtf8(text) != utf8)
    {
        *error = "not UTF-8 text";
        return false;
    }
    strings->clear();
    size_t start = 0;
    // Comment lines are numbered too, so errors name the line of the source text. A final line
    // feed adds no string: "a\n" gives one, "a\n\n" gives two.
    for (int number = 1; start < text.size(); ++number)
    {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos)
            end = text.size();
        std::u16string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == u'\r')
            line.pop_back();
        // Looks at the raw line, before escapes are resolved, so a line starting with "\#" remains
        // a string.
        if (!line.empty() && line[0] == u'#')
            continue;
        // Characters past U+FFFF arrive as two surrogate units, while the table gives each
        // character a single 16-bit unit.
        for (char16_t c : line)
            if (c >= 0xD800 && c <= 0xDFFF)
            {
                *error = "line " + std::to_string(number) + ": a character outside the 16-bit range";
                return false;
            }
        std::u16string value;
        if (!Unescape(line, &value))
        {
            *error = "line " + std::to_string(number) + ": unknown escape";
            return false;
        }
        strings->push_back(value);
    }
    return true;
}

std::vector<uint16_t> BuildSymbolMap(const std::vector<std::u16string>& used)
{
    // A set drops duplicates and iterates in code order, which makes the position in it the rank.
    std::set<char16_t> extra;
    for (const std::u16string& s : used)
        for (char16_t c : s)
            if (c >= kLatin1End)
                extra.insert(c);
    // With only U+0410 and U+0416 past Latin-1, the size is 0x416 + 1 = 1047, and the two get
    // symbols 256 and 257.
    const uint32_t size = extra.empty() ? kLatin1End : static_cast<uint32_t>(*extra.rbegin()) + 1;
    std::vector<uint16_t> symbols(size, kUnknownSymbol);
    for (uint32_t code = 0; code < kLatin1End; ++code)
        symbols[code] = static_cast<uint16_t>(code);
    uint32_t next = kLatin1End;
    for (char16_t c : extra)
        symbols[c] = static_cast<uint16_t>(next++);
    return symbols;
}

std::u16string ToSymbols(const std::u16string& text, const std::vector<uint16_t>& symbols)
{
    std::u16string out = text;
    // A unit past the end of the map stays as it is; that can happen only for text that was not
    // among the strings the map was built from.
    for (char16_t& c : out)
        if (c < symbols.size())
            c = symbols[c];
    return out;
}

std::string BuildSymbolTable(const std::vector<uint16_t>& symbols)
{
    std::string out = Header(static_cast<uint32_t>(symbols.size()), 2, 1);
    for (uint16_t s : symbols)
        out += LittleEndian16(s);
    // This is the one string's offset, not a terminator: 256 symbols give 10 + 512 + 2 = 524
    // bytes.
    out += LittleEndian16(0);
    return out;
}
