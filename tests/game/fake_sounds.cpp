/*
 * Points the world at a fake audio engine and a table of fakes that this object owns.
 */
#include "tests/game/fake_sounds.h"

FakeSoundTable::FakeSoundTable(CHiddenObjectsWorld* world, uint16_t count)
    : m_pWorld(world), m_pManager(std::make_unique<CSoundsManager>(world->m_pPrivate))
{
    m_pManager->m_pEntries = new SoundEntry[count]();
    m_pManager->m_nEntryCount = count;
    m_pManager->m_fVolume = 1.0f;
    for (uint16_t i = 0; i < count; ++i)
    {
        // Allocated one by one, so the address kept in the entry stays valid when the vector
        // grows.
        m_sounds.push_back(std::make_unique<FakeSound>(world->m_pPrivate));
        m_pManager->m_pEntries[i] = {m_sounds.back().get(), SOUND_ENTRY_USED};
    }
    world->m_pSoundEngine = &m_audio;
    world->m_pSoundsManager = m_pManager.get();
}

FakeSoundTable::~FakeSoundTable()
{
    // Cleared before the members these pointers lead to are destroyed.
    m_pWorld->m_pSoundEngine = nullptr;
    m_pWorld->m_pSoundsManager = nullptr;
}
