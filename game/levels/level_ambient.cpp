// The two ambient sounds of the current param.
#include "game/levels/level.h"

#include "core/world_private.h"
#include "game/world/game_data.h"
#include "sound/sound_buffer.h"
#include "sound/sounds_manager.h"

// Counts up the time of each ambient sound and starts its buffer when the drawn interval is over,
// then draws the next interval. The done mark, kept in the param and not in the timer, takes a
// sound out of the count until RollAmbientTimers or, for loops, ResetAmbientSounds clears it.
void CLevel::UpdateAmbientSounds()
{
    CSoundsManager* sounds = Sounds();
    CLevelParam* param = CurrentParam();
    if (PlayMode() == PLAY_MODE_BONUS || sounds == nullptr || param == nullptr)
        return;
    const float factor = static_cast<float>(m_pPrivate->m_dTimerFactor);
    for (uint32_t i = 0; i < LEVEL_AMBIENT_SOUNDS; ++i)
    {
        AmbientSound& sound = param->m_aAmbient[i];
        AmbientTimer& timer = m_aAmbient[i];
        if (sound.m_nSound == LEVEL_NO_SOUND || sound.m_bDone)
            continue;
        timer.m_fElapsed += factor;
        if (!(timer.m_fElapsed > timer.m_fInterval))
            continue;
        CSoundBuffer* buffer = sounds->GetSound(sound.m_nSound);
        // A muted, busy or missing buffer still uses up the interval, so the sound is not retried
        // on the next update.
        if (buffer != nullptr && sounds->m_fVolume != 0.0f && !buffer->IsPlaying())
            buffer->Play();
        // A looping sound keeps playing by itself; one with a fixed interval plays once.
        if (sound.m_bLoop || sound.m_fMinInterval == sound.m_fMaxInterval)
            sound.m_bDone = 1;
        timer.m_fInterval =
            sound.m_fMinInterval + RandomFraction() * (sound.m_fMaxInterval - sound.m_fMinInterval);
        timer.m_fElapsed = 0.0f;
    }
}

void CLevel::ResetAmbientSounds()
{
    CLevelParam* param = CurrentParam();
    if (param == nullptr)
        return;
    for (uint32_t i = 0; i < LEVEL_AMBIENT_SOUNDS; ++i)
    {
        AmbientSound& sound = param->m_aAmbient[i];
        if (sound.m_bDone && sound.m_bLoop)
        {
            m_aAmbient[i].m_fElapsed = 0.0f;
            // With both values at 0, the next update with a positive factor starts the loop again.
            m_aAmbient[i].m_fInterval = 0.0f;
            sound.m_bDone = 0;
        }
    }
}
