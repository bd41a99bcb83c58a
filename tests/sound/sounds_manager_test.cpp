/*
 * Checks the manager that turns a table of file names into sounds and decides how long their
 * buffers stay loaded. A table gives one unloaded entry per name, AddSound loads an entry and
 * marks it used, and ReleaseUnused ages it to unused and then unloads it on a later pass, unless
 * it was asked for again or kept. The sound objects themselves sit in the engine's list, so the
 * tests look at the manager's entries, that list, the mixer's output and the captured log
 * together.
 */
#include "core/program_key.h"
#include "core/stream_memory.h"
#include "core/world_private.h"
#include "platform/win32/file_io.h"
#include "sound/sounds_manager.h"
#include "tests/sound/sound_world.h"
#include "tools/file_writers/pak_writer.h"
#include "tools/file_writers/string_table_writer.h"
#include "tools/file_writers/wav_writer.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
const std::u16string kInvalidIndex = u"# CSoundsManager::AddSound failed! invalid index !!!\n";

std::u16string MissingLine(const std::u16string& path)
{
    return u"# CSoundsManager::AddSound failed! \"" + path + u"\" is missing !!!\n";
}

// The reader accepts offsets 2 bytes wide; other widths are passed to build tables it must refuse.
std::string Table(const std::vector<std::string>& names, uint8_t offsetWidth = 2)
{
    std::vector<std::u16string> wide;
    for (const std::string& n : names)
        wide.push_back(WidenAscii(n));
    return BuildStringTable(wide, offsetWidth);
}

class SoundsManagerTest : public SoundWorldTest
{
protected:
    void SetUp() override
    {
        SoundWorldTest::SetUp();
        m_pManager = new CSoundsManager(m_pPrivate);
    }
    void TearDown() override
    {
        // The manager goes before the engine, because its sounds belong to the engine's list and
        // the base TearDown deletes that engine.
        if (m_pManager != nullptr)
        {
            EXPECT_EQ(m_pManager->Release(), RESULT_OK);
            delete m_pManager;
        }
        SoundWorldTest::TearDown();
    }
    ResultCode ReadTable(const std::string& bytes)
    {
        CStreamMemory stream(STREAM_READ, bytes.data(), static_cast<uint32_t>(bytes.size()));
        if (Failed(stream.Open()))
            return RESULT_FAIL;
        const ResultCode result = m_pManager->ReadSoundTable(&stream);
        stream.Close();
        return result;
    }
    // A table of the names with a looping-friendly constant WAV file behind each.
    void MakeSounds(const std::vector<std::string>& names)
    {
        // The level tells the sounds apart in mixed output: the first file holds 1000, the second
        // 2000, the third 3000. Above 32 names the value would no longer fit 16 bits.
        for (size_t i = 0; i < names.size(); ++i)
            WriteData(names[i], BuildPcmWav(1, 44100, 16,
                                            Samples16(Constant(static_cast<int16_t>(1000 * (i + 1)), 500))));
        ASSERT_EQ(ReadTable(Table(names)), RESULT_OK);
    }
    // Reads the entry directly, so the index must be below the entry count; GetSound, by contrast,
    // answers a larger index with entry 0.
    uint32_t State(uint16_t index) const { return m_pManager->m_pEntries[index].m_nState; }
    CSoundBufferDS8* Sound(uint16_t index) const
    {
        return static_cast<CSoundBufferDS8*>(m_pManager->GetSound(index));
    }
    size_t ListedSounds()
    {
        size_t n = 0;
        // The list keeps its own position between GetFirst and GetNext, so nothing else may move
        // it during the walk.
        for (void* item = m_pEngine->m_listSounds.GetFirst(); item != nullptr;
             item = m_pEngine->m_listSounds.GetNext())
            ++n;
        return n;
    }

    CSoundsManager* m_pManager = nullptr;
};

