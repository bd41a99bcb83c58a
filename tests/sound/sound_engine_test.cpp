/*
 * Checks the DirectSound engine on a loaded device: the settings Load leaves behind, the list that
 * holds the sounds it makes, and its creation through the module registry. The fixture tests use
 * the world, engine and device built in SetUp, while the registry test builds a world of its own.
 * A world has a single pointer to its engine's data, so a test that makes or deletes an engine
 * itself must leave that pointer and the fixture's members fit for TearDown.
 */
#include "core/module_registry.h"
#include "core/world_private.h"
#include "sound/sound_flags.h"
#include "sound/sound_module.h"
#include "tests/sound/sound_world.h"
#include "tools/file_writers/wav_writer.h"

#include <gtest/gtest.h>

namespace
{
using SoundEngineTest = SoundWorldTest;

TEST_F(SoundEngineTest, LoadSetsThePrimaryFormatAndSwitchesRolloffAndDopplerOff)
{
    EXPECT_EQ(m_pPrivate->m_pSoundData, &m_pEngine->GetData());

    // A buffer asked for with the primary flag stands for the device's own output, so GetFormat
    // returns the format that Load has set.
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
    IDirectSoundBuffer* primary = nullptr;
    ASSERT_EQ(m_pDevice->CreateSoundBuffer(&desc, &primary, nullptr), DS_OK);
    WAVEFORMATEX format{};
    ASSERT_EQ(primary->GetFormat(&format, sizeof(format), nullptr), DS_OK);
    primary->Release();
    EXPECT_EQ(format.nChannels, 2);
    EXPECT_EQ(format.nSamplesPerSec, 44100u);
    EXPECT_EQ(format.wBitsPerSample, 16);
    // Two channels of 16 bits make 4 bytes a frame, and 44100 frames of 4 bytes make 176400 bytes
    // a second.
    EXPECT_EQ(format.nBlockAlign, 4);
    EXPECT_EQ(format.nAvgBytesPerSec, 176400u);

    DS3DLISTENER listener{};
    listener.dwSize = sizeof(listener);
    ASSERT_NE(m_pEngine->GetData().m_pListener, nullptr);
    ASSERT_EQ(m_pEngine->GetData().m_pListener->GetAllParameters(&listener), DS_OK);
    EXPECT_EQ(listener.flRolloffFactor, 0.0f);
    EXPECT_EQ(listener.flDopplerFactor, 0.0f);
}

TEST_F(SoundEngineTest, SoundsAreListedWithTheirKindBitAndGivenBackOnlyToTheirEngine)
{
    CSoundBuffer* marked = m_pEngine->CreateSound(0x3, 0x1);
    CSoundBuffer* plain = m_pEngine->CreateSound(0x2, 0);
    ASSERT_NE(marked, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(marked->GetKindFlags(), 0x3u);
    EXPECT_EQ(marked->GetStateFlags(), 0x1u);
    // Find also moves the list to the item it finds, so GetFlag has to follow it directly. Kind
    // 0x3 has bit 0 set and gives 1; kind 0x2 does not and gives 0.
    ASSERT_NE(m_pEngine->m_listSounds.Find(marked), nullptr);
    EXPECT_EQ(m_pEngine->m_listSounds.GetFlag(), 1);
    ASSERT_NE(m_pEngine->m_listSounds.Find(plain), nullptr);
    EXPECT_EQ(m_pEngine->m_listSounds.GetFlag(), 0);

    EXPECT_EQ(m_pEngine->ReleaseSound(nullptr), RESULT_FAIL);

    // A sound of another engine is left alone and stays usable.
    CSoundEngineDS8 other(m_pPrivate);
    CSoundBuffer* foreign = other.CreateSound(0, 0);
    ASSERT_NE(foreign, nullptr);
    // The result is RESULT_OK although nothing is released, so a caller can't learn from it that
    // the sound was foreign.
    EXPECT_EQ(m_pEngine->ReleaseSound(foreign), RESULT_OK);
    EXPECT_EQ(other.m_listSounds.Find(foreign) != nullptr, true);
    EXPECT_EQ(foreign->GetKindFlags(), 0u);
    EXPECT_EQ(other.Release(), RESULT_OK);
    // Both engines share one world, so its data pointer is set back to the fixture's engine once
    // the second one is released.
    m_pPrivate->m_pSoundData = const_cast<SoundEngineDS8Data*>(&m_pEngine->GetData());

    EXPECT_EQ(m_pEngine->ReleaseSound(marked), RESULT_OK);
    EXPECT_EQ(m_pEngine->m_listSounds.Find(marked), nullptr);
    EXPECT_NE(m_pEngine->m_listSounds.Find(plain), nullptr);
}

TEST_F(SoundEngineTest, ReleaseDeletesEverySoundStillListed)
{
    WriteData("a.wav", BuildPcmWav(1, 44100, 16, Samples16(Constant(8000, 4000))));
    for (int i = 0; i < 3; ++i)
    {
        CSoundBufferDS8* sound = LoadSound("a.wav", 0, SOUND_STATE_LOOPING);
        ASSERT_NE(sound, nullptr);
        sound->Play();
    }
    // Proves that the looping sounds are audible, so Release is tested on sounds that are still
    // playing.
    EXPECT_NE(Mix(4)[0], 0);
    EXPECT_EQ(m_pEngine->Release(), RESULT_OK);
    EXPECT_EQ(m_pEngine->m_listSounds.GetFirst(), nullptr);
    EXPECT_EQ(m_pEngine->GetData().m_pDevice, nullptr);
    EXPECT_EQ(m_pEngine->GetData().m_pListener, nullptr);
    // The test deletes the engine itself, so both pointers to it are cleared; otherwise TearDown
    // would release and delete it again.
    delete m_pEngine;
    m_pEngine = nullptr;
    m_pWorld->m_pSoundEngine = nullptr;
    EXPECT_EQ(m_pPrivate->m_pSoundData, nullptr);
}

TEST(SoundModuleTest, CatalogueRowAndFactory)
{
    const ModuleDescriptor* row = AudioModuleDescriptorDX81();
    EXPECT_EQ(row->m_nId, 2u);
    EXPECT_EQ(std::u16string(row->m_szCode), u"DX81");
    EXPECT_EQ(std::u16string(row->m_szName), u"DirectX Audio 8.1");
    EXPECT_EQ(row->m_nVersion, 0x10000u);
    EXPECT_EQ(row->m_nMask, 0x02020000u);

    CSoundTestWorld world;
    ASSERT_EQ(RegisterAudioDX81(&world), RESULT_OK);
    ModuleEntry** list = world.m_pPrivate->m_apModuleLists[MODULE_AUDIO];
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list[0], nullptr);
    EXPECT_EQ(list[0]->m_pDescriptor, row);
    CBaseObject* made = list[0]->m_pfnCreate(world.m_pPrivate);
    EXPECT_NE(dynamic_cast<CSoundEngineDS8*>(made), nullptr);
    EXPECT_EQ(world.m_pPrivate->m_pSoundData, &static_cast<CSoundEngineDS8*>(made)->GetData());
    // The object came from the entry's create function, so it goes back through the same entry's
    // destroy function, which must also clear the world's data pointer.
    list[0]->m_pfnDestroy(made);
    EXPECT_EQ(world.m_pPrivate->m_pSoundData, nullptr);
}
} // namespace
