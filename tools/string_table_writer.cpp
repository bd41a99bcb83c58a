/*
 * Lays out a list of strings as one binary table, gathering characters and offsets in separate
 * buffers in a single pass and joining them behind the header.
 */
#include "tools/string_table_writer.h"

#include "tools/wav_writer.h"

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
        // The terminating 0 counts too: "ab" and "c" get the offsets 0 and 3, and the count ends
        // at 5.
        count += static_cast<uint32_t>(s.size()) + 1;
    }
    std::string out;
    out += static_cast<char>(2);
    out += LittleEndian32(count);
    out += static_cast<char>(offsetWidth);
    out += LittleEndian32(static_cast<uint32_t>(strings.size()));
    if (count != 0 && !strings.empty())
        out += characters + offsets;
    return out;
}

std::u16string WidenAscii(const std::string& text)
{
    std::u16string out;
    // Through unsigned char, so that byte E9 becomes 00E9 and not FFE9 where char is signed.
    for (char c : text)
        out += static_cast<char16_t>(static_cast<unsigned char>(c));
    return out;
}
