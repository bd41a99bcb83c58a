/*
 * Loads a whole settings file into a heap block, unscrambles it and hands it to the text reader.
 * The file is open only during construction, and the object owns the block until its destructor.
 */
#include "core/param_file.h"

#include "platform/win32/file_io.h"

#include <cstdio>
#include <new>

namespace
{
// The file's size in bytes, or -1 when it cannot be measured or exceeds 32 bits.
long MeasureFile(FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    const long size = std::ftell(file);
    // Rewinds as well as checking, because the constructor reads from the current position.
    if (std::fseek(file, 0, SEEK_SET) != 0 || size < 0 || static_cast<unsigned long>(size) > UINT32_MAX)
        return -1;
    return size;
}
} // namespace

CParamFile::CParamFile(const WCHAR* path, uint32_t key) : m_pBlock(nullptr)
{
    if (path == nullptr)
        return;
    FILE* file = _wfopen(path, u"rb");
    if (file == nullptr)
        return;
    const long measured = MeasureFile(file);
    // Covers both an empty file (0) and a failed measurement (-1).
    if (measured > 0)
    {
        const uint32_t size = static_cast<uint32_t>(measured);
        m_pBlock = new (std::nothrow) uint8_t[size];
        if (m_pBlock != nullptr && std::fread(m_pBlock, 1, size, file) == size)
        {
            // Unscrambles in place, and must run before SetText receives the block.
            Unscramble(m_pBlock, size, key);
            SetText(m_pBlock, size);
        }
        else
        {
            // Reached after a failed allocation or a short read; deleting null does nothing.
            delete[] m_pBlock;
            m_pBlock = nullptr;
        }
    }
    std::fclose(file);
}

CParamFile::~CParamFile()
{
    delete[] m_pBlock;
}
