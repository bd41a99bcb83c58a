#include "core/param_packer.h"

#include <cstdio>
#include <new>

namespace
{
// Bytes from the offset to the end of the file, or -1.
long BytesFrom(FILE* file, uint32_t offset)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    const long end = std::ftell(file);
    if (end < 0 || static_cast<unsigned long>(end) < offset)
        return -1;
    if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0)
        return -1;
    return end - static_cast<long>(offset);
}
} // namespace

CParamPacker::CParamPacker(const WCHAR* entryName, PackerFinder finder, PackerRecord* record, uint32_t key)
    : m_pBlock(nullptr)
{
    if (entryName == nullptr || finder == nullptr || record == nullptr || record->m_pFile == nullptr)
        return;
    if (finder(entryName, record) != RESULT_OK)
        return;
    const uint32_t size = record->m_nEntrySize;
    if (size == 0)
        return;
    // A size beyond the end of the archive cannot be read whole: no allocation for it.
    const long available = BytesFrom(record->m_pFile, record->m_nEntryOffset);
    if (available < 0 || static_cast<unsigned long>(available) < size)
        return;
    m_pBlock = new (std::nothrow) uint8_t[size];
    if (m_pBlock == nullptr)
        return;
    if (std::fread(m_pBlock, 1, size, record->m_pFile) != size)
    {
        delete[] m_pBlock;
        m_pBlock = nullptr;
        return;
    }
    Unscramble(m_pBlock, size, key);
    SetText(m_pBlock, size);
}

CParamPacker::~CParamPacker()
{
    delete[] m_pBlock;
}
