#include "platform/win32/module_library.h"

#include "platform/win32/user_state.h"
#include "platform/win32/utf16.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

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

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size)
{
    if (module != nullptr || buffer == nullptr || size == 0)
        return 0;
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<size_t>(length) >= path.size())
        return 0;
    path.resize(static_cast<size_t>(length));
    std::u16string name = Utf8ToUtf16(path.c_str());
    for (char16_t& c : name)
        if (c == u'/')
            c = u'\\';
    const size_t count = std::min(name.size(), static_cast<size_t>(size) - 1);
    name.copy(buffer, count);
    buffer[count] = 0;
    return count < name.size() ? size : static_cast<DWORD>(count);
}
