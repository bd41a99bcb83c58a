/*
 * Appends each write's raw bytes to a string, whole or not at all.
 */
#include "tests/game/string_stream.h"

bool StringStream::Write(const void* buffer, uint32_t itemSize, uint32_t count)
{
    const size_t size = size_t{itemSize} * count;
    // Filling exactly to the limit still succeeds.
    if (m_szBytes.size() + size > m_nLimit)
        return false;
    m_szBytes.append(static_cast<const char*>(buffer), size);
    return true;
}
