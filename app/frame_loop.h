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

// Whether a frame would change nothing on the screen: the window is minimised, or it has lost the focus,
// the world has seen that in a frame and no cross-fade of the paused game runs. The loop's first frame
// and a WM_PAINT since the last frame are drawn all the same.
bool WindowAtRest(CManagedWorld* world, HWND window);
// The window procedure saw WM_PAINT: the window was exposed or resized.
void NotePaint();
// A frame was left out for the rest: the clock starts afresh at the next one.
void NoteRest();

// One frame with the window's minimised and focus state; a failing frame is remembered.
ResultCode RunWorldFrame(CManagedWorld* world, HWND window);
// Whether a frame failed since the last reset.
bool FrameFailed();
void ResetFrameFailure();

// In idle mode frames run back to back, or at the display's refresh rate when V-sync was asked for and
// the driver refused it; a window at rest waits for the next message instead. In timer mode the loop
// waits for messages.
// Runs until WM_QUIT, WM_CLOSE or a failing frame and kills the timer of timer mode; RESULT_FAIL when a
// frame failed.
ResultCode RunFrameLoop(CManagedWorld* world, HWND window, int32_t frameTimer, int32_t sleepTimer);
