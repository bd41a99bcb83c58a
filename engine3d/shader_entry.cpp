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
} // namespace

bool ReadPackerEntryText(PackerRecord* record, std::vector<char>* text)
{
    if (record == nullptr || record->m_pFile == nullptr)
        return false;
    // The entry's size is the archive's word: it must lie within the file.
    const long remaining = RemainingBytes(record->m_pFile);
    const size_t size = record->m_nEntrySize;
    if (remaining < 0 || size > static_cast<unsigned long>(remaining) || size > 0x7FFFFFFFu || size == 0)
        return false;
    text->assign(size + 1, '\0');
    return std::fread(text->data(), 1, size, record->m_pFile) == size;
}
