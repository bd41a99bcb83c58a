/*
 * Runs the music manager on a sound world whose output can be mixed and read as samples. A test
 * may supply settings text, writes WAV files of constant level, and then loads, plays or switches
 * the music. Buffer sizes tell which file is loaded, and volumes and mixed samples tell how it
 * plays. The manager draws on the shared world for its settings and its sound engine, so both must
 * be in place before a load.
 */
#include "core/param_text.h"
#include "core/world_private.h"
#include "sound/music_manager.h"
#include "tests/sound/sound_world.h"
#include "tools/file_writers/wav_writer.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class MusicManagerTest : public SoundWorldTest
{
protected:
    void SetUp() override
    {
        SoundWorldTest::SetUp();
        m_pMusic = new CMusicManager(m_pPrivate);
    }
    // The manager goes first, while the world and its engine still exist. Release must also
    // succeed a second time, as one test has already called it. The settings pointer is cleared
    // because the reader dies with this fixture.
    void TearDown() override
    {
        if (m_pMusic != nullptr)
        {
            EXPECT_EQ(m_pMusic->Release(), RESULT_OK);
            delete m_pMusic;
        }
        m_pPrivate->m_pParamPath = nullptr;
        SoundWorldTest::TearDown();
    }
    void UseSettings(const std::string& text)
    {
        // The reader is given a pointer into this text, so the text is kept in a member rather
        // than left to the caller's string.
        m_settingsText = text;
        m_pSettings =
            std::make_unique<CParamText>(m_settingsText.data(), static_cast<uint32_t>(m_settingsText.size()));
        m_pPrivate->m_pParamPath = m_pSettings.get();
    }
    void WriteMusic(const std::string& name, int16_t level, size_t frames)
    {
        // Mono with 16 bits makes two bytes a frame, so 100 frames fill a buffer of 200 bytes.
        WriteData(name, BuildPcmWav(1, 44100, 16, Samples16(Constant(level, frames))));
    }
    CSoundBufferDS8* Music() const { return static_cast<CSoundBufferDS8*>(m_pMusic->m_pMusic); }

    CMusicManager* m_pMusic = nullptr;
    std::string m_settingsText;
    std::unique_ptr<CParamText> m_pSettings;
};

TEST_F(MusicManagerTest, LoadsTheConfiguredFileAsALoopingMusic)
{
    UseSettings("[MUSIC]\r\nMUSIC_FILE_NAME = sounds/theme.wav\r\n");
    WriteMusic("sounds/theme.wav", 4000, 300);
    ASSERT_EQ(m_pMusic->Load(), RESULT_OK);
    EXPECT_EQ(std::u16string(m_pMusic->m_szFileName), u"sounds/theme.wav");
    ASSERT_NE(Music()->GetBuffer(), nullptr);
    EXPECT_EQ(Music()->GetKindFlags(), 0x2u);
    EXPECT_TRUE(Music()->IsLooping());
    EXPECT_FALSE(Music()->IsPlaying());

    // A volume of -1 plays at the stored volume, here full, as the level of 4000 comes out
    // unchanged.
    m_pMusic->Play(-1.0f, true);
    const std::vector<int16_t> out = Mix(1000);
    EXPECT_NEAR(out[0], 4000, 2);
    // The output is stereo, so frame n starts at sample 2n. Frame 999 lies in the fourth pass over
    // the 300 frames.
    EXPECT_NEAR(out[2 * 999], 4000, 2); // looped past its 300 frames
}

TEST_F(MusicManagerTest, WithoutTheKeyTheDefaultNameIsUsed)
{
    UseSettings("[MUSIC]\r\n");
    WriteMusic("music.wav", 100, 100);
    ASSERT_EQ(m_pMusic->Load(), RESULT_OK);
    EXPECT_EQ(std::u16string(m_pMusic->m_szFileName), u"music.wav");
}

TEST_F(MusicManagerTest, AMissingFileFailsTheLoadWithItsTrace)
{
    UseSettings("[MUSIC]\r\nMUSIC_FILE_NAME = sounds/none.wav\r\n");
    EXPECT_EQ(m_pMusic->Load(), RESULT_FAIL);
    EXPECT_EQ(SoundLogCapture::Count(u"# CMusicManager::Load failed! (\"sounds/none.wav\")\n", 0), 1u);
}