TEST_F(SoundsManagerTest, ATableOfThreeNamesGivesThreeUnloadedSounds)
{
    MakeSounds({"sounds/a.wav", "sounds/b.wav", "c.wav"});
    ASSERT_EQ(m_pManager->m_nEntryCount, 3);
    EXPECT_EQ(ListedSounds(), 3u);
    for (uint16_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(State(i), SOUND_ENTRY_UNLOADED);
        EXPECT_EQ(Sound(i)->GetBuffer(), nullptr);
        EXPECT_EQ(Sound(i)->GetKindFlags(), 0u);
    }
    EXPECT_EQ(std::u16string(m_pManager->GetName(1)), u"sounds/b.wav");
    EXPECT_EQ(std::u16string(m_pManager->GetName(2)), u"c.wav");
    // Past the end the first entry answers.
    EXPECT_EQ(m_pManager->GetSound(3), m_pManager->GetSound(0));
    EXPECT_EQ(m_pManager->GetSound(0xFFFF), m_pManager->GetSound(0));
}

TEST_F(SoundsManagerTest, AddedSoundsPlayThroughTheMixerAtTheStoredVolume)
{
    MakeSounds({"sounds/a.wav", "sounds/b.wav"});
    // Set before anything is loaded, so the volume can reach the sound only through AddSound.
    m_pManager->SetVolume(0.5f);
    ASSERT_EQ(m_pManager->AddSound(1, true), RESULT_OK);
    EXPECT_EQ(State(1), SOUND_ENTRY_USED);
    EXPECT_TRUE(Sound(1)->IsLooping());
    // The tested volumes fit 2000 * (volume - 1) hundredths of a decibel: 0.5 gives -1000, 0.3
    // gives -1400 and 1.0 gives 0.
    EXPECT_EQ(DirectSoundVolume(Sound(1)), -1000);
    Sound(1)->Play();
    // The file has 500 samples, so 600 frames run past its end and the last one is silent unless
    // the sound loops. Index 2 * 599 is the left sample of that frame.
    const std::vector<int16_t> out = Mix(600);
    EXPECT_NEAR(out[0], 632, 2); // 2000 at -10 dB
    EXPECT_NEAR(out[2 * 599], 632, 2);
}

TEST_F(SoundsManagerTest, ScenePassesAgeAndUnloadSoundsNotAskedFor)
{
    MakeSounds({"a.wav", "b.wav", "c.wav"});
    ASSERT_EQ(m_pManager->AddSound(0, true), RESULT_OK);
    ASSERT_EQ(m_pManager->AddSound(1, false), RESULT_OK);
    EXPECT_FALSE(m_pManager->Keep(2)); // not loaded
    ASSERT_EQ(m_pManager->AddSound(2, false), RESULT_OK);
    EXPECT_TRUE(m_pManager->Keep(7)); // past the table: entry 0's
    ASSERT_EQ(State(0), SOUND_ENTRY_KEPT);
    // Asking for a kept sound makes it used again. That is why the next pass turns entry 0 unused,
    // while entry 2, kept last, stays kept.
    ASSERT_EQ(m_pManager->AddSound(0, true), RESULT_OK);
    EXPECT_TRUE(m_pManager->Keep(2)); // kept by a level across scenes
    Sound(0)->Play();

    // The first pass only changes the state from used to unused; the buffer stays and a playing
    // sound goes on playing.
    m_pManager->ReleaseUnused();
    EXPECT_EQ(State(0), SOUND_ENTRY_UNUSED);
    EXPECT_EQ(State(1), SOUND_ENTRY_UNUSED);
    EXPECT_NE(Sound(0)->GetBuffer(), nullptr);
    EXPECT_NEAR(Mix(2)[0], 1000, 2);

    // Entry 1 is asked for between the passes and entry 0 is not, so the second pass unloads entry
    // 0, which falls silent, and merely turns entry 1 unused again.
    ASSERT_EQ(m_pManager->AddSound(1, false), RESULT_OK);
    m_pManager->ReleaseUnused();
    EXPECT_EQ(State(0), SOUND_ENTRY_UNLOADED);
    EXPECT_EQ(Sound(0)->GetBuffer(), nullptr);
    EXPECT_EQ(Mix(2)[0], 0);
    EXPECT_EQ(State(1), SOUND_ENTRY_UNUSED);
    EXPECT_NE(Sound(1)->GetBuffer(), nullptr);
    EXPECT_EQ(State(2), SOUND_ENTRY_KEPT);
    EXPECT_NE(Sound(2)->GetBuffer(), nullptr);
    EXPECT_EQ(ListedSounds(), 3u); // the sound objects stay for a later load

    // Asked for again, an unused sound keeps its buffer and takes the new looping.
    CSoundBufferDS8* before = Sound(1);
    // The same buffer address before and after shows that the sound was not loaded a second time.
    IDirectSoundBuffer* buffer = before->GetBuffer();
    ASSERT_EQ(m_pManager->AddSound(1, true), RESULT_OK);
    EXPECT_EQ(Sound(1)->GetBuffer(), buffer);
    EXPECT_TRUE(Sound(1)->IsLooping());
    // While used, the looping argument is not applied.
    ASSERT_EQ(m_pManager->AddSound(1, false), RESULT_OK);
    EXPECT_TRUE(Sound(1)->IsLooping());

    // An unloaded sound loads again.
    ASSERT_EQ(m_pManager->AddSound(0, false), RESULT_OK);
    EXPECT_NE(Sound(0)->GetBuffer(), nullptr);
    EXPECT_EQ(State(0), SOUND_ENTRY_USED);
}

