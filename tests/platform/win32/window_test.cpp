/*
 * Checks the window calls of the platform layer: frames, creation, destruction, properties, text,
 * focus, placement and window words. Tests mostly make a window with Make, clear the record, do
 * one thing, and compare the messages in Seen or SeenOf with the state that the calls report.
 * Clearing at the right moment matters, since creation itself records messages that would upset
 * the counts. The last tests look up library entries and place a child in a window that has no SDL
 * window of its own.
 */
#include "tests/platform/win32/user_fixture.h"

#include "platform/win32/user_state.h"
#include "platform/win32/utf16.h"

#include <unistd.h>

namespace
{
const DWORD kFullScreenStyle = 0x96080000;
const DWORD kWindowStyle = 0x06CA0000;
// Added to kWindowStyle to get the resizable variant; not a style to use alone.
const DWORD kResizableExtra = 0x00050000;

class WindowTest : public CUserFixture
{
};

// Keeps the order of arrival and drops other windows' messages, so a whole sequence can be
// compared at once.
std::vector<UINT> MessagesOf(const std::vector<CRecorded>& seen, HWND window)
{
    std::vector<UINT> list;
    for (const CRecorded& entry : seen)
        if (entry.m_hWnd == window)
            list.push_back(entry.m_nMessage);
    return list;
}
} // namespace

// Computes the outer rectangle for a client area at 0,0, then makes a real window there and checks
// that the two agree.
TEST_F(WindowTest, FrameOfEachStyleLiesAroundTheRequestedClientArea)
{
    struct Case
    {
        DWORD style;
        bool framed;
    };
    const Case cases[] = {
        {kFullScreenStyle, false},
        {kWindowStyle, true},
        {kWindowStyle | kResizableExtra, true},
    };
    // Carries the fixed frame from one pass to the next, so kWindowStyle must stand before the
    // resizable case in the table.
    RECT fixedFrame = {};
    for (const Case& c : cases)
    {
        // Goes in as the client area and comes out as the outer rectangle. With a side frame of 4,
        // for example, left would become -4 and right 804.
        RECT outer = {0, 0, 800, 600};
        ASSERT_TRUE(AdjustWindowRect(&outer, c.style, FALSE));
        if (!c.framed)
        {
            EXPECT_EQ(outer.left, 0);
            EXPECT_EQ(outer.top, 0);
            EXPECT_EQ(outer.right, 800);
            EXPECT_EQ(outer.bottom, 600);
        }
        else
        {
            // The caption sits on top of the side frame.
            EXPECT_LT(outer.left, 0);
            // Further out than the left edge, because the top has the caption as well as the
            // frame.
            EXPECT_LT(outer.top, outer.left);
            EXPECT_EQ(outer.right - 800, -outer.left);
            EXPECT_EQ(outer.bottom - 600, -outer.left);
        }
        if (c.style == kWindowStyle)
            fixedFrame = outer;
        if (c.style == (kWindowStyle | kResizableExtra))
        {
            EXPECT_LT(outer.left, fixedFrame.left) << "a sizing frame is thicker than a fixed one";
        }

        // A window made at that outer rectangle has exactly the client area asked for.
        const DWORD visible = c.style | WS_VISIBLE;
        // Position and size both come from the adjusted rectangle. Its left and top are negative
        // for framed styles, which puts the client area's corner at screen 0,0, as ClientToScreen
        // confirms below.
        HWND window =
            Make(visible, outer.right - outer.left, outer.bottom - outer.top, outer.left, outer.top);
        ASSERT_NE(window, nullptr);
        RECT client = {}, onScreen = {};
        ASSERT_TRUE(GetClientRect(window, &client));
        EXPECT_EQ(client.right, 800);
        EXPECT_EQ(client.bottom, 600);
        ASSERT_TRUE(GetWindowRect(window, &onScreen));
        EXPECT_EQ(onScreen.left, outer.left);
        EXPECT_EQ(onScreen.top, outer.top);
        EXPECT_EQ(onScreen.right, outer.right);
        EXPECT_EQ(onScreen.bottom, outer.bottom);
        POINT origin = {0, 0};
        ASSERT_TRUE(ClientToScreen(window, &origin));
        EXPECT_EQ(origin.x, 0);
        EXPECT_EQ(origin.y, 0);
        // Gone before the next case starts; TearDown still has the handle in its list, and its
        // second DestroyWindow has no effect.
        DestroyWindow(window);
    }
}

