/*
 * Answers environment queries in UTF-16 from the process's own environment.
 * GetEnvironmentVariableW converts the name, LookUp finds the value, and the result is converted
 * back and measured before the caller's buffer is touched.
 */
#include "platform/win32/environment.h"

#include "platform/win32/kernel.h"
#include "platform/win32/utf16.h"

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace
{
bool IsAbsolute(const char* path)
{
    return path != nullptr && path[0] == '/';
}

// The user's home folder: $HOME, else the password database's entry; empty when neither has one.
std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    // A relative $HOME counts as missing, so the password database is asked instead.
    if (IsAbsolute(home))
        return home;
    if (const passwd* entry = getpwuid(getuid()))
    {
        if (IsAbsolute(entry->pw_dir))
            return entry->pw_dir;
    }
    return std::string();
}

bool LookUp(const std::string& name, std::string* value)
{
    if (name == "APPDATA")
    {
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        if (IsAbsolute(dataHome))
        {
            *value = dataHome;
            return true;
        }
        const std::string home = HomeFolder();
        if (home.empty())
            return false;
        *value = home + "/.local/share";
        return true;
    }
    const char* text = std::getenv(name.c_str());
    if (text == nullptr)
        return false;
    *value = text;
    return true;
}
} // namespace

DWORD GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size)
{
    std::string value;
    if (name == nullptr || name[0] == 0 || !LookUp(Utf16ToUtf8(name), &value))
    {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    const std::u16string wide = Utf8ToUtf16(value.c_str());
    const DWORD length = static_cast<DWORD>(wide.size());
    // The size includes the terminator: a value of 5 units needs 6, and a size of 5 returns 6.
    if (buffer == nullptr || size <= length)
        return length + 1;
    wide.copy(buffer, length);
    buffer[length] = 0;
    // A variable that is set but empty also returns 0; this code tells it from a missing one.
    SetLastError(ERROR_SUCCESS);
    return length;
}
