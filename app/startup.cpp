/*
 * Carries one run of the game from the single-instance check to the exit code. RunApplication
 * builds a CApplication on the stack and calls Run, which works through fixed steps: settings
 * readers, application name, world, main archive, modules, display choice, window, frame loop and
 * shut-down. Each step uses what earlier ones left in the members, so their order matters. A step
 * that fails before the frame loop shows a box and leaves through Fail, which undoes what has been
 * built by then. OnWindowTitleEvent stands apart: the world calls it back, and it finds its world
 * through a window property.
 */
#include "app/startup.h"

#include "app/builtin_settings.h"
#include "app/main_window.h"
#include "app/select_platform.h"
#include "core/format_string.h"
#include "core/log.h"
#include "core/managed_world_window.h"
#include "core/module_registry.h"
#include "core/param_memory.h"
#include "core/platform_tables.h"
#include "core/program_key.h"
#include "core/text.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/windows.h"

#include <new>

namespace
{
constexpr int VERSION_MAJOR = 2;
constexpr int VERSION_MINOR = 61;
constexpr uint32_t WORLD_EVENT_TITLE = 21;
// Index into PlatformTable. The world's platform and the platform part of the archive's file name
// both come from it, so the two agree.
constexpr uint32_t RUNNING_PLATFORM = 0;
constexpr uint32_t PRELOAD_VALUE = 8;
constexpr WORD ICON_RESOURCE = 131;
constexpr float SCREEN_HEIGHT_SHARE = 0.8f;
constexpr int EXIT_FAILURE_CODE = -1;

const WCHAR* const kLoadError = u"An error occurred while loading.\n\nThe application will now exit.";

void ShowErrorBox(const WCHAR* errorText)
{
    WCHAR title[64];
    // The minor number is padded to three digits: 2 and 61 give "Error (v2,061)".
    FormatStringN(title, 64, u"Error (v%d,%03d)", VERSION_MAJOR, VERSION_MINOR);
    WCHAR text[MAX_PATH * 2];
    StringCopyW(text, MAX_PATH * 2, kLoadError);
    // The detail is optional. Null or an empty text leaves just the general message; otherwise the
    // detail follows as a paragraph of its own in brackets.
    if (errorText != nullptr && errorText[0] != 0)
    {
        StringAppendW(text, MAX_PATH * 2, u"\n\n(");
        StringAppendW(text, MAX_PATH * 2, errorText);
        StringAppendW(text, MAX_PATH * 2, u")");
    }
    MessageBoxW(nullptr, text, title, MB_OK | MB_ICONHAND | MB_SETFOREGROUND);
}

void ShowDataPathWarning()
{
    WCHAR title[64];
    FormatStringN(title, 64, u"Warning (v%d,%03d)", VERSION_MAJOR, VERSION_MINOR);
    MessageBoxW(nullptr, u"The Data path is unreachable.\n\nThe application will now exit.", title,
                MB_OK | MB_ICONEXCLAMATION | MB_SETFOREGROUND);
}

// One run of the program: what the main function keeps from the first to the last line.
class CApplication
{
public:
    // Keeps a reference to the hooks, so the caller's object must outlive the run. No destructor
    // frees the pointers: once the readers exist, each way out of Run has to pass through Fail or
    // the shut-down at its end.
    CApplication(HINSTANCE instance, HINSTANCE previousInstance, LPWSTR commandLine, int showCommand,
                 const AppHooks& hooks)
        : m_Hooks(hooks), m_Record{instance, previousInstance, commandLine, showCommand, nullptr}
    {
    }

    int Run();

private:
    // How far the run had got when a step failed: the readers alone, the world as well, or the
    // window stage, where a quit message is posted too.
    enum class Cleanup
    {
        Readers,
        World,
        WorldAndQuit
    };

    // The clean-up of a failed step; always EXIT_FAILURE_CODE.
    int Fail(Cleanup cleanup);
    void DeleteReaders();
    void DeleteWorld();
    void FillChoice();
    void ApplyPlatformWindowSize();
    void LogValidPlatformFailure();

