/*
 * Opens a web address by checking the request, converting the address to UTF-8 and passing it to
 * xdg-open through a replaceable launcher. Requests are refused before anything is started, and
 * the outcome is reported through the return value, the last error and hInstApp.
 */
#include "platform/shell/shell_launch.h"
#include "platform/shell/shellapi.h"
#include "platform/win32/kernel.h"
#include "platform/win32/utf16.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace
{
ShellLauncher g_launcher = SpawnDetached;

bool IsOpenVerb(LPCWSTR verb)
{
    return verb == nullptr || std::u16string_view(verb) == u"open";
}

bool StartsWithNoCase(const std::u16string& text, const char* prefix)
{
    size_t i = 0;
    for (; prefix[i] != '\0'; ++i)
    {
        if (i >= text.size())
            return false;
        char16_t c = text[i];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != static_cast<char16_t>(prefix[i]))
            return false;
    }
    return true;
}

// An absolute http or https address with a host, no spaces and no control characters.
bool IsWebAddress(LPCWSTR file)
{
    if (file == nullptr)
        return false;
    const std::u16string address(file);
    size_t hostStart = 0;
    if (StartsWithNoCase(address, "http://"))
        hostStart = 7;
    else if (StartsWithNoCase(address, "https://"))
        hostStart = 8;
    else
        return false;
    if (hostStart >= address.size() || address[hostStart] == u'/' || address[hostStart] == u'?' ||
        address[hostStart] == u'#')
        return false;
    // Characters above 0x7F pass, so an address with unescaped accented letters is accepted.
    for (const char16_t c : address)
        if (c <= u' ' || c == 0x7F)
            return false;
    return true;
}
} // namespace

ShellLauncher SetShellLauncher(ShellLauncher launcher)
{
    // The previous launcher is returned so that a test can put it back afterwards.
    const ShellLauncher previous = g_launcher;
    g_launcher = launcher != nullptr ? launcher : SpawnDetached;
    return previous;
}

BOOL ShellExecuteExW(SHELLEXECUTEINFOW* info)
{
    // The size is checked before other fields are touched, since another size would mean another
    // layout.
    if (info == nullptr || info->cbSize != sizeof(SHELLEXECUTEINFOW))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    info->hProcess = nullptr;
    info->hInstApp = nullptr;
    // The verb comparison is case-sensitive, and an empty parameter string counts as none.
    if (!IsOpenVerb(info->lpVerb) || (info->lpParameters != nullptr && info->lpParameters[0] != 0) ||
        !IsWebAddress(info->lpFile))
    {
        SetLastError(ERROR_NO_ASSOCIATION);
        return FALSE;
    }
    const std::string address = Utf16ToUtf8(info->lpFile);
    // The address begins with its scheme, so xdg-open cannot take it for an option. The pointers
    // are valid only during this call; a launcher must not keep them.
    const char* const argv[] = {"xdg-open", address.c_str(), nullptr};
    // Whatever errno value the launcher returns, the caller sees ERROR_FILE_NOT_FOUND and hInstApp
    // stays null.
    if (g_launcher(argv) != 0)
    {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    // Any value above 32 tells success.
    info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(33));
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
