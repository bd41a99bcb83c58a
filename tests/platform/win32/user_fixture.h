#pragma once
// Windows of a recording class, and synthetic SDL input aimed at them.
#include "platform/win32/sdl_window.h"
#include "platform/win32/windows.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

struct CRecorded
{
    HWND m_hWnd;
    UINT m_nMessage;
    WPARAM m_wParam;
    LPARAM m_lParam;
};

class CUserFixture : public ::testing::Test
{
public:
    // Every message the class's procedure sees, before DefWindowProcW.
    static std::vector<CRecorded>& Seen();
    static LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static const char16_t* ClassName();

protected:
    void SetUp() override;
    void TearDown() override;

    HWND Make(DWORD style = WS_POPUP | WS_VISIBLE, int width = 320, int height = 200, int x = 0, int y = 0);
    // Takes every queued message (without dispatching).
    std::vector<MSG> Drain();
    std::vector<CRecorded> SeenOf(UINT message) const;
    uint32_t SdlId(HWND window) const { return SDL_GetWindowID(SdlWindowFromHandle(window)); }

    void PushKey(HWND window, SDL_Scancode scancode, SDL_Keycode sym, bool down, Uint16 mod = KMOD_NUM,
                 bool repeat = false);
    void PushText(HWND window, const char* utf8);
    void PushWindowEvent(HWND window, Uint8 event, int data1 = 0, int data2 = 0);

    std::vector<HWND> m_listMade;
};
