/*
 * Gives each test its own world: the constructor points XDG_DATA_HOME at a fresh folder and
 * switches credentials to memory before it asks the world for its data folder, and the destructor
 * undoes both settings. The path helpers rebuild the file names under that folder, so a test can
 * plant, read or inspect saved files without going through the world.
 */
#include "tests/game/save_world.h"

#include "platform/secret/credentials.h"
#include "tools/file_writers/pak_writer.h"

#include <cstdlib>
#include <sys/stat.h>

SaveWorldTest::SaveWorldTest() : m_pData(nullptr), m_bHadDataHome(false)
{
    if (const char* old = std::getenv("XDG_DATA_HOME"))
    {
        // Copied at once, since the setenv below may invalidate the pointer that getenv gave.
        m_oldDataHome = old;
        m_bHadDataHome = true;
    }
    setenv("XDG_DATA_HOME", m_home.Path().c_str(), 1);
    SetCredentialsMemoryOnly(true);
    // The desktop row, as the application frame chooses it.
    m_world.m_nPlatform = 0;
    const std::u16string dataFolder = m_data.WideFile("");
    m_world.GetDataFolder(u"Pinewood", dataFolder.c_str());
    m_pData = m_world.GameData();
}

SaveWorldTest::~SaveWorldTest()
{
    SetCredentialsMemoryOnly(false);
    if (m_bHadDataHome)
        setenv("XDG_DATA_HOME", m_oldDataHome.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

std::string SaveWorldTest::SavePath(const std::string& name) const
{
    return m_home.Path() + "/Kiv Adventure/Pinewood/Pinewood.v2." + name;
}

std::string SaveWorldTest::OlderPath(const std::string& name) const
{
    return m_home.Path() + "/Kiv Adventure/Pinewood/Pinewood." + name;
}

std::string SaveWorldTest::ReadSave(const std::string& name) const
{
    std::string bytes;
    return ReadFileBytes(SavePath(name), bytes) ? bytes : "<none>";
}

void SaveWorldTest::WriteSave(const std::string& name, const std::string& bytes) const
{
    const std::string folder = m_home.Path() + "/Kiv Adventure";
    // The results are ignored because the folders may already exist; a real failure shows in the
    // write below.
    mkdir(folder.c_str(), 0700);
    mkdir((folder + "/Pinewood").c_str(), 0700);
    ASSERT_TRUE(WriteFileBytes(SavePath(name), bytes));
}

unsigned SaveWorldTest::SaveMode(const std::string& name) const
{
    struct stat info = {};
    if (stat(SavePath(name).c_str(), &info) != 0)
        return 0;
    // Drops the file type bits, so a regular file compares directly with a value such as 0600.
    return info.st_mode & 07777;
}
