#pragma once
// The memory of a vertex or index buffer: readable bytes that locks hand
// out, copied into OpenGL when a draw needs them. A small buffer starts in
// a shared arena; written again after its first upload it moves to a buffer
// of its own, so that rewriting it never waits for draws of the others.
#include "platform/d3d8/buffer_arena.h"
#include "platform/d3d8/d3d8types.h"

#include <vector>

class CBufferStorage
{
public:
    CBufferStorage() = default;
    CBufferStorage(const CBufferStorage&) = delete;
    CBufferStorage& operator=(const CBufferStorage&) = delete;
    ~CBufferStorage();

    void Create(UINT length, CBufferArena& arena, UINT alignment);
    HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags);
    HRESULT Unlock();
    // The buffer object with the bytes in [begin, end) that were written
    // since their last upload; the bytes start at Offset() in it. Written
    // bytes outside the range wait for a draw that reads them.
    GLuint Upload(UINT begin, UINT end);

    GLuint Name() const { return m_range.m_nBuffer; }
    bool OwnsBuffer() const { return m_pArena == nullptr; }
    size_t Offset() const { return m_range.m_nOffset; }
    UINT Length() const { return static_cast<UINT>(m_abData.size()); }
    bool HasPendingBytes() const { return m_nDirtyEnd > m_nDirtyBegin; }
    const BYTE* Data() const { return m_abData.data(); }

private:
    void MoveToOwnBuffer();

    std::vector<BYTE> m_abData;
    CBufferArena* m_pArena = nullptr; // set while the range is in the arena
    CBufferArena::CRange m_range;
    bool m_bUploaded = false;
    bool m_bRewritten = false; // written by a lock after an upload
    UINT m_nDirtyBegin = 0;
    UINT m_nDirtyEnd = 0;
    UINT m_nLocks = 0;
};
