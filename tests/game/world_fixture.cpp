/*
 * Prepares archives for a game run and drives the game to a known point. An archive is never
 * patched in place: it is packed again from the staged sample files, with the caller's entries
 * taking the place of files of the same name. The run helpers build on each other, from starting
 * the program through the menu to a playing level. They report trouble through fatal assertions,
 * which leave only the function they stand in, so a helper that goes on after calling another
 * wraps that call.
 */
#include "tests/game/world_fixture.h"

#include "core/program_key.h"
#include "game/world/hidden_objects_world.h"
#include "present/strings_manager.h"
#include "tests/support/log_capture.h"
#include "tools/file_writers/element_record_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace
{
// The archive made again from the sample's staged files with the entries added or replaced.
void RebuildArchive(const CGameDriver& driver, const std::string& stageName, const std::string& archive,
                    const std::vector<PakInput>& entries)
{
    const fs::path stage = fs::path(TEST_BINARY_DIR) / "sample_stage" / stageName;
    std::vector<PakInput> all;
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(stage))
    {
        if (!file.is_regular_file())
            continue;
        PakInput input;
        // The generic form has forward slashes on every platform, as entry names do, so the
        // comparison below can match.
        input.name = fs::relative(file.path(), stage).generic_string();
        // A staged file with a caller's name is left out, so the archive does not hold that name
        // twice.
        if (std::any_of(entries.begin(), entries.end(),
                        [&](const PakInput& e) { return e.name == input.name; }))
            continue;
        ReadFileBytes(file.path().string(), input.data);
        // Staged settings are scrambled before packing. The caller's entries are appended as they
        // are, so an .ini among them must already be in the form the archive needs.
        if (file.path().extension() == ".ini")
            input.data = ScrambleSettings(input.data, PROGRAM_KEY);
        all.push_back(input);
    }
    all.insert(all.end(), entries.begin(), entries.end());
    WriteFileBytes(driver.Folder() + "/Data_full_Win32/" + archive, BuildPak(all, PROGRAM_KEY));
}
} // namespace

void AddExternalEntries(const CGameDriver& driver, const std::vector<PakInput>& entries)
{
    RebuildArchive(driver, "external", "Vantermoorlock_external_Win32.pak", entries);
}

void ReplaceMainEntries(const CGameDriver& driver, const std::vector<PakInput>& entries)
{
    RebuildArchive(driver, "main", "Vantermoorlock_full_Win32.pak", entries);
}

PakInput RawEntry(const std::string& name, const std::string& body)
{
    return {"_raw.full.Win32/" + name, BuildRawFileHeader("Vantermoorlock") + body};
}

bool LoggedLine(const std::u16string& line)
{
    // The whole line has to be equal; a part of a logged line does not count.
    for (const LogCapture::Line& logged : LogCapture::Lines())
        if (logged.m_szLine == line)
            return true;
    return false;
}

void SelectNewGame(CGameDriver& driver)
{
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            world->OnMenuAction(MENU_ACTION_NEW_GAME);
            // A failed assertion here leaves the lambda only; the failure stays recorded for a
            // caller that checks for it.
            ASSERT_EQ(world->SelectLevel(0), RESULT_OK);
        });
}

void BeginNewGame(CGameDriver& driver)
{
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.RunToMainMenu());
    SelectNewGame(driver);
}

void SwitchLanguage(CGameDriver& driver, uint32_t language)
{
    driver.Do([language](CHiddenObjectsWorld* world) { world->RequestLanguage(language); });
    // The change state is awaited first, so the main menu reached next is the one that follows the
    // switch.
    ASSERT_TRUE(driver.RunUntil(GAME_STATE_CHANGE_LANGUAGE, 10));
    ASSERT_TRUE(driver.RunToMainMenu());
}

void StartInLanguage(CGameDriver& driver, uint32_t language)
{
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.RunToMainMenu());
    uint32_t shown = 0;
    driver.Do([&shown](CHiddenObjectsWorld* world) { shown = world->m_pStringsManager->m_nLanguage; });
    if (shown != language)
    {
        // Without this wrapper a failed switch would be recorded, but the function would go on to
        // wait for the fades.
        ASSERT_NO_FATAL_FAILURE(SwitchLanguage(driver, language));
    }
    ASSERT_TRUE(driver.RunUntilFaded(100));
}

void StartFirstLevel(CGameDriver& driver, int framesAfter)
{
    ASSERT_NO_FATAL_FAILURE(BeginNewGame(driver));
    ASSERT_TRUE(driver.RunToPlaying(300));
    ASSERT_TRUE(driver.RunUntilFaded(100));
    ASSERT_TRUE(driver.RunFrames(framesAfter));
}