// The record is read straight after Make with no Drain in between, so these messages must have
// been sent, not posted.
TEST_F(WindowTest, CreationMessagesReachTheProcedureBeforeCreateReturns)
{
    HWND window = Make(WS_POPUP | WS_VISIBLE, 640, 480);
    ASSERT_NE(window, nullptr);
    const std::vector<UINT> order = MessagesOf(Seen(), window);
    const std::vector<UINT> expected = {WM_NCCREATE,   WM_CREATE,   WM_SIZE,    WM_MOVE,
                                        WM_SHOWWINDOW, WM_ACTIVATE, WM_SETFOCUS};
    EXPECT_EQ(order, expected);
    const std::vector<CRecorded> sizes = SeenOf(WM_SIZE);
    // Fatal, because the lines below index the first entry.
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].m_wParam, static_cast<WPARAM>(SIZE_RESTORED));
    // The client size is packed into one value, width in the low word and height in the high one:
    // 640 by 480 is 0x01E00280.
    EXPECT_EQ(LOWORD(sizes[0].m_lParam), 640);
    EXPECT_EQ(HIWORD(sizes[0].m_lParam), 480);
    EXPECT_EQ(GetFocus(), window);
    EXPECT_EQ(GetActiveWindow(), window);

    // A hidden window is made without activation.
    Seen().clear();
    HWND hidden = Make(WS_POPUP, 100, 100);
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(SeenOf(WM_ACTIVATE).empty());
    EXPECT_FALSE(IsWindowVisible(hidden));
    // The first window keeps the activation it got when it was made.
    EXPECT_EQ(GetActiveWindow(), window);
}

namespace
{
// Answering WM_CREATE with -1 tells CreateWindowExW to give up the window and return null.
LRESULT CALLBACK RefusingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
        return -1;
    return DefWindowProcW(window, message, wParam, lParam);
}
} // namespace

