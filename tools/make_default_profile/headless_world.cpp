/*
 * Brings the game's world up step by step: settings readers, names built from APP_NAME, the world,
 * its parameters, the renderer, the options and last the load itself. Later steps use members that
 * earlier ones filled, and a failed step leaves what exists so far to the destructor. Logged lines
 * go to one list shared by the whole process, so two of these objects must not be alive together.
 */
#include "tools/make_default_profile/headless_world.h"

#include "app/builtin_settings.h"
#include "core/format_string.h"
#include "core/log.h"
#include "core/module_registry.h"
#include "core/packer.h"
#include "core/param_memory.h"
#include "core/platform_tables.h"
#include "core/program_key.h"
#include "game/world/hidden_objects_world.h"
#include "tools/engine3d_recording/engine_recording.h"

#include <new>

namespace
{
// The recording back end under the renderer id that the program chooses by default.
constexpr uint16_t RENDERER_ID = 2;
// Load passes the same id to ValidPlatform, so the two have to stay equal.
const ModuleDescriptor kRecordingRenderer = {RENDERER_ID, u"REC", u"Recording", 1, 0};
// No audio, input or network module is registered: these ids choose none.
constexpr uint16_t NO_MODULE = 0xFFFF;
constexpr uint32_t RUNNING_PLATFORM = 0;
constexpr uint16_t WIDTH = 1024;
constexpr uint16_t HEIGHT = 768;
constexpr uint8_t COLOR_DEPTH = 32;
constexpr uint32_t ROTATION = 1;

// The observer is a plain function without a context argument, so the list can't be a member. It
// is built on first use.
std::vector<std::u16string>& LoggedLines()
{
    static std::vector<std::u16string> lines;
    return lines;
}

void KeepLine(const WCHAR*, uint8_t, const WCHAR* line)
{
    LoggedLines().push_back(line);
}
} // namespace

CHeadlessWorld::CHeadlessWorld()
{
    // Drops the lines of an earlier world before the observer starts to add new ones.
    LoggedLines().clear();
    SetLogObserver(KeepLine);
}

CHeadlessWorld::~CHeadlessWorld()
{
    // The world goes before the readers, whose pointers it was given in SetParameters. The
    // observer is removed last, so lines logged during the unload are still kept. This also runs
    // after a Load that stopped halfway.
    if (m_pWorld != nullptr)
    {
        m_pWorld->Unload();
        delete m_pWorld;
    }
    delete m_pEngineReader;
    delete m_pGameReader;
    SetLogObserver(nullptr);
}

const std::vector<std::u16string>& CHeadlessWorld::Lines() const
{
    return LoggedLines();
}

// Call it once per object: a second call would overwrite the pointers that the destructor frees.
bool CHeadlessWorld::Load()
{
    m_pEngineReader =
        new (std::nothrow) CParamMemory(BUILTIN_ENGINE_SETTINGS, BUILTIN_ENGINE_SETTINGS_SIZE, PROGRAM_KEY);
    m_pGameReader =
        new (std::nothrow) CParamMemory(BUILTIN_GAME_SETTINGS, BUILTIN_GAME_SETTINGS_SIZE, PROGRAM_KEY);
    if (m_pEngineReader == nullptr || m_pGameReader == nullptr)
        return false;
    m_pGameReader->GetString(u"PATH", u"APP_NAME", u"", m_szAppName, WORLD_NAME_SIZE);
    // The log name, the archive path and the options are all built on this name, so nothing can go
    // on without it. The name "Demo" would give "Demo.log".
    if (m_szAppName[0] == 0)
        return false;
    FormatStringN(m_szLogPath, MAX_PATH, u"%s.log", m_szAppName);

    m_pWorld = CreateWorld();
    if (m_pWorld == nullptr || m_pWorld->m_pPrivate == nullptr)
        return false;
    m_pWorld->m_bCharsetFont = 1;
    m_pWorld->m_nPlatform = RUNNING_PLATFORM;
    FormatStringN(m_szArchivePath, MAX_PATH, u"%s%s_full_%s.pak", DEFAULT_DATA_FOLDER, m_szAppName,
                  PlatformTable[RUNNING_PLATFORM].m_szName);
    // The chain stops at the first failure. The renderer is registered before ValidPlatform is
    // asked for its id.
    if (Failed(m_pWorld->SetParameters(m_pEngineReader, m_pGameReader, nullptr, m_szArchivePath, 0,
                                       FindPackerEntry, m_szLogPath)) ||
        Failed(RegisterModule(m_pWorld, MODULE_3D, &kRecordingRenderer, Create3DEngineRecording,
                              Destroy3DEngineRecording)) ||
        Failed(ValidPlatform(RENDERER_ID, NO_MODULE, NO_MODULE, NO_MODULE, m_pWorld->m_pPrivate)))
        return false;
    // The options of a fresh save folder: the storage rules and the folder names, nothing chosen yet.
    m_pWorld->LoadOptions(m_szAppName, DEFAULT_DATA_FOLDER);
    return !Failed(m_pWorld->Load(nullptr, WIDTH, HEIGHT, COLOR_DEPTH, 0, 0, 0, ROTATION, DEFAULT_DATA_FOLDER,
                                  WORLD_NO_VIRTUAL_SIZE, WORLD_NO_VIRTUAL_SIZE));
}