    const AppHooks& m_Hooks;
    WindowRecord m_Record;
    CParamMemory* m_pEngineReader = nullptr;
    CParamMemory* m_pGameReader = nullptr;
    CHiddenObjectsWorld* m_pWorld = nullptr;
    PlatformChoice m_Choice = {};
    WCHAR m_szAppName[WORLD_NAME_SIZE] = {};
    WCHAR m_szLogPath[MAX_PATH] = {};
    WCHAR m_szArchivePath[MAX_PATH] = {};
    // Set after RegisterClassW succeeds and cleared after the normal shut-down, so that Fail
    // unregisters the class just when this run still holds it.
    bool m_bClassRegistered = false;
};

void CApplication::DeleteReaders()
{
    delete m_pEngineReader;
    m_pEngineReader = nullptr;
    delete m_pGameReader;
    m_pGameReader = nullptr;
}

void CApplication::DeleteWorld()
{
    if (m_pWorld == nullptr)
        return;
    // The world is unloaded while the object is still whole, then deleted. Nulling the pointer
    // afterwards turns a second call into a no-op.
    m_pWorld->Unload();
    delete m_pWorld;
    m_pWorld = nullptr;
    SetMainWindowWorld(nullptr);
}

int CApplication::Fail(Cleanup cleanup)
{
    // Teardown runs against the order of building: window, class, world, readers. Windows does not
    // unregister a class that still has a window, and the world was handed pointers to both
    // readers, so it goes before them.
    if (cleanup != Cleanup::Readers)
    {
        // The window and the class go as well, so that nothing of the run outlives it.
        if (m_Record.m_hWnd != nullptr)
            DestroyMainWindow(&m_Record);
        if (m_bClassRegistered)
            UnregisterClassW(GAME_CLASS_NAME, m_Record.m_hInstance);
        DeleteWorld();
    }
    DeleteReaders();
    if (cleanup == Cleanup::WorldAndQuit)
        PostQuitMessage(0);
    return EXIT_FAILURE_CODE;
}

// Takes the display values from the engine settings, each with a default for a missing key, such
// as 1024 x 768 at 32 bits. The module ids are fixed here and change only if the start dialog
// writes back another choice.
void CApplication::FillChoice()
{
    const CParam& e = *m_pEngineReader;
    m_Choice.m_bAskOnStart = e.GetBool(u"WORLD", u"ASK_ME_ON_START", 0) ? 1 : 0;
    m_Choice.m_n3DId = 2;
    m_Choice.m_nAudioId = 2;
    m_Choice.m_nInputId = 0;
    m_Choice.m_nNetworkId = 1;
    m_Choice.m_nWidth = e.GetUInt16(u"WORLD", u"WIDTH", 1024);
    m_Choice.m_nHeight = e.GetUInt16(u"WORLD", u"HEIGHT", 768);
    m_Choice.m_nColorDepth = e.GetUInt8(u"WORLD", u"COLOR_DEPTH", 32);
    m_Choice.m_bFullscreen = e.GetBool(u"WORLD", u"FULLSCREEN", 1) ? 1 : 0;
    m_Choice.m_bVSync = e.GetBool(u"WORLD", u"V_SYNC_ENABLE", 1) ? 1 : 0;
    m_Choice.m_bResizable = e.GetBool(u"WORLD", u"RESIZABLE", 0) ? 1 : 0;
    m_Choice.m_bForceSettings = 0;
    m_Choice.m_nLockedControls = 0;
    m_Choice.m_nRotation = 1;
}

void CApplication::ApplyPlatformWindowSize()
{
    // Unless the settings are forced, the game's CAMERA section replaces size and fullscreen. The
    // platform's code forms the key: a code of ABC looks up DEFAULT_ABC_WIDTH. The current value
    // is the fallback, so a missing key changes nothing. The index test keeps the table read in
    // bounds.
    if (!m_Choice.m_bForceSettings && m_pWorld->m_nPlatform < PLATFORM_TABLE_SIZE)
    {
        const WCHAR* code = PlatformTable[m_pWorld->m_nPlatform].m_szCode;
        WCHAR key[64];
        FormatStringN(key, 64, u"DEFAULT_%s_WIDTH", code);
        m_Choice.m_nWidth = static_cast<uint16_t>(m_pGameReader->GetInt(u"CAMERA", key, m_Choice.m_nWidth));
        FormatStringN(key, 64, u"DEFAULT_%s_HEIGHT", code);
        m_Choice.m_nHeight = static_cast<uint16_t>(m_pGameReader->GetInt(u"CAMERA", key, m_Choice.m_nHeight));
        FormatStringN(key, 64, u"DEFAULT_%s_FULLSCREEN", code);
        m_Choice.m_bFullscreen = m_pGameReader->GetBool(u"CAMERA", key, m_Choice.m_bFullscreen) ? 1 : 0;
    }
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // Applies to forced sizes too. A height equal to the screen's is kept, and width is not
    // checked by itself. The zero test guards the division below.
    if (m_Choice.m_nHeight > screenHeight && m_Choice.m_nHeight != 0)
    {
        const float ratio = static_cast<float>(m_Choice.m_nWidth) / static_cast<float>(m_Choice.m_nHeight);
        const float height = SCREEN_HEIGHT_SHARE * static_cast<float>(screenHeight);
        // The ratio was taken before this line overwrites the height. For 1600 x 1200 on a screen
        // 1080 high, the height becomes 0.8 * 1080 = 864 and the width 864 * 1.333 = 1152.
        m_Choice.m_nHeight = static_cast<uint16_t>(height);
        m_Choice.m_nWidth = static_cast<uint16_t>(static_cast<float>(m_Choice.m_nHeight) * ratio);
    }
}

// Writes a line for each of the three listed kinds that has a descriptor selected at this moment.
// It reads the world's private data, so it must run before Fail deletes the world.
void CApplication::LogValidPlatformFailure()
{
    const CWorldPrivate* p = m_pWorld->m_pPrivate;
    struct Kind
    {
        uint32_t kind;
        const WCHAR* format;
    };
    const Kind kinds[] = {{MODULE_AUDIO, u"# ValidPlatform AUDIO failed! (\"%s\", \"%s\")\n"},
                          {MODULE_NETWORK, u"# ValidPlatform NETWORK failed! (\"%s\", \"%s\")\n"},
                          {MODULE_3D, u"# ValidPlatform RENDERER failed! (\"%s\", \"%s\")\n"}};
    for (const Kind& kind : kinds)
    {
        const ModuleDescriptor* descriptor = p->m_aSelectedModules[kind.kind].m_pDescriptor;
        if (descriptor != nullptr)
            Log(m_szLogPath, 0, kind.format, DEFAULT_DATA_FOLDER, descriptor->m_szName);
    }
}

int CApplication::Run()
{
    // One instance per user unless a command line is given.
    const bool noCommandLine = m_Record.m_szCommandLine == nullptr || m_Record.m_szCommandLine[0] == 0;
    // Nothing has been allocated yet, so the early return needs no clean-up. The window is looked
    // up by class name alone, whatever its title.
    if (noCommandLine)
    {
        HWND running = FindWindowW(GAME_CLASS_NAME, nullptr);
        if (running != nullptr)
        {
            SetForegroundWindow(running);
            ShowWindow(running, SW_SHOW);
            return EXIT_FAILURE_CODE;
        }
    }

    // The data folder and the readers over the two settings texts.
    const WCHAR* dataFolder = DEFAULT_DATA_FOLDER;
    // Text and size are chosen by the same test on the text pointer, so a size always belongs to
    // its own text. The size given in the hooks is ignored when their text is null.
    const void* engineText =
        m_Hooks.m_pEngineSettings != nullptr ? m_Hooks.m_pEngineSettings : BUILTIN_ENGINE_SETTINGS;
    const uint32_t engineSize =
        m_Hooks.m_pEngineSettings != nullptr ? m_Hooks.m_nEngineSettingsSize : BUILTIN_ENGINE_SETTINGS_SIZE;
    const void* gameText =
        m_Hooks.m_pGameSettings != nullptr ? m_Hooks.m_pGameSettings : BUILTIN_GAME_SETTINGS;
    const uint32_t gameSize =
        m_Hooks.m_pGameSettings != nullptr ? m_Hooks.m_nGameSettingsSize : BUILTIN_GAME_SETTINGS_SIZE;
    // The non-throwing form turns a failed allocation into a null pointer, which the name check
    // below catches.
    m_pEngineReader = new (std::nothrow) CParamMemory(engineText, engineSize, PROGRAM_KEY);
    m_pGameReader = new (std::nothrow) CParamMemory(gameText, gameSize, PROGRAM_KEY);

    // The application name: a missing reader is as unusable as an empty name; a longer name is cut.
    if (m_pEngineReader != nullptr && m_pGameReader != nullptr)
        m_pGameReader->GetString(u"PATH", u"APP_NAME", u"", m_szAppName, WORLD_NAME_SIZE);
    // The buffer starts zeroed, so it is still empty here when a reader is missing and GetString
    // was skipped. No world exists yet, hence the smallest clean-up.
    if (m_szAppName[0] == 0)
    {
        ShowDataPathWarning();
        return Fail(Cleanup::Readers);
    }

    // The log beside the data folder.
    FormatStringN(m_szLogPath, MAX_PATH, u"%s..\\%s.log", dataFolder, m_szAppName);
    // Logging can begin only now, because the log's file name contains the application name.
    Log(m_szLogPath, 0, u"# STARTED...\n");

    // The world, with the title callback and the charset font, on the Win32 platform row.
    m_pWorld = CreateWorld();
    if (m_pWorld == nullptr || m_pWorld->m_pPrivate == nullptr)
    {
        // No detail is passed, since the world or the private part that holds its error text may
        // be missing.
        ShowErrorBox(nullptr);
        return Fail(Cleanup::World);
    }
    SetMainWindowWorld(m_pWorld);
    m_pWorld->m_pfnEventCallback = OnWindowTitleEvent;
    m_pWorld->m_bCharsetFont = 1;
    m_pWorld->m_nPlatform = RUNNING_PLATFORM;

    // The main archive.
    FormatStringN(m_szArchivePath, MAX_PATH, u"%s%s_full_%s.pak", dataFolder, m_szAppName,
                  PlatformTable[RUNNING_PLATFORM].m_szName);
    Log(m_szLogPath, 0, u"# RES__PACKER build : \"%s\"\n", m_szArchivePath);
    if (Failed(m_pWorld->SetParameters(m_pEngineReader, m_pGameReader, nullptr, m_szArchivePath, 0,
                                       FindPackerEntry, m_szLogPath)))
    {
        // The text belongs to the world, so the box has to come before Fail deletes it. The later
        // error boxes that use lastError depend on the same order.
        ShowErrorBox(m_pWorld->m_pPrivate->m_szLastError);
        return Fail(Cleanup::World);
    }

    // The platform modules.
    for (uint32_t i = 0; i < m_Hooks.m_nRegistrationCount; ++i)
        if (m_Hooks.m_pRegistrations[i] != nullptr)
            m_Hooks.m_pRegistrations[i](m_pWorld);

    // The display and module choice, and the start dialog when asked for.
    FillChoice();
    // The dialog comes before ValidPlatform, so that the ids picked there are the ones checked.
    // Any ending other than its first button counts as failed.
    if (m_Choice.m_bAskOnStart && Failed(SelectPlatform(&m_Choice, m_pEngineReader, m_pWorld)))
    {
        ShowErrorBox(nullptr);
        Log(m_szLogPath, 0, u"# SelectPlatform failed! \"%s\"\n", dataFolder);
        return Fail(Cleanup::World);
    }

    // One module of each kind.
    if (Failed(ValidPlatform(m_Choice.m_n3DId, m_Choice.m_nAudioId, m_Choice.m_nInputId,
                             m_Choice.m_nNetworkId, m_pWorld->m_pPrivate)))
    {
        LogValidPlatformFailure();
        ShowErrorBox(nullptr);
        return Fail(Cleanup::World);
    }

    // The game's default window for the platform, then its options; Shift held keeps a window.
    ApplyPlatformWindowSize();
    m_pWorld->PreLoad(PRELOAD_VALUE);
    // The loaded options override just the fullscreen flag, and only when loading succeeds; the
    // size computed above stays.
    if (!Failed(m_pWorld->LoadOptions(m_szAppName, dataFolder)))
        m_Choice.m_bFullscreen = m_pWorld->m_pPrivate->m_bFullscreen;
    // The high bit of GetKeyState means that the key is down. The test comes last, so it overrides
    // both the settings and the loaded options.
    if (GetKeyState(VK_SHIFT) & 0x8000)
        m_Choice.m_bFullscreen = 0;

    // The window class.
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.hInstance = m_Record.m_hInstance;
    windowClass.hIcon = LoadIconW(m_Record.m_hInstance, MAKEINTRESOURCEW(ICON_RESOURCE));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = GAME_CLASS_NAME;
    // Zero means failure. The class must exist before CreateMainWindow can use its name, and
    // failures from here on also post a quit message.
    if (RegisterClassW(&windowClass) == 0)
    {
        ShowErrorBox(nullptr);
        return Fail(Cleanup::WorldAndQuit);
    }
    m_bClassRegistered = true;

    // The window, the world loaded into it, its title, and the window centred and shown.
    const WCHAR* lastError = m_pWorld->m_pPrivate->m_szLastError;
    if (Failed(CreateMainWindow(m_Choice.m_nWidth, m_Choice.m_nHeight, m_Choice.m_bFullscreen,
                                m_Choice.m_bResizable, GAME_CLASS_NAME, m_szAppName, &m_Record)))
    {
        ShowErrorBox(lastError);
        return Fail(Cleanup::WorldAndQuit);
    }
    if (Failed(m_pWorld->Load(m_Record.m_hWnd, m_Choice.m_nWidth, m_Choice.m_nHeight, m_Choice.m_nColorDepth,
                              m_Choice.m_bFullscreen, m_Choice.m_bResizable, m_Choice.m_bVSync,
                              m_Choice.m_nRotation, dataFolder, WORLD_NO_VIRTUAL_SIZE,
                              WORLD_NO_VIRTUAL_SIZE)))
    {
        ShowErrorBox(lastError);
        return Fail(Cleanup::WorldAndQuit);
    }
    WCHAR title[MAX_PATH];
    title[0] = 0;
    m_pWorld->GetTitle(GAME_CLASS_NAME, m_szAppName, title);
    SetWindowTextW(m_Record.m_hWnd, title);
    // Placing comes first and a failure there skips the showing, so the window is not shown before
    // it has been positioned.
    if (Failed(PlaceMainWindow(&m_Record)) || Failed(ShowMainWindow(&m_Record)))
    {
        ShowErrorBox(lastError);
        return Fail(Cleanup::WorldAndQuit);
    }

    // The frame loop.
    InstallMainWindowOperations();
    SetFrameObserver(m_Hooks.m_pfnFrameObserver);
    ResetFrameFailure();
    const ResultCode loop =
        RunFrameLoop(m_pWorld, m_Record.m_hWnd, m_pEngineReader->GetInt(u"WORLD", u"FRAME_TIMER", 0),
                     m_pEngineReader->GetInt(u"WORLD", u"SLEEP_TIMER", 0));
    // The observer belongs to the caller's hooks, so it is taken out again once the loop ends,
    // before the window and the world go.
    SetFrameObserver(nullptr);
    SetMainWindowOperations(nullptr);
    // The world's text of a failing frame outlives the world for the error box.
    WCHAR frameError[MAX_PATH] = {};
    if (Failed(loop))
        StringCopyW(frameError, MAX_PATH, lastError);

    // Shut-down (the timer went with the loop).
    if (Failed(DestroyMainWindow(&m_Record)))
    {
        ShowErrorBox(lastError);
        return Fail(Cleanup::WorldAndQuit);
    }
    // The window is already destroyed, as unregistering its class requires.
    UnregisterClassW(GAME_CLASS_NAME, m_Record.m_hInstance);
    m_bClassRegistered = false;
    DeleteWorld();
    DeleteReaders();
    Log(m_szLogPath, 0, u"# ENDED.\n");
    // A failing frame is an error, reported after the orderly shut-down.
    if (Failed(loop))
    {
        // Uses the copy made before DeleteWorld, because lastError pointed into the world.
        ShowErrorBox(frameError);
        return EXIT_FAILURE_CODE;
    }
    return 0;
}
} // namespace

// Ignores other event codes. A window without the property also gets RESULT_OK and keeps its
// title.
ResultCode OnWindowTitleEvent(uint32_t code, intptr_t value)
{
    if (code != WORLD_EVENT_TITLE)
        return RESULT_OK;
    HWND window = reinterpret_cast<HWND>(value);
    // A window property is an untyped handle, so this cast holds only if a CManagedWorld pointer
    // was stored under that name.
    auto* world = static_cast<CManagedWorld*>(GetPropW(window, MAIN_WINDOW_WORLD_PROPERTY));
    if (world == nullptr)
        return RESULT_OK;
    WCHAR title[MAX_PATH];
    title[0] = 0;
    world->GetTitle(GAME_CLASS_NAME, u"", title);
    SetWindowTextW(window, title);
    return RESULT_OK;
}

int RunApplication(HINSTANCE instance, HINSTANCE previousInstance, LPWSTR commandLine, int showCommand,
                   const AppHooks& hooks)
{
    CApplication application(instance, previousInstance, commandLine, showCommand, hooks);
    return application.Run();
}
