#include "game/online/web_page.h"

#include "platform/shell/shellapi.h"
#include "platform/win32/message_queue.h"

void OpenWebPage(const WCHAR* address, uint8_t quit)
{
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    // The browser's process is not kept: no handle is asked for.
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.hwnd = nullptr;
    info.lpVerb = u"open";
    info.lpFile = address;
    info.nShow = SW_SHOW;
    ShellExecuteExW(&info);
    if (quit != 0)
        PostQuitMessage(0);
}
