// The level's state and snapshot in the profile.
#include "game/levels/level.h"

#include "game/saves/profile_io.h"

#include <utility>

// The order of the items is the record format and must stay the same as in LoadState. The param
// count comes before the messages so that LoadState can check it before reading them.
ResultCode CLevel::SaveState(CStream* stream)
{
    if (Failed(CManagedObject3D::SaveState(stream)))
        return RESULT_FAIL;
    if (!WriteItem(stream, m_nState) || !WriteItem(stream, m_nCurrentParam) ||
        !WriteItem(stream, m_nCurrentMessage) || !m_queueMessages.Write(stream) ||
        !WriteItem(stream, m_bTimeOver) || !WriteItem(stream, m_bTimeOverPending) ||
        !WriteItem(stream, m_nParamCount))
        return RESULT_FAIL;
    for (uint32_t i = 0; i < m_nParamCount; ++i)
    {
        const CLevelParam* param = GetParam(i);
        if (param == nullptr || !param->WriteMessages(stream))
            return RESULT_FAIL;
    }
    return RESULT_OK;
}

// Reads the level's own values into locals and assigns them only after the last read and check.
// The base class part and m_bCompletePending change before that.
ResultCode CLevel::LoadState(CStream* stream, uint32_t version)
{
    m_bCompletePending = 0;
    if (Failed(CManagedObject3D::LoadState(stream, version)))
        return RESULT_FAIL;
    uint32_t state = 0;
    uint32_t current = 0;
    int32_t message = -1;
    MessageIdQueue queue;
    uint8_t timeOver = 0;
    uint8_t pending = 0;
    uint32_t count = 0;
    if (!ReadItem(stream, &state) || !ReadItem(stream, &current) || !ReadItem(stream, &message) ||
        !queue.Read(stream) || !ReadItem(stream, &timeOver) || !ReadItem(stream, &pending) ||
        !ReadItem(stream, &count))
        return RESULT_FAIL;
    // The profile must have been written for the same number of params. With 3 params the current
    // one must be 0 to 2; with none, its value is not checked.
    if (count != m_nParamCount || (count != 0 && current >= count))
        return RESULT_FAIL;
    // The messages are read aside so that a short profile changes nothing.
    std::vector<CLevelParam> read(count);
    for (CLevelParam& param : read)
        if (!param.ReadMessages(stream))
            return RESULT_FAIL;
    for (uint32_t i = 0; i < count; ++i)
    {
        CLevelParam* param = GetParam(i);
        if (param == nullptr)
            return RESULT_FAIL;
        // Only the five messages are copied, since the rest of the param read aside holds just its
        // defaults.
        param->m_IntroMessage = read[i].m_IntroMessage;
        param->m_StartMessage = read[i].m_StartMessage;
        param->m_StartObjective = read[i].m_StartObjective;
        param->m_LeaveMessage = read[i].m_LeaveMessage;
        param->m_LeaveObjective = read[i].m_LeaveObjective;
    }
    m_nState = state;
    m_nCurrentParam = current;
    m_nCurrentMessage = message;
    m_queueMessages = std::move(queue);
    m_bTimeOver = timeOver;
    m_bTimeOverPending = pending;
    // The current star belongs to the snapshot, not to the state. LoadSnapshot must therefore run
    // after this, or the star it restored would be lost.
    m_nCurrentStar = LEVEL_NO_STAR;
    return RESULT_OK;
}

// Stores what changes during play: the ambient timers with their done flags, and the stars.
// LoadSnapshot reads the same order.
ResultCode CLevel::SaveSnapshot(CStream* stream)
{
    if (Failed(CManagedObject3D::SaveSnapshot(stream)))
        return RESULT_FAIL;
    const CLevelParam* param = CurrentParam();
    for (uint32_t i = 0; i < LEVEL_AMBIENT_SOUNDS; ++i)
    {
        // The done flag lives in the current param, not in the timer. Without a param a 0 is still
        // written, which keeps the record's layout the same.
        const uint8_t done = param != nullptr ? param->m_aAmbient[i].m_bDone : 0;
        if (!WriteItem(stream, m_aAmbient[i].m_fElapsed) || !WriteItem(stream, m_aAmbient[i].m_fInterval) ||
            !WriteItem(stream, done))
            return RESULT_FAIL;
    }
    const uint16_t count = static_cast<uint16_t>(m_aLevelStars.size());
    if (!WriteItem(stream, count) || !WriteItem(stream, m_nCurrentStar))
        return RESULT_FAIL;
    // Three floats, the flags and the alpha make the 20 bytes of LEVEL_STAR_SIZE.
    for (const CLevelStar& star : m_aLevelStars)
        if (!stream->Write(star.m_vPosition, sizeof(float), 3) || !WriteItem(stream, star.m_nFlags) ||
            !WriteItem(stream, star.m_fAlpha))
            return RESULT_FAIL;
    return RESULT_OK;
}

// The done flags go to the param that is current now, so LoadState must already have set
// m_nCurrentParam. Timers and stars are held in locals until all reads have succeeded.
ResultCode CLevel::LoadSnapshot(CStream* stream, uint32_t version)
{
    if (Failed(CManagedObject3D::LoadSnapshot(stream, version)))
        return RESULT_FAIL;
    AmbientTimer timers[LEVEL_AMBIENT_SOUNDS];
    uint8_t done[LEVEL_AMBIENT_SOUNDS] = {};
    for (uint32_t i = 0; i < LEVEL_AMBIENT_SOUNDS; ++i)
        if (!ReadItem(stream, &timers[i].m_fElapsed) || !ReadItem(stream, &timers[i].m_fInterval) ||
            !ReadItem(stream, &done[i]))
            return RESULT_FAIL;
    uint16_t count = 0;
    uint16_t current = LEVEL_NO_STAR;
    if (!ReadItem(stream, &count) || !ReadItem(stream, &current))
        return RESULT_FAIL;
    // The current star is either LEVEL_NO_STAR or an index below the count: with 5 stars, 0 to 4.
    if (current != LEVEL_NO_STAR && current >= count)
        return RESULT_FAIL;
    std::vector<CLevelStar> stars(count);
    for (CLevelStar& star : stars)
        if (!stream->Read(star.m_vPosition, sizeof(float), 3) || !ReadItem(stream, &star.m_nFlags) ||
            !ReadItem(stream, &star.m_fAlpha))
            return RESULT_FAIL;
    CLevelParam* param = CurrentParam();
    for (uint32_t i = 0; i < LEVEL_AMBIENT_SOUNDS; ++i)
    {
        m_aAmbient[i] = timers[i];
        if (param != nullptr)
            param->m_aAmbient[i].m_bDone = done[i];
    }
    // The vector, its count and the current index change together, so the index stays within the
    // list.
    m_aLevelStars.swap(stars);
    m_nStarCount = count;
    m_nCurrentStar = current;
    return RESULT_OK;
}
