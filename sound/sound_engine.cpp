/*
 * Keeps the list that a back end adds its sounds to and empties it in two ways: Release destroys
 * each sound with its node, while the destructor drops only the nodes, so Release has to come
 * first if sounds are still listed.
 */
#include "sound/sound_engine.h"

#include "core/stubs.h"
#include "core/world.h"
#include "sound/sound_buffer.h"

CSoundEngine::CSoundEngine(CWorldPrivate* privateBlock) : m_pPrivate(privateBlock) {}

CSoundEngine::~CSoundEngine()
{
    while (m_listSounds.GetFirst() != nullptr)
        m_listSounds.RemoveCurrent(true);
}

ResultCode CSoundEngine::Load(HWND window)
{
    return StubReturnZeroArg1(window);
}

ResultCode CSoundEngine::Release()
{
    // RemoveCurrent hands back the item the loop takes next, so the node is gone before its sound
    // is deleted.
    for (void* item = m_listSounds.GetFirst(); item != nullptr; item = m_listSounds.RemoveCurrent(true))
    {
        CSoundBuffer* sound = static_cast<CSoundBuffer*>(item);
        sound->Release();
        delete sound;
    }
    return RESULT_OK;
}

CSoundEngine* GetSoundEngine(const CWorldPrivate* privateBlock)
{
    if (privateBlock == nullptr || privateBlock->m_pWorld == nullptr)
        return nullptr;
    return dynamic_cast<CSoundEngine*>(privateBlock->m_pWorld->m_pSoundEngine);
}
