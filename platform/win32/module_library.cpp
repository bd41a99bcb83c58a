#include "platform/win32/module_library.h"

#include <cstring>

namespace
{
// The one library that the program looks into, as a handle of its own.
char g_user32;

bool IsUser32(LPCWSTR name)
{
    static const char16_t kName[] = u"user32.dll";
    static const char16_t kShort[] = u"user32";
    auto same = [name](const char16_t* wanted)
    {
        size_t i = 0;
        for (; wanted[i] != 0; ++i)
        {
            char16_t c = name[i];
            if (c >= u'A' && c <= u'Z')
                c = static_cast<char16_t>(c - u'A' + u'a');
            if (c != wanted[i])
                return false;
        }
        return name[i] == 0;
    };
    return name != nullptr && (same(kName) || same(kShort));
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
