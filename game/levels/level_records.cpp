// Messages field by field.
#include "game/levels/level_records.h"

#include "game/saves/profile_io.h"

// Moves a message's four fields through a stream in the same order both ways and decides whether a
// message is still due; a failed read leaves the target untouched.
bool ReadLevelMessage(CStream* stream, LevelMessage* message)
{
    LevelMessage read;
    if (!ReadItem(stream, &read.m_nId) || !ReadItem(stream, &read.m_bRepeat) ||
        !ReadItem(stream, &read.m_nValue) || !ReadItem(stream, &read.m_bShown))
        return false;
    *message = read;
    return true;
}

bool WriteLevelMessage(CStream* stream, const LevelMessage& message)
{
    return WriteItem(stream, message.m_nId) && WriteItem(stream, message.m_bRepeat) &&
           WriteItem(stream, message.m_nValue) && WriteItem(stream, message.m_bShown);
}

int32_t TakeLevelMessage(LevelMessage* message)
{
    if (message->m_bShown || message->m_nId == -1)
        return -1;
    // With id 7, an unshown one-time message gives 7 and then -1; a repeating one gives 7 each
    // time.
    message->m_bShown = message->m_bRepeat ? 0 : 1;
    return message->m_nId;
}
