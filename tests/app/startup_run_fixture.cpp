/*
 * Runs the whole program inside the test process and collects what it shows, logs and draws. SetUp
 * moves into a temporary folder with a copy of the sample data and installs the hooks, Run passes
 * the fixture's modules and settings to RunApplication, and TearDown removes the hooks and returns
 * to the old folder. The hooks get no pointer to the fixture, so they write to globals, which keep
 * their values after the run until the next SetUp clears them.
 */
#include "tests/app/startup_run_fixture.h"

#include "core/log.h"
#include "core/module_registry.h"
#include "core/world.h"
#include "platform/win32/windows.h"
#include "tools/engine3d_recording/engine_recording.h"

#include <filesystem>
#include <unistd.h>

std::vector<ShownBox> g_boxes;
std::vector<LoggedLine> g_lines;
int g_frames = 0;
size_t g_beginFrames = 0;
int g_closeAfter = 3;

namespace
{
// The recording engine under the id that the start chooses by default.
const ModuleDescriptor kRecordingAsDefault = {2, u"REC", u"Recording", 1, 0};

// Copies both strings, so the entry doesn't depend on the caller's buffers.
void RecordBox(LPCWSTR caption, LPCWSTR text, UINT type)
{
    g_boxes.push_back({caption, text, type});
}

void RecordLine(const WCHAR*, uint8_t enabled, const WCHAR* line)
{
    g_lines.push_back({enabled, line});
}

void DrainQueue()
{
    // The null window takes messages for all windows of this thread, and WM_QUIT as well.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    {
    }
}
} // namespace

ResultCode RegisterRecordingRenderer(CWorld* world)
{
    return RegisterModule(world, MODULE_3D, &kRecordingAsDefault, Create3DEngineRecording,
                          Destroy3DEngineRecording);
}

void CloseAfterFrames(CWorld* world, HWND window)
{
    ++g_frames;
    // The cast gives null for another engine, and the count then stays as it was. The log's total
    // is stored, not added up, so it can still be read after the run.
    if (auto* engine = dynamic_cast<C3DEngineRecording*>(world->m_p3DEngine))
        g_beginFrames = engine->m_Log.Count(C3DRecordKind::BeginFrame);
    // Equality posts the message once: with 3, on the third frame. A value of 0 or less posts
    // none, since the count is already 1 here.
    if (g_frames == g_closeAfter)
        PostMessageW(window, WM_CLOSE, 0, 0);
}

void StartupRunTest::SetUp()
{
    namespace fs = std::filesystem;
    fs::copy(fs::path(TEST_BINARY_DIR) / "game" / "Data_full_Win32",
             fs::path(m_dir.Path()) / "Data_full_Win32", fs::copy_options::recursive);
    m_oldFolder = fs::current_path().string();
    fs::current_path(m_dir.Path());
    g_boxes.clear();
    g_lines.clear();
    g_frames = 0;
    g_beginFrames = 0;
    // Reset for each test, because a test may change it before Run.
    g_closeAfter = 3;
    m_registrations = {RegisterRecordingRenderer, RegisterAudioDX81, RegisterNetworkOS};
    m_observer = CloseAfterFrames;
    SetMessageBoxHook(RecordBox);
    SetLogObserver(RecordLine);
    // A quit request left by an earlier failed run would end this one at once.
    DrainQueue();
}

void StartupRunTest::TearDown()
{
    SetLogObserver(nullptr);
    SetMessageBoxHook(nullptr);
    SetDialogDriver(nullptr);
    SetScreenSizeOverride(0, 0);
    DrainQueue();
    // Leaves the temporary folder before m_dir is destroyed, which happens after TearDown.
    std::filesystem::current_path(m_oldFolder);
}

int StartupRunTest::Run()
{
    AppHooks hooks = {};
    hooks.m_pRegistrations = m_registrations.data();
    hooks.m_nRegistrationCount = static_cast<uint32_t>(m_registrations.size());
    // Without settings the pointer stays null and the size 0. The pointers refer to the fixture's
    // own strings, which outlive the call.
    if (!m_engineSettings.empty())
    {
        hooks.m_pEngineSettings = m_engineSettings.data();
        hooks.m_nEngineSettingsSize = static_cast<uint32_t>(m_engineSettings.size());
    }
    if (!m_gameSettings.empty())
    {
        hooks.m_pGameSettings = m_gameSettings.data();
        hooks.m_nGameSettingsSize = static_cast<uint32_t>(m_gameSettings.size());
    }
    hooks.m_pfnFrameObserver = m_observer;
    // A command line skips the look for a running instance (other test processes may hold one).
    std::u16string commandLine = u"test";
    return RunApplication(nullptr, nullptr, commandLine.data(), SW_SHOW, hooks);
}

std::vector<std::u16string> StartupRunTest::Lines() const
{
    std::vector<std::u16string> lines;
    for (const LoggedLine& line : g_lines)
        lines.push_back(line.m_szLine);
    return lines;
}

// Matches a whole line exactly, not a part of it.
bool StartupRunTest::Logged(const std::u16string& line) const
{
    for (const LoggedLine& logged : g_lines)
        if (logged.m_szLine == line)
            return true;
    return false;
}
