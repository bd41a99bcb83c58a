#include "platform/win32/message_box.h"

#include "platform/win32/message_box_gtk.h"
#include "platform/win32/message_box_icon.h"
#include "platform/win32/sdl_video.h"
#include "platform/win32/sdl_window.h"
#include "platform/win32/utf16.h"

#include <SDL2/SDL.h>

#include <cstdio>

namespace
{
MessageBoxHook g_pfnHook = nullptr;
} // namespace

void SetMessageBoxHook(MessageBoxHook hook)
{
    g_pfnHook = hook;
}

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    const LPCWSTR safeText = text != nullptr ? text : u"";
    const LPCWSTR safeCaption = caption != nullptr ? caption : u"Error";
    if (g_pfnHook != nullptr)
    {
        g_pfnHook(safeCaption, safeText, type);
        return IDOK;
    }
    const std::string title = Utf16ToUtf8(safeCaption);
    const std::string body = Utf16ToUtf8(safeText);
    if (IsHeadlessVideo())
    {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), body.c_str());
        return IDOK;
    }
    // SDL's box only where GTK cannot show one: SDL shows it from a process of its own, which neither a
    // close signal nor the program's end reaches.
    if (ShowGtkMessageBox(owner, title, body, type))
        return IDOK;
    if (SDL_ShowSimpleMessageBox(
            ByBoxIcon<Uint32>(type, SDL_MESSAGEBOX_ERROR, SDL_MESSAGEBOX_WARNING, SDL_MESSAGEBOX_INFORMATION),
            title.c_str(), body.c_str(), SdlWindowFromHandle(owner)) != 0)
    {
        // Nobody can see a box: the text goes to the error stream.
        std::fprintf(stderr, "%s: %s\n", title.c_str(), body.c_str());
        return 0;
    }
    return IDOK;
}
