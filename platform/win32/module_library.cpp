#include "platform/win32/module_library.h"

#include "platform/win32/user_state.h"

#include <cstring>

namespace
{
// The one library that the program looks into, as a handle of its own.
char g_user32;

// Library names compare without regard to ASCII case, as class names do.
bool IsUser32(LPCWSTR name)
{
    return name != nullptr && (SameClassName(name, u"user32.dll") || SameClassName(name, u"user32"));
}
} // namespace

BOOL SetProcessDPIAware()
{
    // Window sizes are in pixels here already.
    return TRUE;
}

HMODULE LoadLibraryW(LPCWSTR name)
{
    return IsUser32(name) ? reinterpret_cast<HMODULE>(&g_user32) : nullptr;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name)
{
    if (module != reinterpret_cast<HMODULE>(&g_user32) || name == nullptr)
        return nullptr;
    if (std::strcmp(name, "SetProcessDPIAware") == 0)
        // Called back through its own type, BOOL (*)().
        return reinterpret_cast<FARPROC>(&SetProcessDPIAware);
    return nullptr;
}

BOOL FreeLibrary(HMODULE module)
{
    return module == reinterpret_cast<HMODULE>(&g_user32) ? TRUE : FALSE;
}