TEST_F(WindowTest, CreationFailsForUnknownClassesAndRefusingProcedures)
{
    EXPECT_EQ(
        CreateWindowExW(0, u"NoSuchClass", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
        nullptr);
    WNDCLASSW refusing = {};
    refusing.lpfnWndProc = RefusingProc;
    refusing.lpszClassName = u"RefusingWindow";
    // RegisterClassW returns an atom, and 0 stands for failure.
    ASSERT_NE(RegisterClassW(&refusing), 0);
    EXPECT_EQ(RegisterClassW(&refusing), 0) << "a class registers once";
    // The name is spelled in lower case on purpose: Win32 class names compare without case.
    EXPECT_EQ(CreateWindowExW(0, u"refusingwindow", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                              nullptr),
              nullptr);
    // Frees the name again for the rest of the process; the second call finds nothing left to
    // remove.
    EXPECT_TRUE(UnregisterClassW(u"RefusingWindow", nullptr));
    EXPECT_FALSE(UnregisterClassW(u"RefusingWindow", nullptr));
}

TEST_F(WindowTest, DestroyWindowSendsDestroyAtOnceAndLeavesAnInvalidHandle)
{
    HWND parent = Make();
    ASSERT_NE(parent, nullptr);
    // Made without Make, so TearDown does not know it; it has to go with its parent.
    HWND child = CreateWindowExW(0, ClassName(), u"child", WS_CHILD | WS_VISIBLE, 5, 5, 20, 20, parent,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetParent(child), parent);
    // The timer and the posted message are both still pending when the parent is destroyed, to
    // show that neither outlives it.
    ASSERT_TRUE(SetTimer(parent, 0, 10, nullptr));
    ASSERT_TRUE(PostMessageW(parent, WM_USER, 0, 0));
    // Drops the creation messages of both windows.
    Seen().clear();

    ASSERT_TRUE(DestroyWindow(parent));
    // Sent before DestroyWindow returned, the parent first.
    const std::vector<CRecorded> destroyed = SeenOf(WM_DESTROY);
    // One for the parent and one for the child, although only the parent was passed to
    // DestroyWindow.
    ASSERT_EQ(destroyed.size(), 2u);
    EXPECT_EQ(destroyed[0].m_hWnd, parent);
    EXPECT_EQ(destroyed[1].m_hWnd, child);

    // A stale handle must be refused by each of these calls with its own failure value: FALSE,
    // null or 0. Code that still holds the handle after a window switch can then go on.
    for (HWND gone : {parent, child})
    {
        EXPECT_FALSE(IsWindow(gone));
        EXPECT_FALSE(DestroyWindow(gone));
        EXPECT_FALSE(SetPropW(gone, u"pWorld", gone));
        EXPECT_EQ(GetPropW(gone, u"pWorld"), nullptr);
        RECT rect;
        EXPECT_FALSE(GetWindowRect(gone, &rect));
        EXPECT_FALSE(PostMessageW(gone, WM_USER, 0, 0));
        EXPECT_EQ(SendMessageW(gone, WM_CLOSE, 0, 0), 0);
        EXPECT_EQ(DefWindowProcW(gone, WM_CLOSE, 0, 0), 0);
        EXPECT_FALSE(ShowWindow(gone, SW_SHOW));
        EXPECT_FALSE(IsIconic(gone));
    }
    EXPECT_EQ(GetFocus(), nullptr);
    // Its queued message and timer went with it.
    Sleep(20);
    // The wait of 20 ms is twice the timer's 10 ms, so a timer still alive would have had time to
    // put a message in this list.
    EXPECT_TRUE(Drain().empty());
}

namespace
{
// Destroys its window from inside the procedure, as a window switch does,
// and then goes on to the default processing.
LRESULT CALLBACK SelfDestroyingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The window no longer exists when DefWindowProcW gets it below, which is the case under test.
    if (message == WM_SYSKEYDOWN)
        DestroyWindow(window);
    return DefWindowProcW(window, message, wParam, lParam);
}
} // namespace

TEST_F(WindowTest, DefaultProcessingClosesAndIgnoresWindowsAlreadyGone)
{
    HWND window = Make();
    ASSERT_NE(window, nullptr);
    // The default answer to WM_CLOSE is to destroy the window, so the handle is already invalid
    // when SendMessageW returns.
    EXPECT_EQ(SendMessageW(window, WM_CLOSE, 0, 0), 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(SeenOf(WM_DESTROY).size(), 1u);

    HWND other = Make();
    ASSERT_NE(other, nullptr);
    // The procedure is swapped after creation, so the window is made normally and meets the new
    // procedure with the next message.
    SetWindowLongPtrW(other, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SelfDestroyingProc));
    EXPECT_EQ(SendMessageW(other, WM_SYSKEYDOWN, VK_RETURN, 0x20000001), 0);
    EXPECT_FALSE(IsWindow(other));
}

