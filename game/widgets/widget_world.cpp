/*
 * Lets widgets reach the world's settings, texture source, timer factor and sound table through
 * the private block alone. What needs the managed world goes through ManagedWorldOf, and a null
 * result there turns into source 0, null settings or a sound call that does nothing, so those
 * callers need no tests of their own.
 */
#include "game/widgets/widget_world.h"

#include "core/managed_world.h"
#include "core/stream.h"
#include "core/world_private.h"
#include "sound/sound_buffer.h"
#include "sound/sounds_manager.h"

CManagedWorld* ManagedWorldOf(const CWorldPrivate* privateBlock)
{
    // The cast also gives null when the block has no world or its world is of another class.
    return privateBlock != nullptr ? dynamic_cast<CManagedWorld*>(privateBlock->m_pWorld) : nullptr;
}

uint8_t TextureSourceOf(const CWorldPrivate* privateBlock)
{
    const CManagedWorld* world = ManagedWorldOf(privateBlock);
    return world != nullptr ? static_cast<uint8_t>(world->GetTextureSource()) : 0;
}

const CParam* GameSettingsOf(const CWorldPrivate* privateBlock)
{
    return privateBlock != nullptr ? privateBlock->m_pParamPath : nullptr;
}

const CParam* ExternalSettingsOf(const CWorldPrivate* privateBlock)
{
    const CManagedWorld* world = ManagedWorldOf(privateBlock);
    return world != nullptr ? world->m_pParamExternal : nullptr;
}

float TimerFactorOf(const CWorldPrivate* privateBlock)
{
    // The block must not be null here, unlike in the other lookups.
    return static_cast<float>(privateBlock->m_dTimerFactor);
}

void PlayTableSound(const CWorldPrivate* privateBlock, uint16_t index)
{
    const CManagedWorld* world = ManagedWorldOf(privateBlock);
    if (index == NO_SOUND_INDEX || world == nullptr || world->m_pSoundEngine == nullptr)
        return;
    const CSoundsManager* sounds = world->m_pSoundsManager;
    if (sounds == nullptr || sounds->m_fVolume == 0.0f)
        return;
    if (CSoundBuffer* sound = sounds->GetSound(index))
        sound->Play();
}

void KeepTableSound(const CWorldPrivate* privateBlock, uint16_t index)
{
    const CManagedWorld* world = ManagedWorldOf(privateBlock);
    if (index != NO_SOUND_INDEX && world != nullptr && world->m_pSoundEngine != nullptr &&
        world->m_pSoundsManager != nullptr)
        world->m_pSoundsManager->Keep(index);
}

void PrepareTableSound(const CWorldPrivate* privateBlock, uint16_t index)
{
    const CManagedWorld* world = ManagedWorldOf(privateBlock);
    // Registering needs only the table; unlike playing and keeping, it does not ask for a sound
    // engine.
    if (index != NO_SOUND_INDEX && world != nullptr && world->m_pSoundsManager != nullptr)
        world->m_pSoundsManager->AddSound(index, false);
}

ResultCode ReadMenuSoundIndex(CStream* stream, uint16_t* index)
{
    // All 32 bits are read, so the stream moves past the whole field although only the low half is
    // kept: 0x00010005 gives index 5. On failure the caller's index is left as it was.
    uint32_t field = 0;
    if (stream == nullptr || !stream->Read(&field, sizeof field, 1))
        return RESULT_FAIL;
    *index = static_cast<uint16_t>(field & 0xFFFF);
    return RESULT_OK;
}
