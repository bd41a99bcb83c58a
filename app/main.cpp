// Entry point of the game.
#include "app/startup.h"
#include "core/module_registry.h"
#include "platform/win32/utf16.h"
#include "platform/win32/windows.h"

#include <string>

int main(int argc, char** argv)
{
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
