// Plays the game when a saved game cannot be continued: a window in full screen, then a message box
// shown as the game shows it, with the window as its owner ("owned") or with none ("unowned"), or a
// dialog owned by the window whose one button fills it ("dialog"). Exit code: the box's or the
// dialog's answer; 100 when the window could not be made or put in full screen.
#include "platform/win32/dialog.h"
#include "platform/win32/full_screen.h"
#include "platform/win32/sdl_window.h"
#include "platform/win32/windows.h"

#include <SDL2/SDL.h>

#include <cstring>

namespace
{
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr WORD kDialogId = 1;

const DialogControlTemplate kButton[] = {
    {DIALOG_CONTROL_BUTTON, IDOK, u"OK", 0, 0, 120, 40, BS_DEFPUSHBUTTON | WS_TABSTOP}};
const DialogTemplate kDialog = {
    u"Owned", u"Sans", 8, DS_CENTER | DS_MODALFRAME | WS_POPUP | WS_CAPTION, 0, 0, 120, 40, kButton, 1};

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK)
        EndDialog(dialog, IDOK);
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

void Pump()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Whether the SDL window covers the desktop, its picture painted.
bool CoversDesktop(SDL_Window* window)
{
    SDL_DisplayMode desktop = {};
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window), &desktop) != 0 || width != desktop.w ||
        height != desktop.h)
        return false;
    if (SDL_Surface* surface = SDL_GetWindowSurface(window))
    {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x20, 0x40, 0x80));
        SDL_UpdateWindowSurface(window);
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 101;
    const bool owned = std::strcmp(argv[1], "owned") == 0;
    const bool dialog = std::strcmp(argv[1], "dialog") == 0;
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = u"MessageBoxOwner";
    if (RegisterClassW(&windowClass) == 0)
        return 100;
    const HWND window = CreateWindowExW(0, u"MessageBoxOwner", u"Owner", WS_POPUP | WS_VISIBLE, 0, 0, kWidth,
                                        kHeight, nullptr, nullptr, nullptr, nullptr);
    if (window == nullptr || !EnterScaledFullScreen(window, kWidth, kHeight))
        return 100;
    // Until the window system shows it over the whole screen.
    int frames = 0;
    for (; frames < 500 && !CoversDesktop(SdlWindowFromHandle(window)); ++frames)
    {
        Pump();
        Sleep(10);
    }
    if (frames == 500)
        return 100;
    for (int i = 0; i < 20; ++i, Sleep(10))
        Pump();
    if (dialog)
        return RegisterDialogTemplate(kDialogId, &kDialog)
                   ? static_cast<int>(
                         DialogBoxParamW(nullptr, MAKEINTRESOURCEW(kDialogId), window, DialogProc, 0))
                   : 100;
    return MessageBoxW(owned ? window : nullptr, u"The saved game \"profile_1.sav\" cannot be continued.",
                       u"Hidden Objects", MB_OK | MB_ICONEXCLAMATION);
}
