/*
 * Turns window messages into the input state of the world's private block. Key codes pass through
 * KeyMap to a small index, and each key or button has a held flag plus one-frame pressed and
 * released flags. OnMessage sets these flags as messages arrive, and they add up until
 * ClearFrameInput wipes the one-frame part, so readers must look before that call. Held flags and
 * mouse coordinates live on across frames.
 */
#include "core/world_input.h"

#include "core/world.h"
#include "core/world_module.h"
#include "core/world_private.h"
#include "platform/win32/windows.h"

#include <cstring>

// clang-format off
const uint8_t KeyMap[256] = {
    /* 0x00 */   0,   0,   0,   0,   0,   0,   0,   0,  27,  14,   0,   0,   0,  26,   0,   0,
    /* 0x10 */  16,  17,   0,   0,  15,   0,   0,   0,   0,   0,   0,   1,   0,   0,   0,   0,
    /* 0x20 */  20,  32,  33,  31,  30,  37,  34,  35,  36,   0,   0,   0,   0,  28,  29,   0,
    /* 0x30 */  45,  46,  47,  48,  49,  50,  51,  52,  53,  54,   0,   0,   0,   0,   0,   0,
    /* 0x40 */   0,  75,  76,  77,  78,  79,  80,  81,  82,  83,  84,  85,  86,  87,  88,  89,
    /* 0x50 */  90,  91,  92,  93,  94,  95,  96,  97,  98,  99, 100,  18,  22,  23,   0,   0,
    /* 0x60 */  55,  56,  57,  58,  59,  60,  61,  62,  63,  64,  40,  42,   0,  41,  44,  39,
    /* 0x70 */   2,   3,   4,   5,   6,   7,   8,   9,  10,  11,  12,  13,   0,   0,   0,   0,
    /* 0x80 */   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
    /* 0x90 */  38,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
    /* 0xA0 */   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
    /* 0xB0 */   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,  68,   0,  71,   0,  72,  73,
    /* 0xC0 */  69,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
    /* 0xD0 */   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,  70,  67,   0,  74,
    /* 0xE0 */   0,   0,  66,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
    /* 0xF0 */   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,};
// clang-format on

namespace
{
constexpr int LEFT = 0;
constexpr int MIDDLE = 1;
constexpr int RIGHT = 2;

// Codes of 256 and above share index 0 with the unmapped ones; 0x41 gives 75. The table's highest
// value is 100, so the result fits the arrays of KEY_INDEX_COUNT (101) entries.
uint8_t KeyIndex(WPARAM virtualKey)
{
    return virtualKey < 256 ? KeyMap[virtualKey] : 0;
}

void ButtonDown(CWorldPrivate* p, HWND window, int button)
{
    // With the mouse captured, the button's release still reaches this window when the pointer has
    // left it; otherwise the held flag could stay set.
    SetCapture(window);
    p->m_abMouseDown[button] = 1;
    p->m_abMousePressed[button] = 1;
}

// The capture stays while one of the two other buttons is held.
void ButtonUp(CWorldPrivate* p, int button, int other1, int other2)
{
    if (!p->m_abMouseDown[other1] && !p->m_abMouseDown[other2])
        ReleaseCapture();
    // A release counts only if the press was seen here, for example not when the button went down
    // over another window. The held flag must be tested before it is cleared below.
    if (p->m_abMouseDown[button])
        p->m_abMouseReleased[button] = 1;
    p->m_abMouseDown[button] = 0;
}

void MousePosition(CWorldPrivate* p, LPARAM lParam)
{
    p->m_fMouseX = static_cast<float>(LOWORD(lParam));
    p->m_fMouseY = static_cast<float>(HIWORD(lParam));
}
} // namespace

void TypeCharacter(CWorldPrivate* p, uint16_t c)
{
    // The last character is updated even when the list is full: a 65th one in a frame shows up
    // here but not in the list.
    p->m_wLastChar = c;
    if (p->m_nTypedCount < TYPED_CHARS_MAX)
        p->m_awTypedChars[p->m_nTypedCount++] = c;
}

ResultCode CWorld::OnMessage(MessageRecord* message)
{
    CWorldPrivate* p = m_pPrivate;
    if (message == nullptr)
        return RESULT_FAIL;
    const WPARAM wParam = message->m_wParam;
    switch (message->m_nMessage)
    {
    case WM_KEYDOWN:
        // With an input module present, key messages are ignored, since the module polls keys into
        // the same state. Characters and mouse messages are still taken from the window.
        if (m_pInputEngine == nullptr)
        {
            const uint8_t key = KeyIndex(wParam);
            p->m_abKeyDown[key] = 1;
            // Auto-repeat sends further key-down messages, so a held key sets this flag and raises
            // the count again in later frames.
            p->m_abKeyPressed[key] = 1;
            ++p->m_nKeyPressedCount;
        }
        break;
    case WM_KEYUP:
        if (m_pInputEngine == nullptr)
        {
            const uint8_t key = KeyIndex(wParam);
            if (p->m_abKeyDown[key])
                p->m_abKeyReleased[key] = 1;
            p->m_abKeyDown[key] = 0;
            ++p->m_nKeyReleasedCount;
        }
        break;
    case WM_CHAR:
        TypeCharacter(p, static_cast<uint16_t>(wParam & 0xFFFF));
        break;
    case WM_MOUSEMOVE:
        MousePosition(p, message->m_lParam);
        break;
    case WM_LBUTTONDOWN:
        ButtonDown(p, message->m_hWnd, LEFT);
        MousePosition(p, message->m_lParam);
        // The press position is a copy of the mouse position, so MousePosition has to run first.
        // Only the left button records one.
        p->m_fPressX = p->m_fMouseX;
        p->m_fPressY = p->m_fMouseY;
        break;
    case WM_LBUTTONUP:
        ButtonUp(p, LEFT, MIDDLE, RIGHT);
        break;
    case WM_MBUTTONDOWN:
        ButtonDown(p, message->m_hWnd, MIDDLE);
        break;
    case WM_MBUTTONUP:
        ButtonUp(p, MIDDLE, LEFT, RIGHT);
        break;
    case WM_RBUTTONDOWN:
        ButtonDown(p, message->m_hWnd, RIGHT);
        break;
    case WM_RBUTTONUP:
        ButtonUp(p, RIGHT, LEFT, MIDDLE);
        break;
    default:
        break;
    }
    // Not consumed. Never hand this answer to the window procedure: it would skip the default processing.
    return RESULT_FAIL;
}

void CWorld::ClearFrameInput()
{
    // m_abKeyDown, m_abMouseDown and the mouse and press positions are left alone, because they
    // describe what still holds in the next frame.
    CWorldPrivate* p = m_pPrivate;
    std::memset(p->m_abKeyReleased, 0, sizeof p->m_abKeyReleased);
    std::memset(p->m_abKeyPressed, 0, sizeof p->m_abKeyPressed);
    p->m_nKeyReleasedCount = 0;
    p->m_nKeyPressedCount = 0;
    p->m_wLastChar = 0;
    // Resetting the count is enough to empty the list; the old characters stay in the array and
    // are overwritten.
    p->m_nTypedCount = 0;
    std::memset(p->m_abMouseReleased, 0, sizeof p->m_abMouseReleased);
    std::memset(p->m_abMousePressed, 0, sizeof p->m_abMousePressed);
}
