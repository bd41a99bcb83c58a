/*
 * Pushes SDL events and checks the window messages, key states and procedure calls they turn into.
 * Each test starts with a visible window at 100, 50 and an empty queue and record, so message
 * counts are exact. Drain takes queued messages without translating them, while Pump also
 * translates and dispatches, which is what makes characters. Messages sent straight to the window
 * procedure, such as activation and cursor messages, are not in those lists and are looked up with
 * SeenOf.
 */
#include "tests/platform/win32/user_fixture.h"

namespace
{
class InputTest : public CUserFixture
{
protected:
    void SetUp() override
    {
        CUserFixture::SetUp();
        // Size comes before position here. The popup has no frame, so its client area starts at
        // 100, 50, and the screen positions expected below are client positions plus that offset.
        m_hWnd = Make(WS_POPUP | WS_VISIBLE, 640, 480, 100, 50);
        ASSERT_NE(m_hWnd, nullptr);
        // Creating the window causes messages of its own; they are dropped so that they don't
        // count in the tests.
        Drain();
        Seen().clear();
    }

    // Takes every queued message, translating and dispatching as the frame loop does.
    std::vector<MSG> Pump()
    {
        std::vector<MSG> list;
        MSG msg;
        // The character made by TranslateMessage is queued, and a later turn of this same loop
        // takes it. The list therefore holds a key-down, its character and then the key-up.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            list.push_back(msg);
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        return list;
    }

    // Keeps the order of the list, so an index into the result counts messages of that one kind.
    static std::vector<MSG> Only(const std::vector<MSG>& list, UINT message)
    {
        std::vector<MSG> out;
        for (const MSG& msg : list)
            if (msg.message == message)
                out.push_back(msg);
        return out;
    }

