/*
 * Turns a key-down taken from the queue into the character messages that follow it. Text that came
 * with the key is used first, else a control code worked out from the held modifiers.
 * TranslateMessage needs the key-down unchanged and before another one is taken, since the queue
 * keeps the text of the last one alone.
 */
#include "platform/win32/keyboard.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/queue_internal.h"

namespace
{
bool IsDown(int key)
{
    return GetKeyState(key) < 0;
}

// The characters that keys give without typed text: control codes.
char16_t ControlCharacterOf(WPARAM key)
{
    const bool control = IsDown(VK_CONTROL) && !IsDown(VK_MENU);
    switch (key)
    {
    case VK_BACK:
        return control ? 0x7F : 0x08;
    case VK_TAB:
        return control ? 0 : 0x09;
    case VK_RETURN:
        return control ? 0x0A : 0x0D;
    case VK_ESCAPE:
        return 0x1B;
    default:
        // Ctrl+C: 'C' is 67, and 67 - 65 + 1 gives character 3.
        if (control && key >= 'A' && key <= 'Z')
            return static_cast<char16_t>(key - 'A' + 1);
        return 0;
    }
}
} // namespace

BOOL TranslateMessage(const MSG* msg)
{
    if (msg == nullptr)
        return FALSE;
    switch (msg->message)
    {
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return TRUE;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        break;
    default:
        return FALSE;
    }
    std::u16string text;
    if (!TakeTypedText(*msg, &text) || text.empty())
    {
        text.clear();
        if (const char16_t control = ControlCharacterOf(msg->wParam))
            text.push_back(control);
    }
    const UINT charMessage = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    // The characters come next, before anything queued after the key.
    for (size_t i = text.size(); i-- > 0;)
    {
        // Each entry goes to the front, so the text is walked backwards: "ab" is pushed as b, then
        // a, and read as a, then b.
        CQueuedMessage entry;
        entry.m_msg.hwnd = msg->hwnd;
        entry.m_msg.message = charMessage;
        entry.m_msg.wParam = text[i];
        entry.m_msg.lParam = msg->lParam;
        PostEntry(std::move(entry), true);
    }
    return TRUE;
}
