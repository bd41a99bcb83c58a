// Entry point of the game.
#include "app/startup.h"
#include "core/log.h"
#include "core/module_registry.h"
#include "core/text.h"
#include "platform/win32/utf16.h"
#include "platform/win32/windows.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
constexpr int EXIT_FAILURE_CODE = -1;

// The program works in its own folder, where its data folder lies, from whatever folder it is started
// (as from its shortcut).
void UseProgramFolder()
{
    WCHAR path[4096];
    const DWORD length = GetModuleFileNameW(nullptr, path, sizeof path / sizeof path[0]);
    if (length == 0 || length >= sizeof path / sizeof path[0] || CutAtLastChar(path, u'\\') == nullptr)
        return;
    SetCurrentDirectoryW(path[0] != 0 ? path : u"\\");
}
} // namespace

int main(int argc, char** argv)
{
    if (GetSystemMetrics(SM_CMONITORS) == 0)
    {
        std::fputs(
            "vantermoorlock: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset or "
            "cannot be reached)\n",
            stderr);
        return EXIT_FAILURE_CODE;
    }
    // Signals to end the program close its window, so that the normal shut-down runs.
    InstallCloseSignals();
    UseProgramFolder();
    // VANTERMOORLOCK_LOG=1 writes every line of the log, not only the few that are always on.
    const char* everything = std::getenv("VANTERMOORLOCK_LOG");
    SetLogEverything(everything != nullptr && std::strcmp(everything, "1") == 0);

    // The command line as the entry point sees it: the arguments after the program's name.
    std::string line;
    for (int i = 1; i < argc; ++i)
    {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    std::u16string commandLine = Utf8ToUtf16(line.c_str());

    const ModuleRegistration registrations[] = {
#ifdef HAVE_RENDER_D3D8
        RegisterRendererDX81,
#endif
#ifdef HAVE_RENDER_GL
        RegisterRendererOpenGL,
#endif
        RegisterAudioDX81,
        RegisterNetworkOS,
    };
    AppHooks hooks = {};
    hooks.m_pRegistrations = registrations;
    hooks.m_nRegistrationCount = sizeof registrations / sizeof registrations[0];
    return RunApplication(nullptr, nullptr, commandLine.data(), SW_SHOWDEFAULT, hooks);
}