    // Motion and button events use different members of SDL's event union, so each kind fills its
    // own. Positions are relative to the window and may be negative.
    void PushMouse(Uint32 type, int x, int y, Uint8 button = 0)
    {
        SDL_Event event = {};
        event.type = type;
        if (type == SDL_MOUSEMOTION)
        {
            event.motion.windowID = SdlId(m_hWnd);
            event.motion.x = x;
            event.motion.y = y;
        }
        else
        {
            event.button.windowID = SdlId(m_hWnd);
            event.button.button = button;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = x;
            event.button.y = y;
        }
        // One means queued; zero would mean that an event filter dropped it.
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    HWND m_hWnd = nullptr;
};

// Key data sits in the low 32 bits of lParam, and its top bit marks a release. As an unsigned
// value it can be compared with the KEYDATA masks without sign trouble.
DWORD Data(const MSG& msg)
{
    return static_cast<DWORD>(msg.lParam);
}
} // namespace

TEST_F(InputTest, KeysBecomeKeyMessagesWithVirtualKeyAndKeyData)
{
    struct Case
    {
        SDL_Scancode scancode;
        SDL_Keycode sym;
        Uint16 mod;
        WPARAM vk;
        bool extended;
    };
    // The scan code is the key's place and the symbol is what the layout puts there. The extended
    // flag separates keys that share a virtual key: the arrow and keypad 4 without Num Lock both
    // give VK_LEFT, but only the arrow is extended. The same flag marks the keypad's Enter.
    const Case cases[] = {
        {SDL_SCANCODE_A, SDLK_a, KMOD_NUM, 'A', false},
        {SDL_SCANCODE_Q, SDLK_a, KMOD_NUM, 'A', false}, // the layout's letter
        {SDL_SCANCODE_7, SDLK_7, KMOD_NUM, '7', false},
        {SDL_SCANCODE_F12, SDLK_F12, KMOD_NUM, VK_F12, false},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NUM, VK_LEFT, true},
        {SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_NUM, VK_NUMPAD4, false},
        {SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_NONE, VK_LEFT, false}, // Num Lock off
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, VK_RETURN, true},
        {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, KMOD_NUM, VK_OEM_1, false},
        {SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS, KMOD_NUM, VK_OEM_102, false},
        {SDL_SCANCODE_SLASH, SDLK_EXCLAIM, KMOD_NUM, VK_OEM_8, false},
        {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_NUM, VK_SHIFT, false},
        {SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, KMOD_NUM, VK_CAPITAL, false},
    };
    for (const Case& c : cases)
    {
        PushKey(m_hWnd, c.scancode, c.sym, true, c.mod);
        PushKey(m_hWnd, c.scancode, c.sym, false, c.mod);
        const std::vector<MSG> list = Drain();
        // One press and one release give exactly two messages, as Drain makes no characters.
        ASSERT_EQ(list.size(), 2u) << c.vk;
        EXPECT_EQ(list[0].message, static_cast<UINT>(WM_KEYDOWN));
        EXPECT_EQ(list[0].hwnd, m_hWnd);
        EXPECT_EQ(list[0].wParam, c.vk);
        // A first press has the repeat count 1, some scan code, and none of the Alt,
        // previous-state or release bits.
        EXPECT_EQ(Data(list[0]) & KEYDATA_REPEAT_MASK, 1u);
        EXPECT_NE((Data(list[0]) >> KEYDATA_SCAN_SHIFT) & 0xFF, 0u);
        EXPECT_EQ((Data(list[0]) & KEYDATA_EXTENDED) != 0, c.extended) << c.vk;
        EXPECT_EQ(Data(list[0]) & (KEYDATA_ALT_DOWN | KEYDATA_WAS_DOWN | KEYDATA_RELEASED), 0u);
        EXPECT_EQ(list[1].message, static_cast<UINT>(WM_KEYUP));
        EXPECT_EQ(list[1].wParam, c.vk);
        // A release reports both that the key was down before and that it is going up.
        EXPECT_EQ(Data(list[1]) & (KEYDATA_WAS_DOWN | KEYDATA_RELEASED), KEYDATA_WAS_DOWN | KEYDATA_RELEASED);
    }
    // Caps Lock stayed toggled on after its press.
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
    // The low bit of GetKeyState is the toggle and flips on a press, not on a release. The table
    // pressed Caps Lock once, so this second press turns it off.
    PushKey(m_hWnd, SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, true);
    PushKey(m_hWnd, SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, false);
    Drain();
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
}

TEST_F(InputTest, AutoRepeatSetsThePreviousStateBit)
{
    PushKey(m_hWnd, SDL_SCANCODE_SPACE, SDLK_SPACE, true);
    // The last argument marks the event as an automatic repeat, so of the two key-downs only this
    // one reports that the key was already down.
    PushKey(m_hWnd, SDL_SCANCODE_SPACE, SDLK_SPACE, true, KMOD_NUM, true);
    PushKey(m_hWnd, SDL_SCANCODE_SPACE, SDLK_SPACE, false);
    const std::vector<MSG> list = Drain();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_NE(Data(list[1]) & KEYDATA_WAS_DOWN, 0u);
    EXPECT_EQ(Data(list[0]) & KEYDATA_WAS_DOWN, 0u);
}

