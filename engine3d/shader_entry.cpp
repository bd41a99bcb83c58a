#include "engine3d/shader_entry.h"

#include <cstdio>

namespace
{
long RemainingBytes(FILE* file)
{
    const long position = std::ftell(file);
    if (position < 0 || std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    const long end = std::ftell(file);
    if (std::fseek(file, position, SEEK_SET) != 0 || end < position)
        return -1;
    return end - position;
}

// size bytes, which must lie within the file's remaining bytes, read in one read with a zero after them.
bool ReadBoundedText(FILE* file, size_t size, std::vector<char>* text)
{
    const long remaining = RemainingBytes(file);
    if (remaining < 0 || size > static_cast<unsigned long>(remaining) || size > 0x7FFFFFFFu || size == 0)
        return false;
    text->assign(size + 1, '\0');
    return std::fread(text->data(), 1, size, file) == size;
}
} // namespace

bool ReadPackerEntryText(PackerRecord* record, std::vector<char>* text)
{
    if (record == nullptr || record->m_pFile == nullptr)
        return false;
    // The entry's size is the archive's word: it must lie within the file.
    return ReadBoundedText(record->m_pFile, record->m_nEntrySize, text);
}

bool ReadRemainingText(FILE* file, std::vector<char>* text)
{
    const long remaining = RemainingBytes(file);
    return remaining >= 0 && ReadBoundedText(file, static_cast<unsigned long>(remaining), text);
}
