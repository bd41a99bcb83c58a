#pragma once
// A managed world with the game's storage (archives for files and textures), a data folder of its own,
// a main and an external archive made from entries, and the locale variables under the test's control.
#include "tests/support/locale_environment.h"
#include "tests/support/log_capture.h"
#include "tests/support/stub_game_world.h"
#include "tests/support/temp_dir.h"
#include "tools/file_writers/pak_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

class CStringsTestWorld : public CStubGameWorld
{
};

class StringsWorldTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the archive with one of the entries (names scrambled with the program's key).
    void OpenMain(const std::vector<PakInput>& entries);
    void OpenExternal(const std::vector<PakInput>& entries);
    // Files under the data folder instead of archives.
    void UseDiskFiles();
    void WriteData(const std::string& name, const std::string& bytes) const;

    TempDir m_dir;
    CStringsTestWorld* m_pWorld = nullptr;
    CWorldPrivate* m_pPrivate = nullptr;
    LogCapture m_log;
    // English by default, whatever the machine's locale.
    LocaleEnvironment m_locale{nullptr, nullptr, nullptr, "en_US.UTF-8"};

private:
    void CloseMain();
};