TEST_F(InputTest, AltEnterIsASystemKeyWithTheAltBit)
{
    // Enter is released before Alt, so both of its messages fall within the time Alt is held. F10
    // follows alone, as it is a system key even without Alt.
    PushKey(m_hWnd, SDL_SCANCODE_LALT, SDLK_LALT, true);
    PushKey(m_hWnd, SDL_SCANCODE_RETURN, SDLK_RETURN, true);
    PushKey(m_hWnd, SDL_SCANCODE_RETURN, SDLK_RETURN, false);
    PushKey(m_hWnd, SDL_SCANCODE_LALT, SDLK_LALT, false);
    PushKey(m_hWnd, SDL_SCANCODE_F10, SDLK_F10, true);
    PushKey(m_hWnd, SDL_SCANCODE_F10, SDLK_F10, false);
    const std::vector<MSG> list = Pump();
    const std::vector<MSG> downs = Only(list, WM_SYSKEYDOWN);
    // In order of pressing: Alt, Enter, F10.
    ASSERT_EQ(downs.size(), 3u);
    EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>(VK_MENU));
    EXPECT_EQ(downs[1].wParam, static_cast<WPARAM>(VK_RETURN));
    EXPECT_EQ(Data(downs[1]) & KEYDATA_REPEAT_MASK, 1u);
    EXPECT_NE(Data(downs[1]) & KEYDATA_ALT_DOWN, 0u);
    EXPECT_EQ(downs[2].wParam, static_cast<WPARAM>(VK_F10));
    EXPECT_EQ(Data(downs[2]) & KEYDATA_ALT_DOWN, 0u) << "F10 alone has no Alt";
    const std::vector<MSG> ups = Only(list, WM_SYSKEYUP);
    // In order of release: Enter, Alt, F10, so Alt is at index 1.
    ASSERT_EQ(ups.size(), 3u);
    EXPECT_EQ(ups[1].wParam, static_cast<WPARAM>(VK_MENU));
    EXPECT_TRUE(Only(list, WM_KEYDOWN).empty());
    // Alt+Enter translates to a system character, not a WM_CHAR.
    const std::vector<MSG> chars = Only(list, WM_SYSCHAR);
    // Of the three keys only Enter has a character, the carriage return 0x0D.
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0].wParam, 0x0Du);
    EXPECT_TRUE(Only(list, WM_CHAR).empty());
    // A key that is down makes the state negative, so zero or more means Alt is up again.
    EXPECT_GE(GetKeyState(VK_MENU), 0);
}

TEST_F(InputTest, TranslateMessageMakesCharactersFromTextAndControlKeys)
{
    struct Step
    {
        SDL_Scancode scancode;
        SDL_Keycode sym;
        const char* text;
    };
    // Steps with a text get an SDL text event between press and release. For those without one the
    // character has to come from the key itself, and Shift gives none.
    const Step steps[] = {
        {SDL_SCANCODE_A, SDLK_a, "a"},
        {SDL_SCANCODE_E, SDLK_e, "\xC3\xA9"},         // é
        {SDL_SCANCODE_G, SDLK_g, "\xF0\x9F\x98\x80"}, // outside the basic plane: two units
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, nullptr},
        {SDL_SCANCODE_TAB, SDLK_TAB, nullptr},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, nullptr},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, nullptr},
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, nullptr}, // no character
    };
    for (const Step& step : steps)
    {
        PushKey(m_hWnd, step.scancode, step.sym, true);
        if (step.text != nullptr)
            PushText(m_hWnd, step.text);
        PushKey(m_hWnd, step.scancode, step.sym, false);
    }
    // Ctrl+C gives its control code.
    PushKey(m_hWnd, SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
    PushKey(m_hWnd, SDL_SCANCODE_C, SDLK_c, true);
    PushKey(m_hWnd, SDL_SCANCODE_C, SDLK_c, false);
    PushKey(m_hWnd, SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
    const std::vector<MSG> list = Pump();
    std::u16string typed;
    for (const MSG& msg : Only(list, WM_CHAR))
        typed += static_cast<char16_t>(msg.wParam);
    // Nine units in all: one each for the first two letters, two for the character outside the
    // basic plane, four for Backspace, Tab, Enter and Escape, and one for Ctrl+C.
    EXPECT_EQ(typed, u"a\u00e9\U0001F600\x08\x09\x0D\x1B\x03");

    // Each character came right after its key-down, with the key's data.
    for (size_t i = 0; i + 1 < list.size(); ++i)
    {
        // The second unit of a pair follows another WM_CHAR rather than a key-down, so it is not
        // compared here.
        if (list[i + 1].message == WM_CHAR && list[i].message == WM_KEYDOWN)
        {
            EXPECT_EQ(list[i + 1].lParam, list[i].lParam);
        }
    }
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list[0].message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(list[1].message, static_cast<UINT>(WM_CHAR));
    // The procedure saw the characters too.
    EXPECT_EQ(SeenOf(WM_CHAR).size(), typed.size());
}

TEST_F(InputTest, TextWithoutAKeyStillArrivesAndUntranslatedKeysGiveNone)
{
    PushText(m_hWnd, "xy");
    // One text event with two letters becomes two messages, though no key was pressed.
    std::vector<MSG> list = Drain();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].message, static_cast<UINT>(WM_CHAR));
    EXPECT_EQ(list[1].wParam, static_cast<WPARAM>(u'y'));

    PushKey(m_hWnd, SDL_SCANCODE_B, SDLK_b, true);
    // This text belongs to the key-down before it. As Drain never translates that key, the text
    // must not turn up on its own as the "xy" above did.
    PushText(m_hWnd, "b");
    PushKey(m_hWnd, SDL_SCANCODE_B, SDLK_b, false);
    list = Drain();
    EXPECT_TRUE(Only(list, WM_CHAR).empty()) << "without TranslateMessage no character is made";
}