TEST_F(WindowTest, PropertiesAreKeptByNameUntilRemoved)
{
    HWND window = Make();
    ASSERT_NE(window, nullptr);
    // Only the addresses matter; they are two distinct values to store.
    int world = 0, other = 0;
    EXPECT_EQ(GetPropW(window, u"pWorld"), nullptr);
    ASSERT_TRUE(SetPropW(window, u"pWorld", &world));
    ASSERT_TRUE(SetPropW(window, u"second", &other));
    EXPECT_EQ(GetPropW(window, u"pWorld"), &world);
    EXPECT_EQ(GetPropW(window, u"PWORLD"), &world) << "names compare without case";
    // Setting a name again replaces its value. That is why RemovePropW below gives back the
    // address of other and a second removal gives null.
    ASSERT_TRUE(SetPropW(window, u"pWorld", &other));
    EXPECT_EQ(GetPropW(window, u"pWorld"), &other);
    EXPECT_EQ(RemovePropW(window, u"pWorld"), &other);
    EXPECT_EQ(GetPropW(window, u"pWorld"), nullptr);
    EXPECT_EQ(RemovePropW(window, u"pWorld"), nullptr);
    // Removing one name leaves the rest alone.
    EXPECT_EQ(GetPropW(window, u"second"), &other);
}

TEST_F(WindowTest, TextIsSetAndReadThroughTheProcedure)
{
    HWND window = Make();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(SetWindowTextW(window, u"Kiv Adventure - caf\u00e9"));
    // SetWindowTextW goes through the window procedure, so the message is in the record, and
    // DefWindowProcW then hands the text on to the SDL window.
    EXPECT_EQ(SeenOf(WM_SETTEXT).size(), 1u);
    EXPECT_STREQ(SDL_GetWindowTitle(SdlWindowFromHandle(window)), "Kiv Adventure - caf\u00e9");
    // Counted in UTF-16 units: 3 + 1 + 9 + 3 + 4 = 20. The same title has 21 bytes in UTF-8, where
    // the accented letter takes two.
    EXPECT_EQ(GetWindowTextLengthW(window), 20);
    char16_t buffer[8];
    // The buffer size includes the terminator, so 8 units leave room for 7 of the text.
    EXPECT_EQ(GetWindowTextW(window, buffer, 8), 7);
    EXPECT_EQ(std::u16string(buffer), u"Kiv Adv");
    // Titles are matched without case too.
    EXPECT_EQ(FindWindowW(ClassName(), u"kiv adventure - caf\u00e9"), window);
    EXPECT_EQ(FindWindowW(ClassName(), u"other"), nullptr);
    // A null class name matches windows of any class.
    EXPECT_EQ(FindWindowW(nullptr, u"Kiv Adventure - caf\u00e9"), window);
}

TEST_F(WindowTest, MinimiseAndRestoreReportSizesAndActivation)
{
    HWND window = Make(WS_POPUP | WS_VISIBLE, 400, 300);
    ASSERT_NE(window, nullptr);
    Seen().clear();

    // ShowWindow returns whether the window was visible before, not whether the call worked.
    EXPECT_TRUE(ShowWindow(window, SW_MINIMIZE));
    EXPECT_TRUE(IsIconic(window));
    std::vector<CRecorded> sizes = SeenOf(WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].m_wParam, static_cast<WPARAM>(SIZE_MINIMIZED));
    EXPECT_EQ(sizes[0].m_lParam, 0);
    std::vector<CRecorded> activations = SeenOf(WM_ACTIVATE);
    ASSERT_EQ(activations.size(), 1u);
    // The state is in the low word alone; the high word tells whether the window is minimised.
    EXPECT_EQ(LOWORD(activations[0].m_wParam), WA_INACTIVE);
    EXPECT_EQ(GetFocus(), nullptr);

    // SDL's own report of the same change adds nothing.
    PushWindowEvent(window, SDL_WINDOWEVENT_MINIMIZED);
    // Pulling the queue makes the layer handle the SDL event. The record was not cleared, so a
    // count still at 1 means that the change was not reported twice.
    Drain();
    EXPECT_EQ(SeenOf(WM_SIZE).size(), 1u);

    // Cleared so that the counts below belong to the restore.
    Seen().clear();
    ShowWindow(window, SW_RESTORE);
    EXPECT_FALSE(IsIconic(window));
    sizes = SeenOf(WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].m_wParam, static_cast<WPARAM>(SIZE_RESTORED));
    EXPECT_EQ(LOWORD(sizes[0].m_lParam), 400);
    EXPECT_EQ(HIWORD(sizes[0].m_lParam), 300);
    activations = SeenOf(WM_ACTIVATE);
    ASSERT_EQ(activations.size(), 1u);
    EXPECT_EQ(LOWORD(activations[0].m_wParam), WA_ACTIVE);
    EXPECT_EQ(GetFocus(), window);
}

