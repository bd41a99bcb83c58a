/*
 * Prepares a game world for widget tests. The constructor supplies the built-in settings and a
 * fixed 1024 x 768 screen; an open call then attaches an archive and a data folder, either the
 * sample's or ones written from the test's own entries. Both ways end in Open, and the draws can
 * afterwards be read from the engine's log.
 */
#include "tests/game/widgets/widget_world.h"

#include "app/builtin_settings.h"
#include "core/program_key.h"
#include "platform/win32/utf16.h"

CWidgetWorld::CWidgetWorld() : m_Settings(BUILTIN_GAME_SETTINGS, BUILTIN_GAME_SETTINGS_SIZE, PROGRAM_KEY)
{
    Private()->m_pParamPath = &m_Settings;
    Private()->m_nVirtualWidth = 1024;
    Private()->m_nVirtualHeight = 768;
    Private()->m_dTimerFactor = 1.0;
    m_nPlatform = 0;
}

std::string SampleDataFolder()
{
    return std::string(TEST_BINARY_DIR) + "/game/Data_full_Win32/";
}

bool CWidgetWorld::Open(const std::u16string& archive, const std::u16string& dataFolder)
{
    // The storage is set only after the parameters were accepted; on failure it stays as it was.
    if (Failed(SetParameters(nullptr, &m_Settings, nullptr, archive.c_str(), 0, FindPackerEntry, nullptr)))
        return false;
    SetStorage(0x2422, u"Kiv Adventure", u"Vantermoorlock", dataFolder.c_str(), 0);
    return true;
}

bool CWidgetWorld::OpenSample()
{
    return Open(Utf8ToUtf16((SampleDataFolder() + "Vantermoorlock_full_Win32.pak").c_str()),
                Utf8ToUtf16(SampleDataFolder().c_str()));
}

bool CWidgetWorld::OpenFixture(const std::vector<PakInput>& entries, const std::vector<WidgetPicture>& files)
{
    // Archive and loose files are written first, so they exist when Open receives their paths.
    Dir().Write("main.pak", BuildPak(entries, PROGRAM_KEY));
    for (const WidgetPicture& file : files)
        Dir().Write("data/" + file.name, file.bytes);
    return Open(Dir().WideFile("main.pak"), Utf8ToUtf16((Dir().Path() + "/data/").c_str()));
}

std::vector<C3DRecordEvent> CWidgetWorld::Draws() const
{
    // The cast only serves to reach Engine() from a const method; the log is not changed.
    return const_cast<CWidgetWorld*>(this)->Engine()->m_Log.OfKind(C3DRecordKind::DrawSubset);
}

void CWidgetWorld::ClearLog()
{
    Engine()->m_Log.Clear();
}