TEST_F(InputTest, KeyStateFollowsTakenMessagesAndAsyncStateTheEvents)
{
    PushKey(m_hWnd, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true);
    MSG msg;
    // Peeking without removing pumps the event but takes nothing.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    // The event has been pumped, so the asynchronous state already shows Shift as down.
    // GetKeyState changes only when the message is taken, so a program sees the keys as they were
    // at the message it is handling.
    EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    // Left Shift sets both the general key and its own side, but not the right one.
    EXPECT_LT(GetKeyState(VK_LSHIFT), 0);
    EXPECT_GE(GetKeyState(VK_RSHIFT), 0);

    PushKey(m_hWnd, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false);
    Drain();
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    EXPECT_GE(GetAsyncKeyState(VK_SHIFT), 0);
}

TEST_F(InputTest, MouseMessagesPackClientPositionsAndButtonFlags)
{
    PushMouse(SDL_MOUSEMOTION, 12, 34);
    PushMouse(SDL_MOUSEBUTTONDOWN, 12, 34, SDL_BUTTON_LEFT);
    PushMouse(SDL_MOUSEBUTTONDOWN, 12, 34, SDL_BUTTON_RIGHT);
    PushMouse(SDL_MOUSEBUTTONUP, 12, 34, SDL_BUTTON_LEFT);
    PushMouse(SDL_MOUSEBUTTONUP, 12, 34, SDL_BUTTON_RIGHT);
    std::vector<MSG> list = Drain();
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].message, static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_EQ(list[0].lParam, MAKELPARAM(12, 34));
    // The button flags show the state after the event: a press includes its own button and a
    // release no longer does. Over the five events that gives none, left, left and right, right,
    // none.
    EXPECT_EQ(list[0].wParam, 0u);
    EXPECT_EQ(list[1].message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(list[1].wParam, static_cast<WPARAM>(MK_LBUTTON));
    EXPECT_EQ(list[2].message, static_cast<UINT>(WM_RBUTTONDOWN));
    EXPECT_EQ(list[2].wParam, static_cast<WPARAM>(MK_LBUTTON | MK_RBUTTON));
    EXPECT_EQ(list[3].message, static_cast<UINT>(WM_LBUTTONUP));
    EXPECT_EQ(list[3].wParam, static_cast<WPARAM>(MK_RBUTTON));
    EXPECT_EQ(list[4].message, static_cast<UINT>(WM_RBUTTONUP));
    EXPECT_EQ(list[4].wParam, 0u);
    // The cursor message is sent for the move and the presses.
    EXPECT_EQ(SeenOf(WM_SETCURSOR).size(), 3u);
    EXPECT_EQ(LOWORD(SeenOf(WM_SETCURSOR)[0].m_lParam), HTCLIENT);
    // The pt member is in screen coordinates: 100 + 12 = 112 and 50 + 34 = 84.
    EXPECT_EQ(list[0].pt.x, 112);
    EXPECT_EQ(list[0].pt.y, 84);

    // While captured, a move left of the window reads as a large unsigned word.
    Seen().clear();
    // The answer is the window that held the capture before, here none.
    EXPECT_EQ(SetCapture(m_hWnd), nullptr);
    EXPECT_EQ(GetCapture(), m_hWnd);
    PushMouse(SDL_MOUSEMOTION, -3, 5);
    list = Drain();
    ASSERT_EQ(list.size(), 1u);
    // A position of -3 in a 16-bit word is 65536 - 3 = 65533. GET_X_LPARAM reads the word as
    // signed and gives -3 back, so code using LOWORD for positions goes wrong left of the window.
    EXPECT_EQ(LOWORD(list[0].lParam), 65533);
    EXPECT_EQ(GET_X_LPARAM(list[0].lParam), -3);
    EXPECT_EQ(HIWORD(list[0].lParam), 5);
    EXPECT_TRUE(SeenOf(WM_SETCURSOR).empty()) << "no cursor message while captured";
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(InputTest, WheelCarriesSignedNotchesInTheHighWord)
{
    const float notches[] = {1.0f, -2.0f};
    for (float notch : notches)
    {
        SDL_Event event = {};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = SdlId(m_hWnd);
        // The whole and the precise amount are set to the same value, so the result does not
        // depend on which one is read.
        event.wheel.y = static_cast<Sint32>(notch);
        event.wheel.preciseY = notch;
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        event.wheel.mouseX = 10;
        event.wheel.mouseY = 20;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    const std::vector<MSG> list = Drain();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].message, static_cast<UINT>(WM_MOUSEWHEEL));
    // One notch is 120 units, so 1 gives 120 and -2 gives -240; the sign survives only if the high
    // word is read as signed.
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(list[0].wParam), 120);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(list[1].wParam), -240);
    // In screen coordinates.
    EXPECT_EQ(GET_X_LPARAM(list[0].lParam), 110);
    EXPECT_EQ(GET_Y_LPARAM(list[0].lParam), 70);
}

