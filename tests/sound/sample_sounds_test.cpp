/*
 * Loads and plays the built sample game's sounds and music with the real settings, and skips when
 * the archive or music file is absent. The storage folder, archive and entry finder are wired up
 * by hand before the sound table is read, since the managers reach their data through the world.
 */
#include "core/param_text.h"
#include "core/world_private.h"
#include "platform/win32/file_io.h"
#include "platform/win32/utf16.h"
#include "sound/music_manager.h"
#include "sound/sounds_manager.h"
#include "tests/sound/sound_world.h"
#include "tools/file_writers/pak_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace
{
using SampleSoundsTest = SoundWorldTest;

// The sample game's table, sounds and music as the build made them, with the built-in game settings.
TEST_F(SampleSoundsTest, EverySampleSoundAndTheMusicLoadAndPlay)
{
    const std::string data = std::string(TEST_BINARY_DIR) + "/game/Data_full_Win32/";
    const std::string archive = data + "Vantermoorlock_full_Win32.pak";
    if (!std::filesystem::exists(archive) || !std::filesystem::exists(data + "sounds/music.wav"))
        GTEST_SKIP() << "the sample data is not built";
    std::string settings;
    ASSERT_TRUE(ReadFileBytes(std::string(TEST_SOURCE_DIR) + "/app/settings/game_settings.ini", settings));
    CParamText reader(settings.data(), static_cast<uint32_t>(settings.size()));
    m_pPrivate->m_pParamPath = &reader;

    m_pWorld->SetStorage(0x2422, u"Test", u"Test", Utf8ToUtf16(data.c_str()).c_str(), 0);
    m_pPrivate->m_MainPacker.m_pFile = _wfopen(Utf8ToUtf16(archive.c_str()).c_str(), u"rb");
    ASSERT_NE(m_pPrivate->m_MainPacker.m_pFile, nullptr);
    m_pPrivate->m_pfnPackerFinder = FindPackerEntry;

    CSoundsManager sounds(m_pPrivate);
    ASSERT_EQ(sounds.OnRawSounds(u"strings/"), RESULT_OK);
    // An empty table would let the loop pass without checking a sound.
    ASSERT_GT(sounds.m_nEntryCount, 0);
    for (uint16_t i = 0; i < sounds.m_nEntryCount; ++i)
    {
        SCOPED_TRACE(Utf16ToUtf8(sounds.GetName(i)));
        ASSERT_EQ(sounds.AddSound(i, false), RESULT_OK);
        sounds.GetSound(i)->Play();
        EXPECT_TRUE(sounds.GetSound(i)->IsPlaying());
        sounds.GetSound(i)->Stop();
    }

    CMusicManager music(m_pPrivate);
    ASSERT_EQ(music.Load(), RESULT_OK);
    music.Play(1.0f, false);
    int peak = 0;
    // Samples are widened to int first, where the magnitude of -32768 fits.
    for (int16_t s : Mix(2000))
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 1000);
    // Five seconds of frames at 44100 a second.
    Mix(44100 * 5); // past its end: the music loops
    EXPECT_TRUE(music.m_pMusic->IsPlaying());

    EXPECT_EQ(music.Release(), RESULT_OK);
    EXPECT_EQ(sounds.Release(), RESULT_OK);
    // The archive and the settings reader belong to this test: they go after both managers, and
    // the world must not keep pointers to them.
    std::fclose(m_pPrivate->m_MainPacker.m_pFile);
    m_pPrivate->m_MainPacker.m_pFile = nullptr;
    m_pPrivate->m_pParamPath = nullptr;
}
} // namespace
