#pragma once
// The Shell subset this program calls: opening a web address in the user's browser.
// Only absolute http and https addresses are opened; the browser is started by xdg-open with the
// address as its one argument, never through a command shell.
#include "platform/win32/user_types.h"
#include "platform/win32/win32_types.h"

#define SEE_MASK_NOCLOSEPROCESS 0x00000040u
#define SEE_MASK_FLAG_NO_UI 0x00000400u

#define ERROR_FILE_NOT_FOUND 2
#define ERROR_NO_ASSOCIATION 1155

struct SHELLEXECUTEINFOW
{
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCWSTR lpVerb;
    LPCWSTR lpFile;
    LPCWSTR lpParameters;
    LPCWSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
    // No process handle is handed out: the layer waits for the launcher itself.
    HANDLE hProcess;
};

// Verb null or "open", no parameters. An address that is not http or https, or that holds spaces or
// control characters, is refused with ERROR_NO_ASSOCIATION; a launcher that cannot be started gives
// ERROR_FILE_NOT_FOUND. TRUE once the launcher runs.
BOOL ShellExecuteExW(SHELLEXECUTEINFOW* info);