TEST_F(SoundsManagerTest, SetVolumeReachesOnlyLoadedSoundsNotAskedForSinceThePass)
{
    MakeSounds({"a.wav", "b.wav"});
    ASSERT_EQ(m_pManager->AddSound(0, false), RESULT_OK);
    m_pManager->ReleaseUnused();
    ASSERT_EQ(m_pManager->AddSound(1, false), RESULT_OK);
    ASSERT_EQ(State(0), SOUND_ENTRY_UNUSED);
    ASSERT_EQ(State(1), SOUND_ENTRY_USED);

    // Entry 0 is unused and takes the volume at once. Entry 1 is used, so it stays at 0 until the
    // next AddSound hands it the stored volume.
    m_pManager->SetVolume(0.3f);
    EXPECT_EQ(m_pManager->m_fVolume, 0.3f);
    EXPECT_EQ(DirectSoundVolume(Sound(0)), -1400);
    EXPECT_EQ(DirectSoundVolume(Sound(1)), 0);
    ASSERT_EQ(m_pManager->AddSound(1, false), RESULT_OK);
    EXPECT_EQ(DirectSoundVolume(Sound(1)), -1400);

    // ApplyVolume changes the loaded sound but not the stored volume.
    m_pManager->ApplyVolume(1.0f);
    EXPECT_EQ(DirectSoundVolume(Sound(0)), 0);
    EXPECT_EQ(m_pManager->m_fVolume, 0.3f);
    // A negative volume is not stored; it applies the stored one again, which brings entry 0 from
    // 0 back to -1400.
    m_pManager->SetVolume(-1.0f);
    EXPECT_EQ(DirectSoundVolume(Sound(0)), -1400);
    EXPECT_EQ(m_pManager->m_fVolume, 0.3f);
}

TEST_F(SoundsManagerTest, InvalidIndexIsLoggedAndMissingFilesAreRetried)
{
    MakeSounds({"a.wav", "sounds/late.wav"});
    // MakeSounds has written this file, so it is removed to leave a valid entry with nothing
    // behind it.
    std::remove(m_dir.File("sounds/late.wav").c_str());

    // Index 2 equals the entry count and is the first invalid one. This line is logged with the
    // enabled flag 1, a missing file with 0.
    EXPECT_EQ(m_pManager->AddSound(2, false), RESULT_FAIL);
    EXPECT_EQ(SoundLogCapture::Count(kInvalidIndex, 1), 1u);

    EXPECT_EQ(m_pManager->AddSound(1, false), RESULT_FAIL);
    EXPECT_EQ(SoundLogCapture::Count(MissingLine(DataPath("sounds/late.wav")), 0), 1u);
    EXPECT_EQ(State(1), SOUND_ENTRY_UNLOADED);

    // A failed load leaves the entry unloaded, so the next AddSound looks for the file again.
    WriteData("sounds/late.wav", BuildPcmWav(1, 44100, 16, Samples16(Constant(100, 50))));
    EXPECT_EQ(m_pManager->AddSound(1, false), RESULT_OK);
    EXPECT_EQ(State(1), SOUND_ENTRY_USED);
}

