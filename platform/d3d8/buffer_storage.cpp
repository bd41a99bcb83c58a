/*
 * Keeps a buffer's bytes in memory as the master copy and tracks one dirty range that GL has not
 * seen yet. Lock widens that range before the caller writes, and Upload sends the part a draw
 * reads. Since the bytes may move to another GL buffer there, name and offset must be read again
 * after each Upload. The arena must outlive the storage.
 */
#include "platform/d3d8/buffer_storage.h"

#include "platform/d3d8/d3d8.h"

#include <algorithm>

CBufferStorage::~CBufferStorage()
{
    if (m_pArena != nullptr)
        m_pArena->Free(m_range);
    else if (m_range.m_nBuffer != 0)
        glDeleteBuffers(1, &m_range.m_nBuffer);
}

void CBufferStorage::Create(UINT length, CBufferArena& arena, UINT alignment)
{
    m_abData.assign(length, 0);
    if (arena.Allocate(length, std::max(alignment, 1u), &m_range))
        m_pArena = &arena;
    else
    {
        m_range = CBufferArena::CRange{};
        m_range.m_nSize = length;
        glCreateBuffers(1, &m_range.m_nBuffer);
        glNamedBufferData(m_range.m_nBuffer, length, nullptr, GL_DYNAMIC_DRAW);
    }
    // The GL storage starts undefined, so the whole length counts as dirty and even bytes never
    // locked reach it as zeros.
    m_nDirtyBegin = 0;
    m_nDirtyEnd = length;
}

HRESULT CBufferStorage::Lock(UINT offset, UINT size, BYTE** data, DWORD flags)
{
    if (data == nullptr)
        return D3DERR_INVALIDCALL;
    const UINT length = Length();
    // Comparing with the remainder avoids an overflow of offset + size; the first test keeps the
    // subtraction from wrapping. With length 100 and offset 40, size 70 exceeds 60 and is refused.
    if (offset > length || (size != 0 && size > length - offset))
    {
        *data = nullptr;
        return D3DERR_INVALIDCALL;
    }
    const UINT end = size == 0 ? length : offset + size;
    if ((flags & D3DLOCK_READONLY) == 0 && end > offset)
    {
        if (m_bUploaded)
            m_bRewritten = true;
        if (m_nDirtyBegin == m_nDirtyEnd)
        {
            m_nDirtyBegin = offset;
            m_nDirtyEnd = end;
        }
        else
        {
            // One range covers both writes: 0 to 16 and 64 to 80 become 0 to 80. The extra bytes
            // are merely sent again.
            m_nDirtyBegin = std::min(m_nDirtyBegin, offset);
            m_nDirtyEnd = std::max(m_nDirtyEnd, end);
        }
    }
    ++m_nLocks;
    *data = m_abData.data() + offset;
    return D3D_OK;
}

HRESULT CBufferStorage::Unlock()
{
    if (m_nLocks == 0)
        return D3DERR_INVALIDCALL;
    --m_nLocks;
    return D3D_OK;
}

// Call only while the range is in the arena. All bytes are sent, so nothing stays dirty, even
// outside the range being drawn.
void CBufferStorage::MoveToOwnBuffer()
{
    m_pArena->Free(m_range);
    m_pArena = nullptr;
    m_range = CBufferArena::CRange{};
    m_range.m_nSize = m_abData.size();
    glCreateBuffers(1, &m_range.m_nBuffer);
    glNamedBufferData(m_range.m_nBuffer, static_cast<GLsizeiptr>(m_abData.size()), m_abData.data(),
                      GL_DYNAMIC_DRAW);
    m_nDirtyBegin = m_nDirtyEnd = 0;
}

GLuint CBufferStorage::Upload(UINT begin, UINT end)
{
    const UINT from = std::max(begin, m_nDirtyBegin), to = std::min(end, m_nDirtyEnd);
    if (to <= from)
        return m_range.m_nBuffer;
    if (m_pArena != nullptr && m_bRewritten)
        MoveToOwnBuffer();
    else
    {
        glNamedBufferSubData(m_range.m_nBuffer, static_cast<GLintptr>(m_range.m_nOffset + from), to - from,
                             m_abData.data() + from);
        // What is left stays one range: a part cut from its middle goes up again with it.
        if (from == m_nDirtyBegin)
            m_nDirtyBegin = to;
        else if (to == m_nDirtyEnd)
            m_nDirtyEnd = from;
        if (m_nDirtyBegin >= m_nDirtyEnd)
            m_nDirtyBegin = m_nDirtyEnd = 0;
    }
    m_bUploaded = true;
    return m_range.m_nBuffer;
}
