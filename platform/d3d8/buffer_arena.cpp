/*
 * Hands out ranges of large GL buffers, with each chunk's free spans kept in a map sorted by
 * offset. Allocate tries the chunks in turn and adds one when none has room; Free joins a returned
 * range with its free neighbours, so no two free spans ever touch.
 */
#include "platform/d3d8/buffer_arena.h"

bool CBufferArena::Take(CChunk& chunk, size_t size, size_t alignment, CRange* range)
{
    for (auto it = chunk.m_mapFree.begin(); it != chunk.m_mapFree.end(); ++it)
    {
        const size_t begin = it->first, end = it->first + it->second;
        // Rounds up to any multiple, not just powers of two. A span of 100 to 400 with alignment
        // 24 gives 120; taking 48 bytes leaves free spans of 20 bytes at 100 and 232 at 168.
        const size_t aligned = (begin + alignment - 1) / alignment * alignment;
        if (aligned + size > end)
            continue;
        chunk.m_mapFree.erase(it);
        if (aligned > begin)
            chunk.m_mapFree[begin] = aligned - begin;
        if (aligned + size < end)
            chunk.m_mapFree[aligned + size] = end - aligned - size;
        range->m_nBuffer = chunk.m_nBuffer;
        range->m_nOffset = aligned;
        range->m_nSize = size;
        return true;
    }
    return false;
}

bool CBufferArena::Allocate(size_t size, size_t alignment, CRange* range)
{
    if (size == 0 || size > kLargest || alignment == 0)
        return false;
    for (CChunk& chunk : m_listChunks)
        if (Take(chunk, size, alignment, range))
            return true;
    CChunk chunk;
    glCreateBuffers(1, &chunk.m_nBuffer);
    glNamedBufferData(chunk.m_nBuffer, kChunkSize, nullptr, GL_DYNAMIC_DRAW);
    chunk.m_mapFree[0] = kChunkSize;
    m_listChunks.push_back(chunk);
    // Cannot fail: offset 0 fits every alignment and the size is at most 64 KiB of a 4 MiB chunk.
    return Take(m_listChunks.back(), size, alignment, range);
}

void CBufferArena::Free(const CRange& range)
{
    for (CChunk& chunk : m_listChunks)
    {
        if (chunk.m_nBuffer != range.m_nBuffer)
            continue;
        size_t begin = range.m_nOffset, size = range.m_nSize;
        // Finds the first free span behind the range. Returning 48 bytes at 120 joins 168 first,
        // then 100, leaving one span of 300 at 100.
        auto next = chunk.m_mapFree.lower_bound(begin);
        if (next != chunk.m_mapFree.end() && next->first == begin + size)
        {
            size += next->second;
            next = chunk.m_mapFree.erase(next);
        }
        if (next != chunk.m_mapFree.begin())
        {
            auto previous = std::prev(next);
            if (previous->first + previous->second == begin)
            {
                begin = previous->first;
                size += previous->second;
                chunk.m_mapFree.erase(previous);
            }
        }
        chunk.m_mapFree[begin] = size;
        return;
    }
}

void CBufferArena::Destroy()
{
    for (CChunk& chunk : m_listChunks)
        glDeleteBuffers(1, &chunk.m_nBuffer);
    m_listChunks.clear();
}