TEST_F(WindowTest, FocusMovesWithKillAndSetFocusMessages)
{
    HWND first = Make();
    HWND second = Make();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The window made last takes the focus from the one before.
    EXPECT_EQ(GetFocus(), second);
    Seen().clear();

    // SetFocus returns the window that had the focus until then.
    EXPECT_EQ(SetFocus(first), second);
    EXPECT_EQ(GetFocus(), first);
    EXPECT_EQ(GetActiveWindow(), first);
    const std::vector<CRecorded> killed = SeenOf(WM_KILLFOCUS);
    ASSERT_EQ(killed.size(), 1u);
    EXPECT_EQ(killed[0].m_hWnd, second);
    const std::vector<CRecorded> set = SeenOf(WM_SETFOCUS);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].m_hWnd, first);
    // The message names the window that lost the focus.
    EXPECT_EQ(set[0].m_wParam, reinterpret_cast<WPARAM>(second));

    Seen().clear();
    EXPECT_EQ(SetFocus(first), first);
    EXPECT_TRUE(Seen().empty()) << "focusing the focused window sends nothing";
    // Bringing a window to the foreground moves the focus as well.
    EXPECT_TRUE(SetForegroundWindow(second));
    EXPECT_EQ(GetForegroundWindow(), second);
    EXPECT_EQ(GetFocus(), second);
}

TEST_F(WindowTest, SetWindowPosMovesAndResizesTheOuterRectangle)
{
    HWND window = Make(kWindowStyle | WS_VISIBLE, 300, 200, 10, 20);
    ASSERT_NE(window, nullptr);
    Seen().clear();
    // Position and size are those of the outer rectangle: 110 + 500 gives right 610, and 120 + 400
    // gives bottom 520.
    ASSERT_TRUE(SetWindowPos(window, HWND_NOTOPMOST, 110, 120, 500, 400, SWP_SHOWWINDOW));
    RECT rect = {};
    ASSERT_TRUE(GetWindowRect(window, &rect));
    EXPECT_EQ(rect.left, 110);
    EXPECT_EQ(rect.top, 120);
    EXPECT_EQ(rect.right, 610);
    EXPECT_EQ(rect.bottom, 520);
    const std::vector<CRecorded> sizes = SeenOf(WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    RECT client = {};
    GetClientRect(window, &client);
    // WM_SIZE carries the client size, which the frame makes smaller than 500 by 400, so it is
    // compared with GetClientRect.
    EXPECT_EQ(LOWORD(sizes[0].m_lParam), client.right);
    EXPECT_EQ(HIWORD(sizes[0].m_lParam), client.bottom);

    Seen().clear();
    // Same outer size as before at a new place, so WM_MOVE comes without WM_SIZE.
    ASSERT_TRUE(MoveWindow(window, 0, 0, 500, 400, TRUE));
    EXPECT_TRUE(SeenOf(WM_SIZE).empty()) << "a move alone keeps the size";
    EXPECT_EQ(SeenOf(WM_MOVE).size(), 1u);

    RECT desktop = {};
    ASSERT_TRUE(GetWindowRect(GetDesktopWindow(), &desktop));
    EXPECT_EQ(desktop.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(desktop.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_TRUE(IsWindow(GetDesktopWindow()));
    // The desktop counts as a window but cannot be destroyed.
    EXPECT_FALSE(DestroyWindow(GetDesktopWindow()));
}

TEST_F(WindowTest, WindowWordsHoldStyleUserDataAndExtraBytes)
{
    HWND window = Make(kWindowStyle | WS_VISIBLE);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), kWindowStyle | WS_VISIBLE);
    // Setting a word returns its previous value, which is 0 in a new window.
    EXPECT_EQ(SetWindowLongPtrW(window, GWLP_USERDATA, 1234), 0);
    EXPECT_EQ(GetWindowLongPtrW(window, GWLP_USERDATA), 1234);
    // The class asks for 16 extra bytes. A value of 8 bytes at offset 8 fills 8 to 15 and just
    // fits; at 12 it would need bytes up to 19, and at 16 up to 23.
    EXPECT_EQ(SetWindowLongPtrW(window, 8, 77), 0);
    EXPECT_EQ(GetWindowLongPtrW(window, 8), 77);
    EXPECT_EQ(GetWindowLongPtrW(window, 12), 0) << "past the class's extra bytes";
    EXPECT_EQ(SetWindowLongPtrW(window, 16, 5), 0);
    EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(RecordingProc));
}

