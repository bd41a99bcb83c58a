/*
 * Copies a caller's block, unscrambles the copy and passes it to the text reader, so the caller's
 * bytes stay unchanged and the copy is freed on destruction.
 */
#include "core/param_memory.h"

#include <cstring>
#include <new>

CParamMemory::CParamMemory(const void* address, uint32_t size, uint32_t key) : m_pBlock(nullptr)
{
    if (address == nullptr || size == 0)
        return;
    m_pBlock = new (std::nothrow) uint8_t[size];
    if (m_pBlock == nullptr)
        return;
    std::memcpy(m_pBlock, address, size);
    Unscramble(m_pBlock, size, key);
    SetText(m_pBlock, size);
}

CParamMemory::~CParamMemory()
{
    delete[] m_pBlock;
}