TEST_F(MusicManagerTest, PlayStopsStartsOrKeepsTheMusicByVolume)
{
    WriteMusic("music.wav", 10000, 500);
    ASSERT_EQ(m_pMusic->Load(), RESULT_OK);

    m_pMusic->Play(0.8f, false);
    EXPECT_TRUE(Music()->IsPlaying());
    // In hundredths of a decibel: (0.8 - 1) x 2000 = -400.
    EXPECT_EQ(DirectSoundVolume(Music()), -400);

    // Silent without stopping: DirectSound's lowest volume of the mapping, -20 dB.
    m_pMusic->Play(0.0f, false);
    EXPECT_TRUE(Music()->IsPlaying());
    EXPECT_EQ(DirectSoundVolume(Music()), -2000);
    // 20 dB down is a tenth of the amplitude: 10000 becomes 1000.
    EXPECT_NEAR(Mix(4)[0], 1000, 2);

    // The second argument decides what silence means: true stops the music at volume 0, false lets
    // it run on quietly.
    m_pMusic->Play(0.0f, true);
    EXPECT_FALSE(Music()->IsPlaying());
    EXPECT_EQ(Mix(4)[0], 0);

    m_pMusic->Play(-1.0f, true); // the stored volume is still 0
    EXPECT_FALSE(Music()->IsPlaying());
    m_pMusic->Play(0.8f, false);
    EXPECT_TRUE(Music()->IsPlaying());
    EXPECT_EQ(m_pMusic->m_fVolume, 0.8f);
}

TEST_F(MusicManagerTest, SwitchesOnlyToAnotherFileName)
{
    UseSettings("[MUSIC]\r\nMUSIC_FILE_NAME = sounds/music.wav\r\n");
    // The three files give buffers of 200, 400 and 600 bytes. Two names differ only in letter
    // case, so the data folder must keep such files apart.
    WriteMusic("sounds/music.wav", 1000, 100);
    WriteMusic("other/music.wav", 2000, 200);
    WriteMusic("sounds/Music.wav", 3000, 300);
    ASSERT_EQ(m_pMusic->Load(), RESULT_OK);
    ASSERT_EQ(Music()->GetBufferSize(), 200u);

    // The same file part, wherever it lies, is the music already loaded.
    EXPECT_FALSE(m_pMusic->IsOtherMusic(u"other/music.wav", false));
    ASSERT_EQ(m_pMusic->LoadMusicFile(u"other/music.wav", false), RESULT_OK);
    // Still 200 and not 400: the call succeeds without loading anything.
    EXPECT_EQ(Music()->GetBufferSize(), 200u);
    EXPECT_FALSE(m_pMusic->IsOtherMusic(nullptr, false));
    EXPECT_FALSE(m_pMusic->IsOtherMusic(u"", false));

    // Letter case counts.
    EXPECT_TRUE(m_pMusic->IsOtherMusic(u"sounds/Music.wav", false));
    ASSERT_EQ(m_pMusic->LoadMusicFile(u"sounds/Music.wav", false), RESULT_OK);
    EXPECT_EQ(Music()->GetBufferSize(), 600u);

    // No name stands for the configured one.
    EXPECT_TRUE(m_pMusic->IsOtherMusic(nullptr, false));
    ASSERT_EQ(m_pMusic->LoadMusicFile(nullptr, false), RESULT_OK);
    EXPECT_EQ(Music()->GetBufferSize(), 200u);

    m_pMusic->Play(0.5f, false);
    ASSERT_EQ(m_pMusic->LoadMusicFile(u"sounds/Music.wav", true), RESULT_OK);
    // The newly loaded music takes over the stored volume: (0.5 - 1) x 2000 = -1000.
    EXPECT_EQ(DirectSoundVolume(Music()), -1000);
}

TEST_F(MusicManagerTest, NamesLeavingTheDataFolderCannotBeOpened)
{
    WriteMusic("music.wav", 1000, 100);
    ASSERT_EQ(m_pMusic->Load(), RESULT_OK);
    EXPECT_EQ(m_pMusic->LoadMusicFile(u"../music2.wav", false), RESULT_FAIL);
    EXPECT_EQ(m_pMusic->LoadMusicFile(u"/tmp/music3.wav", false), RESULT_FAIL);

    // One step down and two up ends above the data folder, so the configured name is held to the
    // same rule as a name passed in.
    UseSettings("[MUSIC]\r\nMUSIC_FILE_NAME = sounds/../../music.wav\r\n");
    CMusicManager other(m_pPrivate);
    EXPECT_EQ(other.Load(), RESULT_FAIL);
    EXPECT_EQ(other.Release(), RESULT_OK);
}

TEST_F(MusicManagerTest, ReleaseHandsTheSoundBackAndNothingWorksWithoutAnEngine)
{
    WriteMusic("music.wav", 1000, 100);
    ASSERT_EQ(m_pMusic->Load(), RESULT_OK);
    EXPECT_EQ(m_pMusic->Release(), RESULT_OK);
    EXPECT_EQ(m_pMusic->m_pMusic, nullptr);
    EXPECT_EQ(m_pEngine->m_listSounds.GetFirst(), nullptr);

    m_pWorld->m_pSoundEngine = nullptr;
    CMusicManager silent(m_pPrivate);
    EXPECT_EQ(silent.Load(), RESULT_FAIL);
    silent.Play(0.7f, false);
    // The volume is stored even with no music to apply it to.
    EXPECT_EQ(silent.m_fVolume, 0.7f);
    EXPECT_EQ(silent.LoadMusicFile(u"music.wav", false), RESULT_FAIL);
    // Tear-down still needs the engine in its place.
    m_pWorld->m_pSoundEngine = m_pEngine;
}
} // namespace