TEST_F(InputTest, WindowEventsBecomeSizeActivationFocusAndClose)
{
    PushWindowEvent(m_hWnd, SDL_WINDOWEVENT_FOCUS_LOST);
    // Draining pumps the event; the activation and focus messages go directly to the procedure
    // during that and are then found in the record.
    Drain();
    std::vector<CRecorded> activations = SeenOf(WM_ACTIVATE);
    ASSERT_EQ(activations.size(), 1u);
    EXPECT_EQ(LOWORD(activations[0].m_wParam), WA_INACTIVE);
    EXPECT_EQ(SeenOf(WM_KILLFOCUS).size(), 1u);
    EXPECT_EQ(GetFocus(), nullptr);

    // Cleared before the next event so that the counts below belong to that event alone.
    Seen().clear();
    PushWindowEvent(m_hWnd, SDL_WINDOWEVENT_FOCUS_GAINED);
    Drain();
    activations = SeenOf(WM_ACTIVATE);
    ASSERT_EQ(activations.size(), 1u);
    EXPECT_EQ(LOWORD(activations[0].m_wParam), WA_ACTIVE);
    EXPECT_EQ(SeenOf(WM_SETFOCUS).size(), 1u);
    EXPECT_EQ(GetFocus(), m_hWnd);

    Seen().clear();
    PushWindowEvent(m_hWnd, SDL_WINDOWEVENT_MINIMIZED);
    Drain();
    const std::vector<CRecorded> sizes = SeenOf(WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].m_wParam, static_cast<WPARAM>(SIZE_MINIMIZED));
    // A minimized window reports a client size of zero by zero.
    EXPECT_EQ(sizes[0].m_lParam, 0);
    EXPECT_TRUE(IsIconic(m_hWnd));

    PushWindowEvent(m_hWnd, SDL_WINDOWEVENT_CLOSE);
    const std::vector<MSG> list = Drain();
    // Closing, unlike the focus changes, arrives through the queue. The window goes only when
    // something handles the message.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].message, static_cast<UINT>(WM_CLOSE));
    EXPECT_EQ(list[0].hwnd, m_hWnd);
    EXPECT_TRUE(IsWindow(m_hWnd)) << "taking WM_CLOSE from the queue destroys nothing";
}