TEST_F(SoundsManagerTest, NamesLeavingTheDataFolderAreRefusedAsMissing)
{
    // A real WAV file one folder up, which the names below would reach.
    TempDir outside;
    outside.Write("x.wav", BuildPcmWav(1, 44100, 16, Samples16(Constant(100, 50))));
    // Keeps the last part of the other folder's path: "/tmp/abc" gives "../abc/x.wav", which leads
    // to the file when both folders have the same parent.
    const std::string up = "../" + outside.Path().substr(outside.Path().rfind('/') + 1) + "/x.wav";
    const std::vector<std::string> names = {
        up, "sounds/../" + up, outside.File("x.wav"), "sounds\\..\\..\\x.wav", "C:x.wav", ""};
    // The table itself is accepted; the names are refused later, when AddSound is asked to load
    // them.
    ASSERT_EQ(ReadTable(Table(names)), RESULT_OK);
    for (uint16_t i = 0; i < names.size(); ++i)
    {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(m_pManager->AddSound(i, false), RESULT_FAIL);
        EXPECT_EQ(State(i), SOUND_ENTRY_UNLOADED);
        EXPECT_EQ(Sound(i)->GetBuffer(), nullptr);
    }
    size_t missing = 0;
    for (const SoundLogCapture::Line& l : SoundLogCapture::Lines())
        if (l.m_szLine.find(u"is missing") != std::u16string::npos)
            ++missing;
    EXPECT_EQ(missing, names.size());
}

TEST_F(SoundsManagerTest, DamagedTablesAreRefused)
{
    const std::string good = Table({"a.wav", "b.wav"});
    std::string offsetPast = good;
    // The table is 38 bytes long: 10 of header, 24 for 12 two-byte characters and 4 for two
    // offsets. Byte 36 is the low byte of the second offset.
    offsetPast[offsetPast.size() - 2] = 100; // the second offset past the 12 characters
    std::string unterminated = good;
    // Characters start at byte 10, so this is byte 32, the low byte of character 11, which is the
    // zero that ends "b.wav".
    unterminated[10 + 2 * 11] = 'x';
    std::string tooMany = good;
    // The string count is at bytes 6 to 9. 65536 is one more than 16 bits can hold and would turn
    // into 0 if cut down to them.
    tooMany.replace(6, 4, LittleEndian32(65536));
    std::string hugeCount = good;
    // The character count is at bytes 1 to 4. Doubled for two-byte characters it comes to
    // 0xFFFFFFFE bytes, far past the end of the stream.
    hugeCount.replace(1, 4, LittleEndian32(0x7FFFFFFF));
    std::string narrow = good;
    narrow[0] = 1;
    const std::pair<const char*, std::string> tables[] = {
        {"offset width 4", Table({"a.wav", "b.wav"}, 4)},
        {"offset width 1", Table({"a.wav"}, 1)},
        {"character width 1", narrow},
        {"offset past the characters", offsetPast},
        {"last name not terminated", unterminated},
        {"more strings than entries can count", tooMany},
        {"character count past the stream", hugeCount},
        {"cut in the offsets", good.substr(0, good.size() - 1)},
        {"cut in the header", good.substr(0, 7)},
    };
    for (const auto& t : tables)
    {
        SCOPED_TRACE(t.first);
        EXPECT_EQ(ReadTable(t.second), RESULT_FAIL);
        EXPECT_EQ(m_pManager->m_nEntryCount, 0);
    }
    // A refused table leaves no sounds in the engine's list, and the same manager can still read a
    // good table afterwards.
    EXPECT_EQ(ListedSounds(), 0u);
    EXPECT_EQ(ReadTable(good), RESULT_OK);
    EXPECT_EQ(m_pManager->m_nEntryCount, 2);
}

