/*
 * Collects the messages that reach windows of one recording class and puts synthetic SDL events in
 * the queue for them. A test makes windows with Make, pushes input, calls Drain to pull the queue,
 * and reads the record through Seen or SeenOf. The record is static and shared by all tests of the
 * process, so SetUp and TearDown both empty it.
 */
#include "tests/platform/win32/user_fixture.h"

#include "platform/win32/utf16.h"

#include <unistd.h>

#include <cstring>

std::vector<CRecorded>& CUserFixture::Seen()
{
    // Static because RecordingProc has no fixture object to reach; built on first use.
    static std::vector<CRecorded> seen;
    return seen;
}

LRESULT CALLBACK CUserFixture::RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Recorded first, so messages that DefWindowProcW sends in turn stand after the one that
    // caused them.
    Seen().push_back(CRecorded{window, message, wParam, lParam});
    return DefWindowProcW(window, message, wParam, lParam);
}

const char16_t* CUserFixture::ClassName()
{
    // Unique per process: test processes run side by side.
    static const std::u16string name = Utf8ToUtf16(("RecordingWindow-" + std::to_string(getpid())).c_str());
    // The static string owns the characters, so the pointer stays good after the return.
    return name.c_str();
}

void CUserFixture::SetUp()
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.lpszClassName = ClassName();
    windowClass.cbWndExtra = 16;
    RegisterClassW(&windowClass); // once per process; later calls find it registered
    // Drained before the clear, so anything recorded while draining goes too.
    Drain();
    Seen().clear();
}

void CUserFixture::TearDown()
{
    // May hold windows that the test destroyed itself; DestroyWindow then just returns FALSE.
    for (HWND window : m_listMade)
        DestroyWindow(window);
    Drain();
    Seen().clear();
}

HWND CUserFixture::Make(DWORD style, int width, int height, int x, int y)
{
    HWND window = CreateWindowExW(0, ClassName(), u"test", style, x, y, width, height, GetDesktopWindow(),
                                  nullptr, nullptr, nullptr);
    if (window != nullptr)
        m_listMade.push_back(window);
    return window;
}

std::vector<MSG> CUserFixture::Drain()
{
    std::vector<MSG> list;
    MSG msg;
    // A null window and a 0 to 0 range filter nothing out. Posted messages land in the list, not
    // in Seen.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        if (msg.message == WM_QUIT)
            continue;
        list.push_back(msg);
    }
    return list;
}

std::vector<CRecorded> CUserFixture::SeenOf(UINT message) const
{
    std::vector<CRecorded> list;
    for (const CRecorded& entry : Seen())
        if (entry.m_nMessage == message)
            list.push_back(entry);
    return list;
}

void CUserFixture::PushKey(HWND window, SDL_Scancode scancode, SDL_Keycode sym, bool down, Uint16 mod,
                           bool repeat)
{
    SDL_Event event = {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SdlId(window);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    // A failed ASSERT leaves this helper, not the calling test.
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void CUserFixture::PushText(HWND window, const char* utf8)
{
    SDL_Event event = {};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = SdlId(window);
    // Copies at most one byte less than the array holds; the zeroed event supplies the terminator.
    std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void CUserFixture::PushWindowEvent(HWND window, Uint8 kind, int data1, int data2)
{
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SdlId(window);
    event.window.event = kind;
    event.window.data1 = data1;
    event.window.data2 = data2;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}
