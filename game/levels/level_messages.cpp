// The level's message queue and intro message.
#include "game/levels/level.h"

#include "game/world/game_data.h"

// Passes message ids through the level's queue and hands out the intro message and sound of a
// param.
void CLevel::PushMessageId(int32_t id)
{
    m_queueMessages.Push(id);
}

int32_t CLevel::PeekMessageId() const
{
    return m_queueMessages.Peek();
}

void CLevel::PopMessageId()
{
    m_queueMessages.Pop();
}

// An index of -1 means the current param. Once a one-time intro is used up, m_nCurrentMessage is
// returned unchanged, not -1.
int32_t CLevel::TakeIntroMessageId(int32_t index)
{
    CLevelParam* param = GetParam(index == -1 ? m_nCurrentParam : static_cast<uint32_t>(index));
    if (param != nullptr && PlayMode() != PLAY_MODE_BONUS)
    {
        const int32_t id = TakeLevelMessage(&param->m_IntroMessage);
        if (id != -1)
            m_nCurrentMessage = id;
    }
    return m_nCurrentMessage;
}

uint16_t CLevel::GetIntroSound()
{
    const CLevelParam* param = CurrentParam();
    return param != nullptr ? param->m_nIntroSound : LEVEL_NO_SOUND;
}