TEST_F(SoundsManagerTest, AnEmptyTableHasNoSoundToGive)
{
    ASSERT_EQ(ReadTable(Table({})), RESULT_OK);
    EXPECT_EQ(m_pManager->m_nEntryCount, 0);
    // With no entry 0 to fall back on, GetSound returns null, so callers have to check for it
    // after an empty table.
    EXPECT_EQ(m_pManager->GetSound(0), nullptr);
    EXPECT_EQ(m_pManager->AddSound(0, false), RESULT_FAIL);
    m_pManager->ReleaseUnused();
}

TEST_F(SoundsManagerTest, OnRawSoundsReadsTheTableFromDiskOrFromTheArchive)
{
    WriteData("strings/_sounds.ascii.ucs2.raw", Table({"a.wav", "b.wav", "c.wav"}));
    ASSERT_EQ(m_pManager->OnRawSounds(u"strings/"), RESULT_OK);
    EXPECT_EQ(m_pManager->m_nEntryCount, 3);

    EXPECT_EQ(m_pManager->OnRawSounds(u"nowhere/"), RESULT_FAIL);
    const std::u16string missing = u"# CSoundsManager::OnRawSounds failed! \"" +
                                   DataPath("nowhere/_sounds.ascii.ucs2.raw") + u"\" is missing !!!\n";
    EXPECT_EQ(SoundLogCapture::Count(missing, 0), 1u);

    // From the archive the name carries no data folder.
    WriteData("main.pak", BuildPak({{"strings/_sounds.ascii.ucs2.raw", Table({"x.wav"})}}, PROGRAM_KEY));
    m_pPrivate->m_MainPacker.m_pFile = _wfopen(DataPath("main.pak").c_str(), u"rb");
    ASSERT_NE(m_pPrivate->m_MainPacker.m_pFile, nullptr);
    m_pPrivate->m_pfnPackerFinder = FindPackerEntry;
    m_pWorld->m_nStorageFlags = 0x2422;
    // The table on disk still has three names, so a count of 1 shows that the archive was read and
    // that the new table replaced the old one.
    EXPECT_EQ(m_pManager->OnRawSounds(u"strings/"), RESULT_OK);
    EXPECT_EQ(m_pManager->m_nEntryCount, 1);
    EXPECT_EQ(std::u16string(m_pManager->GetName(0)), u"x.wav");
    // The test opened this file, so it closes it and clears the pointer before the world is torn
    // down.
    std::fclose(m_pPrivate->m_MainPacker.m_pFile);
    m_pPrivate->m_MainPacker.m_pFile = nullptr;
}

TEST_F(SoundsManagerTest, WithoutAnAudioEngineNothingIsMadeOrLoaded)
{
    WriteData("a.wav", BuildPcmWav(1, 44100, 16, Samples16(Constant(100, 50))));
    m_pWorld->m_pSoundEngine = nullptr;
    EXPECT_EQ(ReadTable(Table({"a.wav"})), RESULT_FAIL);
    EXPECT_EQ(m_pManager->m_nEntryCount, 0);
    EXPECT_EQ(m_pManager->AddSound(0, false), RESULT_FAIL);
    // No index is valid here, yet the invalid index line is not logged: the missing engine ends
    // AddSound before that message.
    EXPECT_EQ(SoundLogCapture::Count(kInvalidIndex, 1), 0u);
    m_pManager->ReleaseUnused();
    // Put back so that TearDown releases the manager with the engine in place.
    m_pWorld->m_pSoundEngine = m_pEngine;
}

TEST_F(SoundsManagerTest, ReleaseStopsTheSoundsAndEmptiesTheTable)
{
    MakeSounds({"a.wav"});
    ASSERT_EQ(m_pManager->AddSound(0, true), RESULT_OK);
    Sound(0)->Play();
    EXPECT_NE(Mix(2)[0], 0);
    // TearDown calls Release once more and expects RESULT_OK, so releasing an already empty
    // manager has to succeed.
    EXPECT_EQ(m_pManager->Release(), RESULT_OK);
    EXPECT_EQ(Mix(2)[0], 0);
    EXPECT_EQ(m_pManager->m_nEntryCount, 0);
    EXPECT_EQ(m_pManager->GetName(0), nullptr);
}
} // namespace
