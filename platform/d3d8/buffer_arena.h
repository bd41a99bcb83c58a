#pragma once
// Large OpenGL buffers shared by many small vertex and index buffers, so
// that draws of different objects need no new buffer binding.
#include <GL/glew.h>

#include <cstddef>
#include <map>
#include <vector>

class CBufferArena
{
public:
    struct CRange
    {
        GLuint m_nBuffer = 0;
        size_t m_nOffset = 0;
        size_t m_nSize = 0;
    };

    CBufferArena() = default;
    CBufferArena(const CBufferArena&) = delete;
    CBufferArena& operator=(const CBufferArena&) = delete;
    ~CBufferArena() { Destroy(); }

    // A range starting at a multiple of the alignment; false for a size
    // better kept in a buffer of its own.
    bool Allocate(size_t size, size_t alignment, CRange* range);
    void Free(const CRange& range);
    void Destroy();

private:
    static constexpr size_t kChunkSize = 4u << 20;
    static constexpr size_t kLargest = 64u << 10;

    struct CChunk
    {
        GLuint m_nBuffer = 0;
        std::map<size_t, size_t> m_mapFree; // offset to size of the free spans
    };
    bool Take(CChunk& chunk, size_t size, size_t alignment, CRange* range);

    std::vector<CChunk> m_listChunks;
};
