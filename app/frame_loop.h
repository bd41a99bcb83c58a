#pragma once
// The frame loop: frames run whenever the message queue is empty (idle mode) or on the window timer
// (timer mode).
#include "core/result.h"
#include "platform/win32/user_types.h"

#include <cstdint>

class CManagedWorld;
class CWorld;

constexpr UINT_PTR FRAME_TIMER_ID = 0;

// The timer period for FRAME_TIMER frames per second, at least 1 ms; 0 (idle mode) for FRAME_TIMER <= 0.
uint32_t FrameTimerPeriod(int32_t frameTimer);

// Test seam: called after every frame that ran (null removes it).
typedef void (*FrameObserver)(CWorld* world, HWND window);
void SetFrameObserver(FrameObserver observer);

// One frame with the window's minimised and focus state; a failing frame is remembered.
ResultCode RunWorldFrame(CManagedWorld* world, HWND window);
// Whether a frame failed since the last reset.
bool FrameFailed();
void ResetFrameFailure();

// In idle mode a frame of a minimised or unfocused window is followed by a wait for a message of at most
// a twentieth of a second; in timer mode the loop waits for messages.
// Runs until WM_QUIT, WM_CLOSE or a failing frame and kills the timer of timer mode; RESULT_FAIL when a
// frame failed.
ResultCode RunFrameLoop(CManagedWorld* world, HWND window, int32_t frameTimer, int32_t sleepTimer);
