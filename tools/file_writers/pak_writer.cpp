/*
 * Archives and settings blocks are built as strings in memory, both through ScrambleBytes, and two
 * helpers move whole files to and from disk. XOR undoes itself, so ScrambleBytes with the same key
 * also unscrambles.
 */
#include "tools/file_writers/pak_writer.h"

#include <cstdio>

namespace
{
void AppendU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
} // namespace

std::string ScrambleBytes(const std::string& bytes, uint32_t key)
{
    std::string out = bytes;
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(static_cast<uint8_t>(out[i]) ^ ((key >> (8 * (i % 4))) & 0xFF));
    return out;
}

std::string BuildPak(const std::vector<PakInput>& entries, uint32_t key)
{
    std::string out;
    for (const PakInput& e : entries)
    {
        AppendU32(out, static_cast<uint32_t>(e.data.size()));
        AppendU32(out, static_cast<uint32_t>(e.name.size()));
        // The name is scrambled, but both lengths and the data stay as they are.
        out += ScrambleBytes(e.name, key);
        out += e.data;
    }
    return out;
}

std::string ScrambleSettings(const std::string& text, uint32_t key)
{
    std::string block;
    const uint32_t length = static_cast<uint32_t>(4 + 2 + text.size());
    // ScrambleBytes applies the key to these four bytes again and cancels it: 10 bytes of text
    // give length 16, stored plainly as 10 00 00 00 in hex.
    AppendU32(block, length ^ key);
    block += "\r\n";
    block += text;
    return ScrambleBytes(block, key);
}

bool WriteFileBytes(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing comes first in the test because it flushes buffered bytes and must also happen after
    // a short write.
    return std::fclose(f) == 0 && ok;
}

bool ReadFileBytes(const std::string& path, std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return false;
    bytes.clear();
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, n);
    const bool ok = std::ferror(f) == 0;
    std::fclose(f);
    return ok;
}
