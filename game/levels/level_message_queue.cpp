// The queue of message ids and its profile form.
#include "game/levels/level_message_queue.h"

#include "game/saves/profile_io.h"

void MessageIdQueue::Push(int32_t id)
{
    m_aIds.push_back(id);
}

int32_t MessageIdQueue::Peek() const
{
    return m_aIds.empty() ? -1 : m_aIds.front();
}

void MessageIdQueue::Pop()
{
    if (!m_aIds.empty())
        m_aIds.erase(m_aIds.begin());
}

void MessageIdQueue::Clear()
{
    std::vector<int32_t>().swap(m_aIds);
}

bool MessageIdQueue::Write(CStream* stream) const
{
    if (!WriteItem(stream, Count()))
        return false;
    return m_aIds.empty() || stream->Write(m_aIds.data(), sizeof(int32_t), Count());
}

bool MessageIdQueue::Read(CStream* stream)
{
    uint32_t count = 0;
    if (!ReadItem(stream, &count))
        return false;
    // The ids come one by one: a count the stream cannot hold fails at its end, not in the allocation.
    std::vector<int32_t> ids;
    for (uint32_t i = 0; i < count; ++i)
    {
        int32_t id = -1;
        if (!ReadItem(stream, &id))
            return false;
        ids.push_back(id);
    }
    m_aIds.swap(ids);
    return true;
}