TEST_F(InputTest, ExposuresAndNewSizesBringOneWmPaintAfterTheQueuedMessages)
{
    PushWindowEvent(m_hWnd, SDL_WINDOWEVENT_EXPOSED);
    PushWindowEvent(m_hWnd, SDL_WINDOWEVENT_SIZE_CHANGED, 500, 400);
    PostMessageW(m_hWnd, WM_USER, 0, 0);
    std::vector<MSG> list = Drain();
    // The exposure and the new size share a single WM_PAINT. It comes last although WM_USER was
    // posted after both events, because a paint waits until the queue holds nothing else.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].message, static_cast<UINT>(WM_USER));
    EXPECT_EQ(list[1].message, static_cast<UINT>(WM_PAINT));
    EXPECT_EQ(list[1].hwnd, m_hWnd);

    // A move alone paints nothing; InvalidateRect asks for a paint as an exposure does.
    PushWindowEvent(m_hWnd, SDL_WINDOWEVENT_MOVED, 20, 30);
    EXPECT_TRUE(Drain().empty());
    EXPECT_TRUE(InvalidateRect(m_hWnd, nullptr, FALSE));
    list = Drain();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].message, static_cast<UINT>(WM_PAINT));
}

TEST_F(InputTest, AWaitEndsWhenTheWindowSystemSendsAMessage)
{
    // Nothing to take: the wait runs its time.
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 30, QS_ALLINPUT),
              static_cast<DWORD>(WAIT_TIMEOUT));
    // The focus's loss queues nothing but reaches the window's procedure: the waiting loop looks again.
    PushWindowEvent(m_hWnd, SDL_WINDOWEVENT_FOCUS_LOST);
    // The 5000 milliseconds are just an upper limit. With zero handles, WAIT_OBJECT_0 is the
    // answer that says input arrived.
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 5000, QS_ALLINPUT),
              static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(SeenOf(WM_KILLFOCUS).size(), 1u);
    EXPECT_TRUE(Drain().empty());
}

TEST_F(InputTest, CursorCounterClipAndCoordinates)
{
    // ShowCursor returns the counter after changing it: TRUE adds one and FALSE takes one away.
    // From start the calls give start - 1, start - 2, start - 1 and finally start again.
    const int start = ShowCursor(TRUE);
    EXPECT_EQ(ShowCursor(FALSE), start - 1);
    EXPECT_EQ(ShowCursor(FALSE), start - 2);
    EXPECT_EQ(ShowCursor(TRUE), start - 1);
    ShowCursor(TRUE);

    RECT rect = {};
    ASSERT_TRUE(GetWindowRect(m_hWnd, &rect));
    EXPECT_TRUE(ClipCursor(&rect));
    // A null rectangle lifts the confinement set just before.
    EXPECT_TRUE(ClipCursor(nullptr));

    POINT point = {150, 60};
    ASSERT_TRUE(ScreenToClient(m_hWnd, &point));
    // The window's origin is subtracted: 150 - 100 = 50 and 60 - 50 = 10. ClientToScreen adds it
    // back.
    EXPECT_EQ(point.x, 50);
    EXPECT_EQ(point.y, 10);
    ASSERT_TRUE(ClientToScreen(m_hWnd, &point));
    EXPECT_EQ(point.x, 150);
    // A handle that belongs to no window makes the conversion fail.
    EXPECT_FALSE(ScreenToClient(reinterpret_cast<HWND>(0x999), &point));

    // Destroying the capturing window ends the capture.
    SetCapture(m_hWnd);
    DestroyWindow(m_hWnd);
    // The capture must not go on naming a window that no longer exists.
    EXPECT_EQ(GetCapture(), nullptr);
}