// Needs no window and so no fixture.
TEST(SystemLibrary, OffersOnlyTheDpiEntry)
{
    HMODULE user32 = LoadLibraryW(u"USER32.DLL");
    ASSERT_NE(user32, nullptr);
    typedef BOOL(WINAPI * DpiAwareFn)();
    const auto entry = reinterpret_cast<DpiAwareFn>(GetProcAddress(user32, "SetProcessDPIAware"));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry());
    // A caller that looks for this entry first must get null.
    EXPECT_EQ(GetProcAddress(user32, "SetProcessDpiAwarenessContext"), nullptr);
    EXPECT_TRUE(FreeLibrary(user32));
    EXPECT_EQ(LoadLibraryW(u"gdi32.dll"), nullptr);
    EXPECT_EQ(LoadLibraryW(nullptr), nullptr);
}

TEST_F(WindowTest, WindowsDrawnByAnotherLayerHostChildControls)
{
    // Placed at 100,100 with an outer size of 300 by 200; the child's expected position below
    // builds on these numbers.
    HWND dialog = CreateLayerWindow(0, ClassName(), u"dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU, 100, 100,
                                    300, 200, nullptr, nullptr, nullptr, nullptr, false);
    ASSERT_NE(dialog, nullptr);
    // Listed by hand because Make was not used, so TearDown removes it if an assertion ends the
    // test early.
    m_listMade.push_back(dialog);
    EXPECT_EQ(SdlWindowFromHandle(dialog), nullptr);
    // For a child window the menu argument carries its id, which is read back through GWLP_ID.
    HWND button = CreateWindowExW(0, ClassName(), u"OK", WS_CHILD | WS_VISIBLE, 10, 20, 80, 24, dialog,
                                  reinterpret_cast<HMENU>(1), nullptr, nullptr);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(GetWindowLongPtrW(button, GWLP_ID), 1);
    RECT rect = {};
    ASSERT_TRUE(GetWindowRect(button, &rect));
    const RECT frame = FrameInsets(WS_POPUP | WS_CAPTION | WS_SYSMENU, 0);
    // A child's place counts from the parent's client area: the parent's corner at 100, then its
    // frame, then the 10 asked for.
    EXPECT_EQ(rect.left, 100 + frame.left + 10);
    EXPECT_EQ(rect.top, 100 + frame.top + 20);
    EXPECT_EQ(rect.right - rect.left, 80);
    EXPECT_EQ(FindWindowW(nullptr, u"OK"), nullptr) << "children are not top-level windows";
    ASSERT_TRUE(DestroyWindow(dialog));
    // The button goes with its parent although it has an SDL-less host.
    EXPECT_FALSE(IsWindow(button));
}
