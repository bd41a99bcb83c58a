#pragma once
// A game world whose per-user data lives in a fresh folder ($XDG_DATA_HOME), with the application
// name "Pinewood", a data folder of its own and the password kept in memory only.
#include "game/world/hidden_objects_world.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

class SaveWorldTest : public ::testing::Test
{
protected:
    SaveWorldTest();
    ~SaveWorldTest() override;

    // Where the world keeps a saved file of that name.
    std::string SavePath(const std::string& name) const;
    // The same file under the older naming.
    std::string OlderPath(const std::string& name) const;
    // The file's bytes, or "<none>" when it does not exist.
    std::string ReadSave(const std::string& name) const;
    void WriteSave(const std::string& name, const std::string& bytes) const;
    // The file's permission bits.
    unsigned SaveMode(const std::string& name) const;

    TempDir m_home;
    TempDir m_data;
    CHiddenObjectsWorld m_world;
    HiddenObjectsGameData* m_pData;

private:
    std::string m_oldDataHome;
    bool m_bHadDataHome;
};
