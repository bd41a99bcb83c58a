#pragma once
// Inside the window layer: entries of the message queue and the pump.
#include "platform/win32/user_types.h"

#include <string>

struct CQueuedMessage
{
    MSG m_msg = {};
    // The key or button whose state changes for GetKeyState when the message
    // is taken (0: none).
    int m_nStateKey = 0;
    bool m_bStateDown = false;
    // A key-down from SDL takes the text typed with it, for TranslateMessage.
    bool m_bTakesText = false;
    std::u16string m_szText;
};

// Stamps time and cursor position, and queues the entry (first when asked).
void PostEntry(CQueuedMessage entry, bool first = false);
// The entry posted last while still in the queue, or null.
CQueuedMessage* LastPostedEntry();
void PurgeMessagesOf(HWND window);
// The text of the key-down last taken from the queue, when msg is that one.
bool TakeTypedText(const MSG& msg, std::u16string* text);

// Turns pending SDL events and requests of other processes into messages; true when SDL had events
// (some reach their window's procedure at once, as sent messages).
bool PumpInput();

// Timers.
bool TakeDueTimer(HWND filter, UINT filterMin, UINT filterMax, bool remove, MSG* msg);
// Milliseconds until the next timer is due, or -1 without timers.
int MillisecondsToNextTimer();
void KillTimersOf(HWND window);
bool IsTimerProcedure(TIMERPROC procedure);

// Matching of a message against PeekMessageW's window and range filters.
bool MessageMatches(HWND hwnd, UINT message, HWND filter, UINT filterMin, UINT filterMax);

// The cursor position last seen, in screen coordinates.
POINT LastCursorPosition();
void NoteCursorPosition(POINT point);
