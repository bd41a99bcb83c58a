#pragma once
// The thread's message queue. Posted messages, input from SDL events, the
// quit request, WM_PAINT and due timers come out of PeekMessageW in that order; the
// messages that a window is sent (size, activation, focus, cursor) reach its
// procedure during the call that notices them.
#include "platform/win32/user_types.h"

BOOL PeekMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage);
// Waits for a message; answers 0 for WM_QUIT, -1 for an invalid window.
BOOL GetMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax);
// Waits until a message can be taken (posted, from input, a window to paint, a due timer, the quit
// request), a window has been sent a message (its size, activation or focus changed), or the time has
// passed; only the form without objects to wait on. WAIT_OBJECT_0 when a message can be taken,
// WAIT_TIMEOUT, or WAIT_FAILED for objects.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                DWORD wakeMask);
// Waits until a message can be taken or a window has been sent one.
BOOL WaitMessage();
// Key-downs become WM_CHAR (WM_SYSCHAR with Alt), placed first in the queue.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// WM_TIMER for the window (or a thread timer when null) once the period has
// passed since it was set or last delivered.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure);
BOOL KillTimer(HWND window, UINT_PTR id);
