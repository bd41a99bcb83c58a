#pragma once
// Game-string ids waiting to be shown, first in, first out.
#include "core/result.h"

#include <cstdint>
#include <vector>

class CStream;

class MessageIdQueue
{
public:
    void Push(int32_t id);
    // The first id, -1 when the queue is empty.
    int32_t Peek() const;
    // Removes the first id; nothing when the queue is empty.
    void Pop();
    void Clear();
    uint32_t Count() const { return static_cast<uint32_t>(m_aIds.size()); }
    bool IsEmpty() const { return m_aIds.empty(); }
    int32_t At(uint32_t index) const { return m_aIds[index]; }

    // u32 count, then the ids.
    bool Write(CStream* stream) const;
    // Replaces the queue; on a short read the queue keeps what it held.
    bool Read(CStream* stream);

private:
    std::vector<int32_t> m_aIds;
};
